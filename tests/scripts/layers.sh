#!/usr/bin/env bash
# Checks the direction of includes between the libraries and the cycles between the rooms
# (sub-folders) of one library.
#  - A library includes only itself and the libraries below it:
#      platform; core -> platform; reportengine -> platform; records -> core;
#      printouts -> core, reportengine; app -> all.
#    An include running the other way fails the check, with its file and line, and so does
#    an include of a folder barred to the library (below).
#  - Within a library, each first-level sub-folder is a room (the library's own root is the
#    room "."). Rooms that reach one another through includes form a cycle; each cycle is
#    listed with the includes that close it. A cycle fails the check unless it is written,
#    with its reason, in layers-allowed-cycles.txt beside this script.
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/../.." && pwd)}"
allowed="$(cd "$(dirname "$0")" && pwd)/layers-allowed-cycles.txt"
cd "$root"

declare -A below=(
  [platform]=""
  [core]="platform"
  [reportengine]="platform"
  [records]="core platform"
  [printouts]="core reportengine platform"
  [app]="printouts records core reportengine platform"
)
libs="platform core reportengine records printouts app"
# Folders of a lower library that a library may not include although it stands above it:
# the report engine knows no database (its SQL dataset lives with the printouts).
declare -A barred=(
  [reportengine]="platform/firebird"
)

edges="$(mktemp)"; trap 'rm -f "$edges"' EXIT
bad=0
for lib in $libs; do
  while IFS= read -r hit; do
    file="${hit%%:*}"; rest="${hit#*:}"; line="${rest%%:*}"
    [[ "${rest#*:}" =~ include[[:space:]]+\"([^\"]+)\" ]] || continue
    target="${BASH_REMATCH[1]}"
    tlib="${target%%/*}"
    [ "$tlib" = "$target" ] && continue            # ui_*.h, local headers
    case " $libs " in *" $tlib "*) ;; *) continue ;; esac
    if [ "$tlib" != "$lib" ]; then
      case " ${below[$lib]} " in
        *" $tlib "*) ;;
        *) echo "include runs upwards: $file:$line: $lib -> $target"; bad=1 ;;
      esac
      for folder in ${barred[$lib]:-}; do
        case "$target" in
          "$folder"/*) echo "include of a barred folder: $file:$line: $lib -> $target"; bad=1 ;;
        esac
      done
      continue
    fi
    # the same library: record the room edge
    froom="${file#"$lib"/}"; froom="${froom%%/*}"; [ "$froom" = "${file##*/}" ] && froom="."
    troom="${target#"$lib"/}"; troom="${troom%%/*}"; [ "$troom" = "${target##*/}" ] && troom="."
    [ "$froom" != "$troom" ] && echo "$lib $froom $troom $file:$line" >> "$edges"
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"' "$lib" --include='*.cpp' --include='*.h' || true)
done

# Rooms that reach each other (transitive closure per library) form a cycle. The allowed
# cycles are read first, each as its library and its rooms in sorted order.
cycles=0
awk -v allowedfile="$allowed" '
  function sorted(a, n,    i, j, t, out) {
    for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j - 1] > a[j]; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
    out = ""; for (i = 1; i <= n; i++) out = out " " a[i]
    return out
  }
  BEGIN {
    while ((getline line < allowedfile) > 0) {
      if (line ~ /^[[:space:]]*(#|$)/) continue
      n = split(line, w, " "); m = 0; delete r
      for (i = 2; i <= n; i++) r[++m] = w[i]
      allow[w[1] sorted(r, m)] = 1
    }
  }
  { key = $1 SUBSEP $2 SUBSEP $3; if (!(key in via)) via[key] = $4
    lib[$1] = 1; room[$1, $2] = 1; room[$1, $3] = 1; reach[$1, $2, $3] = 1 }
  END {
    for (l in lib) {
      n = 0; delete names
      for (k in room) { split(k, p, SUBSEP); if (p[1] == l) names[++n] = p[2] }
      for (k = 1; k <= n; k++) for (i = 1; i <= n; i++) for (j = 1; j <= n; j++)
        if (reach[l, names[i], names[k]] && reach[l, names[k], names[j]]) reach[l, names[i], names[j]] = 1
      delete done
      for (i = 1; i <= n; i++) {
        if (names[i] in done) continue
        members = names[i]; cnt = 1; done[names[i]] = 1
        for (j = 1; j <= n; j++)
          if (j != i && !(names[j] in done) && reach[l, names[i], names[j]] && reach[l, names[j], names[i]]) {
            members = members " " names[j]; done[names[j]] = 1; cnt++
          }
        if (cnt < 2) continue
        m = split(members, ms, " ")
        ok = ((l sorted(ms, m)) in allow)
        if (ok) seen[l sorted(ms, m)] = 1; else failed = 1
        printf "cycle between rooms of %s%s: %s\n", l, ok ? " (allowed)" : "", members
        for (a = 1; a <= m; a++) for (b = 1; b <= m; b++)
          if ((l SUBSEP ms[a] SUBSEP ms[b]) in via)
            printf "    %s -> %s  (%s)\n", ms[a], ms[b], via[l, ms[a], ms[b]]
      }
    }
    for (c in allow) if (!(c in seen)) printf "allowed cycle no longer there (drop its line): %s\n", c
    exit failed
  }' "$edges" || cycles=1
[ "$bad" = 0 ] && echo "includes between libraries: every one runs downwards"
[ "$cycles" = 0 ] || echo "a cycle between rooms is not in $(basename "$allowed") (beside this script): make its includes run one way"
[ "$bad" = 0 ] && [ "$cycles" = 0 ]
