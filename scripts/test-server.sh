#!/usr/bin/env bash
# Runs database tests against a private Firebird server on 127.0.0.1 (scripts/firebird-server.sh),
# two at a time, from the build folder (the current folder, or ZENTAR_BUILD_DIR). The server is
# stopped at the end, also when tests fail or the run is interrupted.
#   scripts/test-server.sh [file]   the tests named in `file` (one "Suite.Test" a line, as
#                                   scripts/test.sh collects them); without it every test of the
#                                   folders whose tests use a database
# Exits 0 when no server can be started (nothing to run against), non-zero when a test fails.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="${ZENTAR_BUILD_DIR:-$PWD}"
list="${1:-}"
cd "$dir" || exit 1
export QT_QPA_PLATFORM=offscreen

server_dir="$(mktemp -d "${TMPDIR:-/tmp}/zentar-fbserver.XXXXXX")"
trap '"$root/scripts/firebird-server.sh" stop "$server_dir/server"; rm -rf "$server_dir"' EXIT
trap 'exit 130' INT TERM
if ! server="$("$root/scripts/firebird-server.sh" start "$server_dir/server")"; then
  echo "Nem indítható Firebird szerver: az adatbázis-tesztek szerveren nem futnak." >&2
  exit 0
fi
echo "Adatbázis-tesztek a Firebird szerveren: $server"

selection=(-LE benchmark)
if [ -n "$list" ]; then
  # ctest selects by number: the numbers of the collected names (counted without a label filter,
  # which would renumber them).
  numbers="$(ctest -N | sed -n 's/^ *Test *#\([0-9]*\): \(.*\)$/\1 \2/p' \
    | awk 'NR == FNR { wanted[$0] = 1; next } ($2 in wanted) { printf "%s%s", sep, $1; sep = "," }' \
        <(sort -u "$list") -)"
  if [ -z "$numbers" ]; then
    echo "Nincs futtatható adatbázis-teszt." >&2
    exit 1
  fi
  echo "0,0,0,$numbers" >"$server_dir/tests"
  selection=(-I "$server_dir/tests")
fi

ZENTAR_TEST_SERVER="$server" \
  ctest --output-on-failure -j2 "${selection[@]}"
