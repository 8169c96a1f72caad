#!/usr/bin/env bash
# Sets up, builds and runs every test (offscreen) on the embedded engine; then runs the tests that
# use a database once more against a private Firebird server (scripts/firebird-server.sh), when
# one can be started (ZENTAR_SERVER_TESTS=0 leaves that out). Exits non-zero when any test fails.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
if [ "${ZENTAR_SANITIZE:-0}" = "1" ]; then dir="${ZENTAR_BUILD_DIR:-$root/build-asan}"; else dir="${ZENTAR_BUILD_DIR:-$root/build}"; fi
export QT_QPA_PLATFORM=offscreen
# A sanitizer build: what the Firebird client, its engine and ICU keep until the process ends is
# not reported as leaked (tests/lsan.supp).
if [ "${ZENTAR_SANITIZE:-0}" = "1" ]; then
  export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
fi
cd "$dir"

# Every test that opens a database writes its name here (tests/support/TestDatabase.cpp).
db_tests="$dir/database-tests.txt"
rm -f "$db_tests"
status=0
ZENTAR_DB_TESTS_FILE="$db_tests" ctest --output-on-failure -j"$(nproc)" -LE benchmark "$@" || status=$?

if [ "${ZENTAR_SERVER_TESTS:-1}" != "0" ] && [ -s "$db_tests" ]; then
  "$root/scripts/test-server.sh" "$db_tests" || status=1
fi
exit "$status"
