#!/usr/bin/env bash
# A private Firebird server on the loopback interface for tests that run several
# processes against one database.
#   firebird_server.sh start <folder> <port> [bare] [stock]
#                                              prepares <folder> (its own configuration,
#                                              lock folder and security database with the
#                                              users SYSDBA, password masterkey, and OTVA, or
#                                              SYSDBA alone when "bare"; with "stock" the
#                                              security database refuses remote access, as
#                                              Debian's server has it) and starts the
#                                              server; prints its pid. Again after stop: the
#                                              same server starts anew with its users
#   firebird_server.sh stop <folder>           stops the server started there
set -euo pipefail

system_root=/usr/lib/x86_64-linux-gnu/firebird/3.0
[ -d "$system_root" ] || system_root="$(dirname "$(readlink -f /usr/lib/*/firebird/3.0/firebird.msg 2>/dev/null | head -n1)")"
server=/usr/sbin/firebird

start() {
  local dir="$1" port="$2" bare="" stock=""
  for flag in "${@:3}"; do
    case "$flag" in
      bare) bare=bare ;;
      stock) stock=stock ;;
      *) echo "unknown option $flag" >&2; return 2 ;;
    esac
  done
  local root="$dir/root"
  mkdir -p "$root" "$dir/lock"
  for item in firebird.msg intl lib plugins UDF plugins.conf fbtrace.conf; do
    [ -e "$system_root/$item" ] && ln -sfn "$system_root/$item" "$root/$item"
  done
  cat >"$root/firebird.conf" <<CONF
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
IpcName = brym_test_$port
RemotePipeName = brym_test_$port
SecurityDatabase = $dir/security3.fdb
AuthServer = Srp
UserManager = Srp
ServerMode = Super
UdfAccess = None
CONF
  printf 'security.db = %s/security3.fdb\n' "$dir" >"$root/databases.conf"
  [ "$stock" = stock ] && printf '{\n\tRemoteAccess = false\n}\n' >>"$root/databases.conf"

  # A security database of our own holding the program's user (kept when the server of
  # the folder is started again).
  if [ ! -f "$dir/security3.fdb" ]; then
    FIREBIRD="$root" FIREBIRD_LOCK="$dir/lock" isql-fb -q -user SYSDBA <<SQL >/dev/null
CREATE DATABASE '$dir/security3.fdb';
COMMIT;
SQL
    local program_user="CREATE USER OTVA PASSWORD 'wqzd' USING PLUGIN Srp; GRANT CREATE DATABASE TO USER OTVA;"
    [ "$bare" = bare ] && program_user=""
    FIREBIRD="$root" FIREBIRD_LOCK="$dir/lock" isql-fb -q -user SYSDBA "$dir/security3.fdb" <<SQL >/dev/null
$program_user
CREATE USER SYSDBA PASSWORD 'masterkey' USING PLUGIN Srp;
COMMIT;
SQL
  fi

  FIREBIRD="$root" FIREBIRD_LOCK="$dir/lock" "$server" >"$dir/server.log" 2>&1 &
  local pid=$!
  echo "$pid" >"$dir/server.pid"
  # Ready when the port accepts connections (a busy machine may take a while).
  for _ in $(seq 1 600); do
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "$pid"
      return 0
    fi
    if ! running "$pid"; then
      echo "server exited: $(cat "$dir/server.log")" >&2
      return 1
    fi
    sleep 0.1
  done
  echo "server did not open port $port" >&2
  kill "$pid" 2>/dev/null || true
  return 1
}

# Whether the process runs (one that ended and waits to be reaped holds nothing any more).
running() {
  local state
  state="$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null)" || return 1
  [ -n "$state" ] && [ "$state" != Z ]
}

stop() {
  local dir="$1"
  [ -f "$dir/server.pid" ] || return 0
  local pid
  pid="$(cat "$dir/server.pid")"
  kill "$pid" 2>/dev/null || true
  for _ in $(seq 1 50); do
    running "$pid" || break
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null || true
  # Gone for good before the next start takes its port and files again.
  for _ in $(seq 1 600); do
    running "$pid" || break
    sleep 0.1
  done
  rm -f "$dir/server.pid"
}

case "${1:-}" in
  start) start "${@:2}" ;;
  stop) stop "$2" ;;
  *) echo "usage: $0 start <folder> <port> [bare] [stock] | stop <folder>" >&2; exit 2 ;;
esac
