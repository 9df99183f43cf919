#!/usr/bin/env bash
# Runs the given test program under a virtual X server with a real window manager (openbox),
# which frames the windows only once they are on the screen: the tests of where windows go
# with their frame. Usage: z_menedzerem_okien.sh PROGRAM [ARGUMENTS...]
set -euo pipefail
if [ "${1:-}" != "--pod-x" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$0" --pod-x "$@"
fi
shift
folder="$(mktemp -d)"
trap 'kill "$wm" 2>/dev/null || true; wait "$wm" 2>/dev/null || true; rm -rf "$folder"' EXIT
# openbox runs its start-up command once it manages the screen.
HOME="$folder" openbox --config-file /dev/null --startup "touch $folder/gotowy" >"$folder/openbox.log" 2>&1 &
wm=$!
for _ in $(seq 1 200); do
  [ -e "$folder/gotowy" ] && break
  kill -0 "$wm" 2>/dev/null || { cat "$folder/openbox.log" >&2; exit 1; }
  sleep 0.05
done
[ -e "$folder/gotowy" ] || { echo "openbox did not start" >&2; exit 1; }
HOME="$folder" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$folder" "$@"
