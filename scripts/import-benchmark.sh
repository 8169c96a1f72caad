#!/bin/sh
# MARC import benchmark: 100,000 MARC-8 records (uva_001_2000.mrc of the shared test data
# concatenated fifty times, the MARC reader benchmark's file) loaded by "zentar import" into an
# empty catalogue (records, shelf marks, author and title index rows; --allow-duplicates, since
# the file repeats its records), and, in the same run, "zentar import --dry-run" against
# "yaz-marcdump -f MARC-8 -t UTF-8 -o line" on the same file (both to /dev/null).
#
#   scripts/import-benchmark.sh [runs]       (default 3; medians are printed)
set -eu
cd "$(dirname "$0")/.."
runs=${1:-3}
data=${ZENTAR_SHARED_DATA:-../shared/data}/marc/uva_001_2000.mrc
if [ ! -f "$data" ]; then
    echo "shared test data not found: $data" >&2
    exit 1
fi
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
if ! command -v yaz-marcdump >/dev/null 2>&1; then
    $sudo apt-get install -y yaz >/dev/null
fi

build=${ZENTAR_BUILD:-build}
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
nice cmake --build "$build" -j2 --target zentar >/dev/null
zentar=$(pwd)/$build/src/app/zentar

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
file=$work/bench.mrc
i=0
while [ $i -lt 50 ]; do cat "$data"; i=$((i + 1)); done >"$file"
records=$(tr -cd '\035' <"$file" | wc -c)
export FIREBIRD_LOCK="${FIREBIRD_LOCK:-$work/lock}"
mkdir -p "$FIREBIRD_LOCK"

# An empty database, made by the program's own first start (stopped once it is there).
export ZENTAR_HOME=$work/home
mkdir -p "$ZENTAR_HOME"
QT_QPA_PLATFORM=offscreen "$zentar" >/dev/null 2>&1 &
pid=$!
n=0
while [ ! -f "$ZENTAR_HOME/zentar.sys" ] && [ $n -lt 600 ]; do sleep 0.1; n=$((n + 1)); done
sleep 1
kill -TERM $pid
wait $pid || true
cp "$ZENTAR_HOME/ZENTAR3.FDB" "$work/EMPTY.FDB"

median() { tr ' ' '\n' | grep . | sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
now() { date +%s.%N; }

echo "file: $records records, $(wc -c <"$file") bytes; load: $(cut -d' ' -f1-3 /proc/loadavg)"
import_times=""
dry_times=""
yaz_times=""
i=0
while [ $i -lt "$runs" ]; do
    cp "$work/EMPTY.FDB" "$ZENTAR_HOME/ZENTAR3.FDB"
    start=$(now)
    if [ -x /usr/bin/time ]; then
        # The processor time too: under load the wall-clock time mostly measures the others.
        /usr/bin/time -f "cpu %U s user + %S s system" -o "$work/cpu" \
            "$zentar" import --allow-duplicates "$file" >"$work/import.out" 2>"$work/import.err"
    else
        "$zentar" import --allow-duplicates "$file" >"$work/import.out" 2>"$work/import.err"
    fi
    end=$(now)
    import_times="$import_times $(awk "BEGIN { print $end - $start }")"
    tail -n 1 "$work/import.out"
    [ -f "$work/cpu" ] && cat "$work/cpu"

    start=$(now)
    "$zentar" import --dry-run "$file" >/dev/null 2>"$work/dry.err"
    end=$(now)
    dry_times="$dry_times $(awk "BEGIN { print $end - $start }")"

    start=$(now)
    yaz-marcdump -f MARC-8 -t UTF-8 -o line "$file" >/dev/null
    end=$(now)
    yaz_times="$yaz_times $(awk "BEGIN { print $end - $start }")"
    i=$((i + 1))
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "zentar import:           $(echo $import_times | median) s (median of $runs; runs:$import_times)"
echo "zentar import --dry-run: $(echo $dry_times | median) s (median of $runs; runs:$dry_times)"
echo "yaz-marcdump -o line:    $(echo $yaz_times | median) s (median of $runs; runs:$yaz_times)"
