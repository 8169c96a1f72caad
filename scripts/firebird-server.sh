#!/usr/bin/env bash
# A private Firebird 3 server for tests, in a folder of its own:
#   scripts/firebird-server.sh start <folder>   prints "127.0.0.1/<port>" once the server listens
#   scripts/firebird-server.sh stop <folder>    stops it and removes the folder
# The server listens on 127.0.0.1 on a free port, with its own configuration, lock folder and
# security database (user SYSDBA, password tulipfrog) in <folder>; the machine's own Firebird
# server and its configuration are left alone. The server program (Debian package
# firebird3.0-server) is installed when it is missing, without starting the package's service.
set -euo pipefail

command=${1:-}
folder=${2:-}
if [ -z "$command" ] || [ -z "$folder" ]; then
  echo "usage: $0 start|stop <folder>" >&2
  exit 2
fi

engine_dir=/usr/lib/x86_64-linux-gnu/firebird/3.0
if [ -d /usr/lib/"$(uname -m)"-linux-gnu/firebird/3.0 ]; then
  engine_dir=/usr/lib/"$(uname -m)"-linux-gnu/firebird/3.0
fi

install_server() {
  [ -x /usr/sbin/firebird ] && return 0
  local sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  local was_active=no
  if command -v systemctl >/dev/null 2>&1 && systemctl is-active --quiet firebird3.0 2>/dev/null; then
    was_active=yes
  fi
  echo "Telepítés: firebird3.0-server" >&2
  "${sudo_cmd[@]}" apt-get update >&2 || true
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends firebird3.0-server >&2
  # Only the program is wanted: a service the package started or enabled is stopped and disabled.
  if [ "$was_active" = no ] && command -v systemctl >/dev/null 2>&1; then
    "${sudo_cmd[@]}" systemctl disable --now firebird3.0 >/dev/null 2>&1 || true
  fi
  if [ "$was_active" = no ] && [ -x /etc/init.d/firebird3.0 ] && pgrep -x fbguard >/dev/null 2>&1; then
    "${sudo_cmd[@]}" /etc/init.d/firebird3.0 stop >/dev/null 2>&1 || true
  fi
  [ -x /usr/sbin/firebird ]
}

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()'
}

listening() {
  python3 - "$1" <<'EOF'
import socket, sys
s = socket.socket()
s.settimeout(0.5)
try:
    s.connect(("127.0.0.1", int(sys.argv[1])))
except OSError:
    sys.exit(1)
s.close()
EOF
}

start() {
  install_server || { echo "A Firebird szerver nem telepíthető." >&2; exit 1; }
  mkdir -p "$folder/lock"
  folder=$(cd "$folder" && pwd)
  # The server reads its configuration, plugins and messages from the folder FIREBIRD names.
  for item in plugins intl lib UDF firebird.msg; do
    [ -e "$engine_dir/$item" ] && ln -sfn "$engine_dir/$item" "$folder/$item"
  done
  cp "$engine_dir/plugins.conf" "$folder/plugins.conf"
  [ -f "$engine_dir/intl/fbintl.conf" ] && cp "$engine_dir/intl/fbintl.conf" "$folder/fbintl.conf"
  local port
  port=$(free_port)
  cat >"$folder/firebird.conf" <<EOF
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $folder/security3.fdb
UdfAccess = None
EOF
  printf 'security.db = %s/security3.fdb\n' "$folder" >"$folder/databases.conf"
  export FIREBIRD="$folder" FIREBIRD_LOCK="$folder/lock" FIREBIRD_TMP="$folder"
  # A security database of its own with the user the tests log in as.
  cat >"$folder/security.sql" <<EOF
create database '$folder/security3.fdb';
commit;
create or alter user SYSDBA password 'tulipfrog' using plugin Srp;
commit;
EOF
  isql-fb -q -user SYSDBA -i "$folder/security.sql" >"$folder/security.log" 2>&1 \
    || { cat "$folder/security.log" >&2; exit 1; }
  setsid /usr/sbin/firebird >"$folder/server.log" 2>&1 </dev/null &
  echo $! >"$folder/pid"
  for _ in $(seq 1 100); do
    if listening "$port"; then
      echo "127.0.0.1/$port"
      return 0
    fi
    if ! kill -0 "$(cat "$folder/pid")" 2>/dev/null; then break; fi
    sleep 0.1
  done
  echo "A Firebird szerver nem indult el:" >&2
  cat "$folder/server.log" >&2 || true
  stop
  exit 1
}

stop() {
  if [ -f "$folder/pid" ]; then
    local pid
    pid=$(cat "$folder/pid")
    if kill -0 "$pid" 2>/dev/null; then
      # The test databases are thrown away: a server that does not end on TERM within 2 s is killed.
      kill "$pid" 2>/dev/null || true
      for _ in $(seq 1 20); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
      done
      kill -9 "$pid" 2>/dev/null || true
    fi
  fi
  rm -rf "$folder"
}

case "$command" in
  start) start ;;
  stop) stop ;;
  *) echo "usage: $0 start|stop <folder>" >&2; exit 2 ;;
esac
