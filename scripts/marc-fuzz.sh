#!/bin/sh
# Fuzzes the MARC reader and the character conversion with clang's libFuzzer (address and
# undefined-behaviour sanitizers), seeded with the shared MARC test files. Installs clang when
# it is missing. Outside the normal test run.
#
#   scripts/marc-fuzz.sh [seconds]        (default 600)
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-600}
shared=${ZENTAR_SHARED_DATA:-../shared/data}/marc
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
if ! command -v clang++ >/dev/null 2>&1; then
    $sudo apt-get install -y clang >/dev/null
fi

out=${ZENTAR_FUZZ_BUILD:-build-fuzz}
mkdir -p "$out/corpus" "$out/findings"
flags="-std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined"
# shellcheck disable=SC2046,SC2086
clang++ $flags -Isrc $(pkg-config --cflags Qt6Core) \
    fuzz/MarcFuzz.cpp src/catalogue/MarcReader.cpp src/catalogue/MarcText.cpp \
    src/catalogue/HunmarcImport.cpp src/platform/Windows1250.cpp \
    $(pkg-config --libs Qt6Core) -o "$out/marc_fuzz"

seeds=""
[ -d "$shared" ] && seeds="$shared $shared/edge"
# shellcheck disable=SC2086
"$out/marc_fuzz" "$out/corpus" $seeds -dict=fuzz/marc.dict -max_len=20000 -rss_limit_mb=2048 \
    -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$out/findings/"
