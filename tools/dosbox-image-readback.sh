#!/usr/bin/env bash
# Has DOSBox 0.74 (Debian's dosbox, headless) mount a FAT image and copy one of its files out
# to a folder drive, then compares the copy with a host file: what the emulator reads back of
# a store the installer made into the image. For a developer to run by hand; not a test.
#   tools/dosbox-image-readback.sh IMAGE DOS-PATH EXPECTED [IMGMOUNT-OPTIONS]
#   tools/dosbox-image-readback.sh bbs.img 'BBS\ZOV.EXE' expected-zov.exe '-t hdd'
# Exit status 0 when the bytes are the same, 1 when they differ or nothing was copied, 2 on
# a usage error.
set -euo pipefail
usage() { sed -n '2,8p' "$0" | cut -c3-; }
case "${1:-}" in -h | --help) usage; exit 0 ;; esac
if [ $# -lt 3 ] || [ $# -gt 4 ]; then usage >&2; exit 2; fi
image=$(readlink -f -- "$1")
dospath=$2
expected=$3
options=${4:-}
if [ -z "$options" ]; then
  # As the emulator tells them: an image of more than 2880 KiB is a hard disk.
  if [ "$(stat -c %s -- "$image")" -gt $((2880 * 1024)) ]; then options="-t hdd"; else options="-t floppy"; fi
fi
command -v dosbox >/dev/null || { echo "dosbox-image-readback: dosbox (0.74) is not installed" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/y" "$work/home"
# Its own home, so that the developer's dosbox.conf plays no part; the commands run from -c.
printf '[autoexec]\nmount y "%s/y"\n' "$work" >"$work/case.conf"
HOME=$work/home SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -s KILL 60 \
  dosbox -noconsole -conf "$work/case.conf" \
  -c "imgmount d \"$image\" $options > y:\\MOUNT.TXT" \
  -c "copy d:\\$dospath y:\\BACK.BIN > y:\\COPY.TXT" -c exit >/dev/null 2>&1 || true
tr -d '\r' <"$work/y/MOUNT.TXT" 2>/dev/null | sed 's/^/dosbox: /' || true
if [ ! -f "$work/y/BACK.BIN" ]; then
  tr -d '\r' <"$work/y/COPY.TXT" 2>/dev/null | sed 's/^/dosbox: /' || true
  echo "dosbox-image-readback: DOSBox copied nothing out of the image" >&2
  exit 1
fi
if cmp -s -- "$work/y/BACK.BIN" "$expected"; then
  echo "DOSBox 0.74 reads back $(stat -c %s -- "$expected") bytes of d:\\$dospath, the same as $expected"
  exit 0
fi
echo "dosbox-image-readback: the bytes DOSBox reads back differ from $expected:" >&2
cmp -- "$work/y/BACK.BIN" "$expected" >&2 || true
exit 1
