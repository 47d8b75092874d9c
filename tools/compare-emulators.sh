#!/usr/bin/env bash
# Sets what each installed DOS emulator answers beside what the installers answer, for one
# folder of host names: by hand, for a developer (the tests never need an emulator).
#   tools/compare-emulators.sh CASEFILE [BUILD_DIR]
# CASEFILE: the host names to make, one a line, in that order ("dir/" makes a folder; the
# order matters, since the emulator numbers its short names in the order the host lists
# them), then a line "--" and the DOS names to open, one a line, code page 437 glyphs in UTF-8;
# then "==" and the rows recorded (tests/dos/emulator_answers/ holds such files, which the
# tests read). Prints, for each emulator found (Debian's dosbox, and dosbox-staging and
# dosbox-x from $EMULATORS, by default /work/shared/emulators/bin), one row for each name its
# dir lists ("0.74 0.74-3 list NAME", in its order) and for each name to open ("... open NAME
# -> HOSTNAME", "-" for none), ready to be recorded; where the installers' side (tools/
# dos_names) answers otherwise, the rows that differ; and a line where the emulator answers
# otherwise than the rows the case file recorded for it. KEEP=1 keeps the folder.
set -euo pipefail
case_file="$(realpath "${1:?usage: compare-emulators.sh CASEFILE [BUILD_DIR]}")"
build="$(realpath "${2:-$(dirname "$0")/../build}")"
bin="${EMULATORS:-/work/shared/emulators/bin}"
# On tmpfs a folder is listed newest first, the same on every machine: the names are made last
# first, so that the host lists them in the case file's order.
work="$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)"; [ -n "${KEEP:-}" ] && echo "kept: $work" || trap 'rm -rf "$work"' EXIT
mkdir -p "$work/c" "$work/y" "$work/home"
names=()
made=()
section=make
while IFS= read -r line || [ -n "$line" ]; do
  case "$line" in
    "#"*) continue ;;
    "--") section=open; continue ;;
    "==") section=answers; continue ;;
  esac
  case $section in
    make) made+=("$line") ;;
    open) names+=("$line") ;;
  esac
done < "$case_file"
# Each file holds its number, which no emulator's code page changes.
for ((i = ${#made[@]} - 1; i >= 0; i--)); do
  if [[ "${made[i]}" == */ ]]; then mkdir -p "$work/c/${made[i]}"; else printf '@@%d' "$i" > "$work/c/${made[i]}"; fi
done
[ "$(ls -f "$work/c" | grep -vx '\.\.\?')" = "$(printf '%s\n' "${made[@]%/}")" ] ||
  echo "(the host lists this folder in another order than the case file: answers may differ)"

# The batch file that dumps what DOS sees: the listing, then each name's contents. It stands
# on Y: in code page 437, as DOS reads it (an [autoexec] of many lines overflows DOSBox-X's).
dump() {  # dump OUT_LETTER
  printf 'dir /b c:\\ > y:\\%s.TXT\r\n' "$1"
  local name
  for name in "${names[@]}"; do
    local dosname; dosname="$(printf '%s' "$name" | iconv -f UTF-8 -t CP437)"
    printf 'echo ==%s>> y:\\%sO.TXT\r\n' "$dosname" "$1"
    printf 'type c:\\%s>> y:\\%sO.TXT\r\n' "$dosname" "$1"
    printf 'echo.>> y:\\%sO.TXT\r\n' "$1"
  done
}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy HOME="$work/home"
cd "$work"
printf '[autoexec]\r\nmount c "%s/c"\r\nmount -u y\r\nmount y "%s/y"\r\n' "$work" "$work" > case.conf
# Each emulator's release, as the rows it gives are labelled.
release() {
  case "$1" in
    0.74) echo "0.74 0.74-3" ;;
    staging) echo "staging 0.82.2" ;;
    x) echo "x 2026.08.02" ;;
  esac
}
run() {  # run LETTER VARIANT COMMAND...
  local letter="$1" variant="$2"; shift 2
  dump "$letter" > "y/DUMP$letter.BAT"
  printf '[autoexec]\r\ncall y:\\DUMP%s.BAT\r\nexit\r\n' "$letter" > "dump$letter.conf"
  timeout -s KILL 60 "$@" >/dev/null 2>&1 || true
  [ -f "y/$letter.TXT" ] || { echo "# $variant: not run"; return; }
  local label; label="$(release "$variant")"
  {
    tr -d '\r' < "y/$letter.TXT" | iconv -f CP437 -t UTF-8 | sed $'s/\x7f/\u2302/g' |
      grep -v '^$' | sed "s/^/$label list /" || true
    { cat "y/${letter}O.TXT" 2>/dev/null || true; } | tr -d '\r' | iconv -f CP437 -t UTF-8 |
      awk -v label="$label" -v list="$(printf '%s\n' "${made[@]}")" '
      BEGIN { split(list, made, "\n") }
      function put() { if (name != "") print label " open " name " -> " (got == "" ? "-" : got) }
      /^==/ { put(); name = substr($0, 3); got = ""; next }
      /^@@/ { got = made[substr($0, 3) + 1] }
      END { put() }'
  } > "emulator-$variant.txt"
  "$build/tools/dos_names" "$variant" "$work/c" "${names[@]}" | sed "s/^/$label /" > "ours-$variant.txt"
  # The rows the case file recorded for this emulator, if any, are what it still answers.
  grep "^${label} " "$case_file" > "recorded-$variant.txt" || true
  if [ -s "recorded-$variant.txt" ] && ! cmp -s "recorded-$variant.txt" "emulator-$variant.txt"; then
    echo "# $variant: answers otherwise than the case file recorded"
  fi
  if diff -u "emulator-$variant.txt" "ours-$variant.txt" > "diff-$variant.txt"; then
    cat "emulator-$variant.txt"
    echo "# $variant: the installers answer the same"
  else
    sed -n '3,$p' "diff-$variant.txt"
    echo "# $variant: differs (- the emulator, + the installers)"
  fi
}
if command -v dosbox >/dev/null; then
  run O 0.74 dosbox -noconsole -conf case.conf -conf dumpO.conf
fi
if [ -x "$bin/dosbox-staging" ]; then
  run S staging "$bin/dosbox-staging" --set texture_renderer=software -conf case.conf -conf dumpS.conf --exit
fi
if [ -x "$bin/dosbox-x" ]; then
  run X x "$bin/dosbox-x" -fastlaunch -nopromptfolder -exit -conf case.conf -conf dumpX.conf
fi
