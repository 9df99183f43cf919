#!/usr/bin/env bash
# Checks that clang takes every source file of the project, as the main compiler does: the
# fuzz build compiles the readers with clang, and a construct only one compiler accepts
# (a lambda capturing a structured binding, a declaration read as a function) breaks it.
# Each file is checked for syntax and meaning only (no code is made), with the flags of the
# main build from its compile_commands.json.
# Usage: clang_syntax.sh <build dir> <source dir> [clang++]
set -euo pipefail
build="$1"
source="$2"
clangxx="${3:-clang++}"
jobs="${BRYM_JOBS:-3}"
python3 - "$build/compile_commands.json" "$source" "$build" "$clangxx" > "$build/clang_syntax.cmds" <<'PY'
import json, shlex, sys
commands, source, build, clangxx = sys.argv[1:]
for entry in json.load(open(commands)):
    path = entry["file"]
    # Generated sources (moc, resources) are Qt's, not ours.
    if not path.startswith(source + "/") or path.startswith(build + "/"):
        continue
    args = shlex.split(entry["command"])
    kept, skip = [clangxx, "-fsyntax-only", "-w"], False
    for a in args[1:]:
        if skip:
            skip = False
            continue
        if a in ("-o", "-MF", "-MT"):
            skip = True
            continue
        if a in ("-c", "-MD") or a == path:
            continue
        kept.append(a)
    kept.append(path)
    print(shlex.join(kept))
PY
count=$(wc -l < "$build/clang_syntax.cmds")
if [ "$count" -eq 0 ]; then
  echo "no source files found in $build/compile_commands.json" >&2
  exit 1
fi
log="$build/clang_syntax.log"
: > "$log"
# Each command prints its file's errors; any error fails the check.
if ! tr '\n' '\0' < "$build/clang_syntax.cmds" | (cd "$build" && xargs -0 -P "$jobs" -I{} sh -c '{} 2>>"$0" || echo failed >> "$0"' "$log"); then
  :
fi
if grep -q . "$log"; then
  grep -E "error:" "$log" | sort -u >&2 || true
  echo "clang refused source files of the project (above); checked $count files" >&2
  exit 1
fi
echo "clang takes all $count source files"
