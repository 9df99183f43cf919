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
#                     already there (checked through the server; nothing is changed, no
#                     SYSDBA password and no root needed)
#
# SYSDBA's name and password come from ISC_USER / ISC_PASSWORD when set, else from
# /etc/firebird/3.0/SYSDBA.password (the Debian server's); --files-only needs neither.
# Everything is checked before the server is changed; when a later step fails, what the
# run did is undone (the database file, the program's user if it added it, its right to
# create databases, the settings files).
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
    -h|--help) sed -n '2,25p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) fail "unknown option $1 (see --help)" ;;
  esac
done

[ -n "$from" ] && [ "$demo" = 1 ] && fail "--from and --demo exclude each other"
[ "$files_only" = 1 ] && { [ -n "$from" ] || [ "$demo" = 1 ]; } && fail "--files-only makes no database"
[[ "$port" =~ ^[0-9]+$ ]] || fail "--port must be a number"
[[ "$alias" =~ ^[A-Za-z0-9_]+$ ]] || fail "--alias takes letters, digits and _ only"
[[ "$file" =~ ^[A-Za-z0-9_.-]+$ ]] || fail "--file takes a plain file name"
command -v isql-fb >/dev/null || fail "isql-fb is missing (scripts/deps.sh installs it)"
# The folder's name as given, made absolute without entering it: only the server's user
# and root may enter Debian's data folder, and --files-only needs neither.
case "$data" in /*) ;; *) data="$PWD/$data" ;; esac
data="${data%/}"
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
    2>/dev/null | awk '$1 == "WERSJA" { print $2 }' || true
}

if [ "$files_only" = 1 ]; then
  version="$(database_version)"
  [ -n "$version" ] || fail "no database $path that $db_user can read through the server on port $port"
  echo "database $path answers (version $version)"
  write_settings
  exit 0
fi

# --- Checks: nothing on the server changes before all of them pass. ---
[ -d "$data" ] || fail "no database folder $data (or no right to enter it: run as root)"
[ -w "$data" ] && [ -x "$data" ] || fail "cannot write into $data (run as root: sudo $0 ...)"
# Nothing is changed on the server when the database is there already.
[ -e "$path" ] && fail "$path exists already; remove it, choose another --file, or use --files-only for one more computer"
command -v gsec >/dev/null || fail "gsec is missing (scripts/deps.sh installs it)"
for tool in gfix fbsvcmgr; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/deps.sh installs it)"
done
[ -z "$from" ] || [ -r "$from" ] || fail "cannot read $from"
if [ -n "$out" ]; then
  [ -d "$out" ] || [ -w "$(dirname "$out")" ] || fail "cannot make the folder $out"
  [ ! -d "$out" ] || [ -w "$out" ] || fail "cannot write into $out"
fi

if [ -z "${ISC_PASSWORD:-}" ]; then
  secret=/etc/firebird/3.0/SYSDBA.password
  [ -r "$secret" ] || fail "set ISC_PASSWORD to SYSDBA's password, or run as root to read $secret"
  # shellcheck disable=SC1090
  . "$secret"
fi
export ISC_USER="${ISC_USER:-SYSDBA}" ISC_PASSWORD

# The server answers, SYSDBA's password is right, and whether the program's user is there
# (gsec goes through the server's services, which the stock configuration allows).
users="$(gsec -database "$local_server:security.db" -display 2>&1)" \
  || fail "the server on port $port does not let SYSDBA in (is it running, is the password right?): $users"
user_there=0
if grep -qi "^$db_user " <<<"$users"; then user_there=1; fi
# A user who is there already keeps his password when the program's one lets him in.
password_right=0
if [ "$user_there" = 1 ] && fbsvcmgr "$local_server:service_mgr" user "$db_user" password "$db_password" \
     info_server_version >/dev/null 2>&1; then
  password_right=1
fi

# The database, made here by the embedded engine on the program's user (who then owns it),
# or the given file.
work="$(mktemp -d)"
if [ -z "$from" ]; then
  from="$work/$file"
  load="INPUT '$root/db/schema.sql';"
  if [ "$demo" = 1 ]; then load="$load
INPUT '$root/db/demo.sql';"; fi
  export FIREBIRD_LOCK="$work"
  # schema.sql makes UNICODE the default collation of UTF8 before its first table.
  isql-fb -q -bail -ch UTF8 -user "$db_user" <<SQL >/dev/null || { rm -rf "$work"; fail "creating the database failed"; }
CREATE DATABASE '$from' DEFAULT CHARACTER SET UTF8;
COMMIT;
SQL
  # Loaded without waiting for the disk at every commit; the server's copy writes safely.
  gfix -user "$db_user" -write async "$from"
  isql-fb -q -bail -ch UTF8 -user "$db_user" "$from" <<SQL >/dev/null || { rm -rf "$work"; fail "loading the database failed"; }
$load
COMMIT;
SQL
  gfix -user "$db_user" -write sync "$from"
  unset FIREBIRD_LOCK
fi

# --- Changes, each undone when a later step fails. ---
made_file=0 made_user=0 made_grant=0 made_settings=0 done=0
undo() {
  local status=$?
  if [ "$done" != 1 ]; then
    if [ "$made_grant" = 1 ]; then
      sysdba_sql "EXECUTE STATEMENT 'REVOKE CREATE DATABASE FROM USER $db_user' ON EXTERNAL 'security.db';" \
        >/dev/null 2>&1 || echo "server-setup: could not take back the right of $db_user to create databases" >&2
    fi
    if [ "$made_user" = 1 ]; then
      gsec -database "$local_server:security.db" -delete "$db_user" >/dev/null 2>&1 \
        || echo "server-setup: could not remove the user $db_user again" >&2
    fi
    if [ "$made_file" = 1 ]; then rm -f "$path"; fi
    if [ "$made_settings" = 1 ]; then rm -f "$out/otva.ini" "$out/aliases.ini"; fi
    [ "$made_file$made_user$made_grant" = 000 ] || echo "server-setup: undone what this run changed on the server" >&2
  fi
  rm -rf "$work"
  exit "$status"
}
trap undo EXIT

# Runs a block of PSQL as SYSDBA in the new database through the server. The security
# database is reached from inside the server (EXECUTE STATEMENT ... ON EXTERNAL): Debian's
# server refuses remote attachments to it (RemoteAccess = false in databases.conf).
sysdba_sql() {
  isql-fb -q -bail "$local_server:$path" <<SQL
SET LIST ON;
SET TERM ^;
EXECUTE BLOCK RETURNS (N INTEGER) AS BEGIN
  N = 0;
  $1
  SUSPEND;
END^
SQL
}

# 1. The database in the server's folder, owned like the folder (the firebird user for
#    the Debian server).
cp "$from" "$path" && made_file=1 || fail "cannot copy the database to $path"
chmod 0660 "$path"
if [ "$(id -u)" -eq 0 ]; then chown --reference="$data" "$path"; fi

# 2. The program's user may create databases: the archive copy is made by the server itself
#    (a backup restored into a new database of the program's user).
granted="$(sysdba_sql "EXECUTE STATEMENT 'SELECT COUNT(*) FROM RDB\$DB_CREATORS WHERE RDB\$USER = ''$db_user'' AND RDB\$USER_TYPE = 8' ON EXTERNAL 'security.db' INTO :N;" 2>&1)" \
  || fail "the server cannot reach its security database from $path: $granted"
if ! awk '$1 == "N" && $2 > 0 { found = 1 } END { exit !found }' <<<"$granted"; then
  sysdba_sql "EXECUTE STATEMENT 'GRANT CREATE DATABASE TO USER $db_user' ON EXTERNAL 'security.db';" >/dev/null \
    || fail "cannot let $db_user create databases"
  made_grant=1
fi

# 3. The program's user, added or given its password again.
if [ "$user_there" = 0 ]; then
  gsec -database "$local_server:security.db" -add "$db_user" -pw "$db_password" \
    || fail "cannot add $db_user"
  made_user=1
elif [ "$password_right" = 0 ]; then
  gsec -database "$local_server:security.db" -modify "$db_user" -pw "$db_password" \
    || fail "cannot set the password of $db_user"
fi
echo "user $db_user ready"

version="$(database_version)"
[ -n "$version" ] || fail "$db_user cannot read $path through the server"
echo "database $path ready (version $version)"

# 4. The settings of every computer.
[ -z "$out" ] || made_settings=1
write_settings
done=1

conf=/etc/firebird/3.0/firebird.conf
if [ "$host" != 127.0.0.1 ] && [ "$host" != localhost ] && [ -r "$conf" ] \
   && grep -q '^RemoteBindAddress *= *\(localhost\|127\.0\.0\.1\)' "$conf"; then
  echo "Note: $conf lets only this machine in (RemoteBindAddress); see README." >&2
fi
