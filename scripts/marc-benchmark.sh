#!/bin/sh
# MARC reader benchmark: 100,000 MARC-8 records (uva_001_2000.mrc of the shared test data
# concatenated fifty times) read and converted to Unicode by Zentar's reader and, in the same
# run, by yaz-marcdump (MARC-8 to UTF-8, line format). Installs yaz when it is missing.
#
#   scripts/marc-benchmark.sh [runs]       (default 5; medians are printed)
set -eu
cd "$(dirname "$0")/.."
runs=${1:-5}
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
cmake -B "$build" -DZENTAR_BENCH=ON >/dev/null
nice cmake --build "$build" -j2 --target marc_benchmark >/dev/null

file=$(mktemp --suffix=.mrc)
trap 'rm -f "$file"' EXIT
i=0
while [ $i -lt 50 ]; do cat "$data"; i=$((i + 1)); done >"$file"
records=$(tr -cd '\035' <"$file" | wc -c)
echo "file: $records records, $(wc -c <"$file") bytes; load: $(cut -d' ' -f1-3 /proc/loadavg)"

"$build/bench/marc_benchmark" "$file" "$runs"

times=""
i=0
while [ $i -lt "$runs" ]; do
    start=$(date +%s.%N)
    yaz-marcdump -f MARC-8 -t UTF-8 -o line "$file" >/dev/null
    end=$(date +%s.%N)
    times="$times $(awk "BEGIN { print $end - $start }")"
    i=$((i + 1))
done
median=$(echo $times | tr ' ' '\n' | sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }')
awk -v n="$records" -v t="$median" -v r="$runs" \
    'BEGIN { printf "yaz-marcdump: %d records in %.3f s (median of %d): %.0f records/s\n", n, t, r, n / t }'
