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

  if [ -f "$dir/server.pid" ] && running "$(cat "$dir/server.pid")"; then
    echo "the server of $dir runs already (pid $(cat "$dir/server.pid"))" >&2
    return 1
  fi
  # A server ended by force (or in the middle of its shutdown) leaves its lock tables
  # behind, and no other process uses this folder's: the server starts from fresh ones.
  rm -rf "${dir:?}/lock"
  mkdir -p "$dir/lock"
  FIREBIRD="$root" FIREBIRD_LOCK="$dir/lock" "$server" >"$dir/server.log" 2>&1 &
  local pid=$!
  echo "$pid" >"$dir/server.pid"
  # Ready when the server started here listens on the port and answers a request through
  # it (a listening port alone does not say that the server has come up: it opens the port
  # early in its start); a busy machine may take a while. A port another process listens
  # on fails the start at once: the server would keep trying to bind it while the test
  # reached the other process.
  local holder
  for _ in $(seq 1 600); do
    if ! running "$pid"; then
      echo "server exited: $(cat "$dir/server.log")" >&2
      rm -f "$dir/server.pid"
      return 1
    fi
    if listens "$pid" "$port"; then
      if answers "$port"; then
        echo "$pid"
        return 0
      fi
    else
      holder="$(listener_of "$port")"
      if [ -n "$holder" ] && ! listens "$pid" "$port"; then
        echo "port $port is taken by another process ($holder), not by the server started here (pid $pid)" >&2
        stop "$dir"
        return 1
      fi
    fi
    sleep 0.1
  done
  echo "server did not answer on port $port" >&2
  stop "$dir"
  return 1
}

# The inodes of the sockets listening on 127.0.0.1:<port> (IPv4, or IPv6 mapped).
listening_inodes() {
  local hex
  hex="$(printf '%04X' "$1")"
  awk -v v4="0100007F:$hex" -v v6="0000000000000000FFFF00000100007F:$hex" \
    '($2 == v4 || $2 == v6) && $4 == "0A" { print $10 }' /proc/net/tcp /proc/net/tcp6 2>/dev/null
}

# Whether process <pid> holds a socket listening on 127.0.0.1:<port>.
listens() {
  local inode
  for inode in $(listening_inodes "$2"); do
    if find "/proc/$1/fd" -lname "socket:\[$inode\]" 2>/dev/null | grep -q .; then
      return 0
    fi
  done
  return 1
}

# The process listening on 127.0.0.1:<port> ("pid <n> <name>", "unknown" when it cannot
# be seen); nothing when none listens.
listener_of() {
  local inodes inode link other
  inodes="$(listening_inodes "$1")"
  [ -n "$inodes" ] || return 0
  for inode in $inodes; do
    link="$(find /proc/[0-9]*/fd -lname "socket:\[$inode\]" 2>/dev/null | head -n1)"
    if [ -n "$link" ]; then
      other="${link#/proc/}"
      other="${other%%/*}"
      echo "pid $other $(cat "/proc/$other/comm" 2>/dev/null)"
      return 0
    fi
  done
  echo unknown
}

# Whether the server on 127.0.0.1:<port> answers a request of its service manager (SYSDBA
# is a user of every server started here).
answers() {
  timeout 30 fbsvcmgr "127.0.0.1/$1:service_mgr" user SYSDBA password masterkey \
    info_server_version >/dev/null 2>&1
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
  # A shutdown of its own first; by force when it takes longer than a few seconds (with a
  # connection open it may wait long on a busy machine), and never a process that has
  # ended: its number may be another's by now. The next start begins with fresh lock tables.
  kill "$pid" 2>/dev/null || true
  for _ in $(seq 1 50); do
    running "$pid" || break
    sleep 0.1
  done
  if running "$pid"; then
    kill -9 "$pid" 2>/dev/null || true
  fi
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
