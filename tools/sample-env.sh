#!/usr/bin/env bash
# Prepares the sample BBS for the README's examples:
#   tools/sample-env.sh SAMPLE_DIR BUILD_DIR
# writes SAMPLE_DIR/env, which puts the two programs of BUILD_DIR on PATH and gives the DOS world
# of the sample (C: is SAMPLE_DIR, C:\BBS on the DOS PATH), and a second node's executable in
# C:\NODE2 for the example that copies one node's settings to another. Source the env from inside
# the sample, where the current directory lies on drive C: (cd sample-bbs && . ./env).
set -euo pipefail
if [ $# -ne 2 ] || [ ! -d "$1" ] || [ ! -d "$2" ]; then
  echo "usage: tools/sample-env.sh SAMPLE_DIR BUILD_DIR" >&2
  exit 2
fi
sample=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
# A value quoted for the shell that sources the file: the folders may hold blanks or quotes.
quoted() { printf "'%s'" "${1//\'/\'\\\'\'}"; }
mkdir -p "$sample/NODE2"
[ -f "$sample/NODE2/ZOV.EXE" ] || cp "$sample/BBS/ZOV.EXE" "$sample/NODE2/ZOV.EXE"
cat >"$sample/env" <<EOF
# The sample BBS's environment for zovcfg and zokcfg (made by tools/sample-env.sh):
# both programs on PATH, drive C: this folder, C:\\BBS on the DOS PATH.
export PATH=$(quoted "$build/lister"):$(quoted "$build/compiler"):"\$PATH"
export DOSDRIVE_C=$(quoted "$sample")
export DOSPATH='C:\\BBS'
EOF
