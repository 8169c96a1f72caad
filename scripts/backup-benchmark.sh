#!/bin/sh
# Backup benchmark: a database of about 500 MB (the search benchmark's catalogue, its records
# copied until the file is that large; built once and kept in the folder) backed up by Zentar
# (backup lock, copy, zip at the fastest level, unpack and verify) and, in the same run, copied
# with cp and zipped with "zip -1". Installs zip when it is missing.
#
#   scripts/backup-benchmark.sh [runs] [megabytes] [folder]   (default 3 500 /tmp/zentar-bench-backup)
set -eu
cd "$(dirname "$0")/.."
runs=${1:-3}
megabytes=${2:-500}
folder=${3:-/tmp/zentar-bench-backup}
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
if ! command -v zip >/dev/null 2>&1; then
    $sudo apt-get install -y zip >/dev/null
fi

build=${ZENTAR_BUILD:-build}
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake -B "$build" -DZENTAR_BENCH=ON >/dev/null
nice cmake --build "$build" -j2 --target backup_benchmark >/dev/null

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
"$build/bench/backup_benchmark" "$folder" "$runs" "$megabytes"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
