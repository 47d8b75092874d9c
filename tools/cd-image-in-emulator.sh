#!/usr/bin/env bash
# Mounts a CD-ROM image (an ISO file or a CUE sheet) as D: in each DOS emulator installed and
# prints what DOS sees there, to compare with the installers' --dir and --drives. By hand,
# for developers; the tests never need an emulator.
#   tools/cd-image-in-emulator.sh IMAGE [DOS-NAME...]
# lists D:\ and every folder below it (dir /s), types each DOS-NAME given (D:\CDFILES\FILES.BBS),
# and runs the probe of tools/dos-probe/cd_probe.s when GNU as is there (attributes, the
# answer to a write, README.TXT;1). The emulators: Debian's dosbox (0.74), and dosbox-staging
# and dosbox-x from PATH or from $EMULATOR_BIN (shared/emulators/bin), run headless.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
case "${1:-}" in
  "" ) echo "usage: cd-image-in-emulator.sh IMAGE [DOS-NAME...]" >&2; exit 2 ;;
  -h | --help) sed -n '2,9p' "$0" | cut -c3-; exit 0 ;;
esac
image="$(realpath "$1")"; shift
[ -f "$image" ] || { echo "cd-image-in-emulator.sh: no such image: $image" >&2; exit 1; }
work="$(mktemp -d)"; trap 'rm -rf "$work"' EXIT
mkdir -p "$work/c" "$work/y" "$work/home"
commands=('dir /s d:\ > y:\OUT.TXT')
for name in "$@"; do commands+=("type $name >> y:\\OUT.TXT"); done
if command -v as >/dev/null && command -v objcopy >/dev/null; then
  as --32 -o "$work/probe.o" "$here/dos-probe/cd_probe.s"
  objcopy -O binary -j .text "$work/probe.o" "$work/c/PROBE.COM"
  commands+=('c:\PROBE.COM >> y:\OUT.TXT')
fi
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy HOME="$work/home"
cd "$work"
{
  printf '[autoexec]\nmount c "%s/c"\nmount -u y\nmount y "%s/y"\nimgmount d "%s" -t iso\n' \
    "$work" "$work" "$image"
  printf '%s\n' "${commands[@]}" exit
} > case.conf
find_emulator() {
  if command -v "$1" >/dev/null; then command -v "$1"
  elif [ -n "${EMULATOR_BIN:-}" ] && [ -x "$EMULATOR_BIN/$1" ]; then echo "$EMULATOR_BIN/$1"
  fi
}
run() {
  local name=$1; shift
  rm -f "$work/y/OUT.TXT"
  timeout -s KILL 60 "$@" >/dev/null 2>&1 || true
  echo "== $name"
  if [ -f "$work/y/OUT.TXT" ]; then tr -d '\r' < "$work/y/OUT.TXT"; else echo "(no answer)"; fi
}
if exe=$(find_emulator dosbox) && [ -n "$exe" ]; then
  run "dosbox (0.74)" "$exe" -noconsole -conf case.conf
fi
if exe=$(find_emulator dosbox-staging) && [ -n "$exe" ]; then
  run "dosbox-staging" "$exe" --set texture_renderer=software -conf case.conf --exit
fi
if exe=$(find_emulator dosbox-x) && [ -n "$exe" ]; then
  run "dosbox-x" "$exe" -fastlaunch -nopromptfolder -exit -conf case.conf
fi
