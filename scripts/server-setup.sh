#!/usr/bin/env bash
# Prepares a Firebird 3 server for several computers: the user the program connects as,
# the database in the server's folder, and the two settings files each computer needs.
# Run it on the server machine (as root for the Debian server: sudo scripts/server-setup.sh).
#
#   scripts/server-setup.sh [options]
#     --host NAME     the server's name or address as the computers reach it
#                     (default: this machine's host name)
#     --port N        the server's port (default 3050)
#     --data DIR      the server's database folder (default /var/lib/firebird/3.0/data)
#     --file NAME     the database file's name in that folder (default brym.fdb)
#     --alias NAME    the alias the computers use (default BRYM)
#     --from FILE     copy this database file (closed, made by the program) instead of
#                     creating a new one
#     --demo          load the demo enterprise into the new database
#     --out DIR       write otva.ini and aliases.ini there (default: only print them)
#     --files-only    one more computer: only the two files, for the database that is
#                     already there (checked through the server; nothing is changed)
#
# SYSDBA's name and password come from ISC_USER / ISC_PASSWORD when set, else from
# /etc/firebird/3.0/SYSDBA.password (the Debian server's); --files-only needs neither.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
# The user and password compiled into the program.
db_user=OTVA
db_password=wqzd

host="$(hostname)"
port=3050
data=/var/lib/firebird/3.0/data
file=brym.fdb
alias=BRYM
from=""
demo=0
out=""
files_only=0

fail() { echo "server-setup: $*" >&2; exit 1; }

while [ $# -gt 0 ]; do
  case "$1" in
    --host) host="$2"; shift 2 ;;
    --port) port="$2"; shift 2 ;;
    --data) data="$2"; shift 2 ;;
    --file) file="$2"; shift 2 ;;
    --alias) alias="$2"; shift 2 ;;
    --from) from="$2"; shift 2 ;;
    --demo) demo=1; shift ;;
    --out) out="$2"; shift 2 ;;
    --files-only) files_only=1; shift ;;
    -h|--help) sed -n '2,21p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) fail "unknown option $1 (see --help)" ;;
  esac
done

[ -n "$from" ] && [ "$demo" = 1 ] && fail "--from and --demo exclude each other"
[ "$files_only" = 1 ] && { [ -n "$from" ] || [ "$demo" = 1 ]; } && fail "--files-only makes no database"
[[ "$port" =~ ^[0-9]+$ ]] || fail "--port must be a number"
[[ "$alias" =~ ^[A-Za-z0-9_]+$ ]] || fail "--alias takes letters, digits and _ only"
[[ "$file" =~ ^[A-Za-z0-9_.-]+$ ]] || fail "--file takes a plain file name"
command -v isql-fb >/dev/null || fail "isql-fb is missing (scripts/deps.sh installs it)"
[ -d "$data" ] || fail "no database folder $data"
data="$(cd "$data" && pwd)"
[[ "$data$root" != *"'"* ]] || fail "folder names with ' are not supported"
path="$data/$file"
# The script talks to the server on this machine; the computers use --host.
local_server="127.0.0.1/$port"
if [ "$port" = 3050 ]; then server_name="$host:$path"; else server_name="$host/$port:$path"; fi

# The settings of every computer.
write_settings() {
  local otva_ini="[Database]
AliasName=$alias

[SavedSettings]"
  local aliases_ini="[$alias]
SERVER NAME=$server_name"
  if [ -n "$out" ]; then
    mkdir -p "$out"
    printf '%s\n' "$otva_ini" >"$out/otva.ini"
    printf '%s\n' "$aliases_ini" >"$out/aliases.ini"
    echo "wrote $out/otva.ini and $out/aliases.ini"
  else
    printf '\notva.ini:\n%s\n\naliases.ini:\n%s\n' "$otva_ini" "$aliases_ini"
  fi
  echo "Copy both files into the program's folder (BRYM_HOME) of each computer."
}

# The version the program's user reads through the server, empty when it cannot.
database_version() {
  isql-fb -q -user "$db_user" -password "$db_password" "$local_server:$path" <<<"SET LIST ON; SELECT Wersja FROM ADostep;" \
    2>/dev/null | awk '$1 == "WERSJA" { print $2 }'
}

if [ "$files_only" = 1 ]; then
  [ -e "$path" ] || fail "no database $path (made by a first run of this script)"
  version="$(database_version)"
  [ -n "$version" ] || fail "$db_user cannot read $path through the server on port $port"
  echo "database $path answers (version $version)"
  write_settings
  exit 0
fi

# Nothing is changed on the server when the database is there already.
[ -e "$path" ] && fail "$path exists already; remove it, choose another --file, or use --files-only for one more computer"
command -v gsec >/dev/null || fail "gsec is missing (scripts/deps.sh installs it)"

if [ -z "${ISC_PASSWORD:-}" ]; then
  secret=/etc/firebird/3.0/SYSDBA.password
  [ -r "$secret" ] || fail "set ISC_PASSWORD to SYSDBA's password, or run as root to read $secret"
  # shellcheck disable=SC1090
  . "$secret"
fi
export ISC_USER="${ISC_USER:-SYSDBA}" ISC_PASSWORD

# 1. The program's user, created or given its password again.
if gsec -database "$local_server:security.db" -display "$db_user" 2>/dev/null | grep -qi "^$db_user "; then
  gsec -database "$local_server:security.db" -modify "$db_user" -pw "$db_password" \
    || fail "cannot set the password of $db_user"
else
  gsec -database "$local_server:security.db" -add "$db_user" -pw "$db_password" \
    || fail "cannot add $db_user (is the server running on port $port, is SYSDBA's password right?)"
fi
# The archive copy is made by the server itself (a backup restored into a new database of
# the program's user), which needs the right to create databases.
isql-fb -q -bail "$local_server:security.db" <<<"GRANT CREATE DATABASE TO USER $db_user;" >/dev/null \
  || fail "cannot let $db_user create databases"
echo "user $db_user ready"

# 2. The database: made here by the embedded engine on the program's user (who then owns
#    it), or the given file; copied into the server's folder.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
if [ -z "$from" ]; then
  from="$work/$file"
  load="INPUT '$root/db/schema.sql';"
  if [ "$demo" = 1 ]; then load="$load
INPUT '$root/db/demo.sql';"; fi
  export FIREBIRD_LOCK="$work"
  # schema.sql makes the Polish collation the default of UTF8 before its first table.
  isql-fb -q -bail -ch UTF8 -user "$db_user" <<SQL >/dev/null || fail "creating the database failed"
CREATE DATABASE '$from' DEFAULT CHARACTER SET UTF8;
COMMIT;
SQL
  # Loaded without waiting for the disk at every commit; the server's copy writes safely.
  gfix -user "$db_user" -write async "$from"
  isql-fb -q -bail -ch UTF8 -user "$db_user" "$from" <<SQL >/dev/null || fail "loading the database failed"
$load
COMMIT;
SQL
  gfix -user "$db_user" -write sync "$from"
  unset FIREBIRD_LOCK
fi
[ -r "$from" ] || fail "cannot read $from"
cp "$from" "$path"
chmod 0660 "$path"
# Owned like the folder: the firebird user for the Debian server.
if [ "$(id -u)" -eq 0 ]; then chown --reference="$data" "$path"; fi
version="$(database_version)"
[ -n "$version" ] || fail "$db_user cannot read $path through the server"
echo "database $path ready (version $version)"

# 3. The settings of every computer.
write_settings

conf=/etc/firebird/3.0/firebird.conf
if [ "$host" != 127.0.0.1 ] && [ "$host" != localhost ] && [ -r "$conf" ] \
   && grep -q '^RemoteBindAddress *= *\(localhost\|127\.0\.0\.1\)' "$conf"; then
  echo "Note: $conf lets only this machine in (RemoteBindAddress); see README." >&2
fi
