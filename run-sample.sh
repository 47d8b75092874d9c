#!/usr/bin/env bash
# Builds the installers and runs one on a sample BBS that it makes in ./sample-bbs:
#   ./run-sample.sh        ZOVCFG on sample-bbs/BBS/ZOV.EXE
#   ./run-sample.sh zok    ZOKCFG on sample-bbs/BBS/ZOK.EXE
# The sample directory is drive C:, BBS\ is on the DOS PATH. Delete sample-bbs to start afresh.
# It also leaves sample-bbs/env, which the README's examples start from (cd sample-bbs && . ./env).
# JOBS=N limits the build to N jobs at a time (default: every core).
set -euo pipefail
cd "$(dirname "$0")"
command -v cmake >/dev/null && command -v g++ >/dev/null && [ -f /usr/include/nlohmann/json.hpp ] || {
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "run-sample.sh: installing cmake, g++ and nlohmann-json3-dev"
  $sudo apt-get update -qq && $sudo apt-get install -y -qq cmake g++ nlohmann-json3-dev
}
# The first build takes a while (about 20 s on 15 cores, a minute or more on two): say so
# rather than leave the screen blank, and show cmake's own lines only when it fails.
echo "run-sample.sh: building zovcfg and zokcfg in build-sample/ ..."
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! { cmake -S . -B build-sample -DCMAKE_BUILD_TYPE=Release -DZCFG_TESTS=OFF &&
  cmake --build build-sample -j "${JOBS:-$(nproc 2>/dev/null || echo 2)}" \
    --target zovcfg zokcfg make_sample_bbs; } >"$log" 2>&1; then
  cat "$log"
  echo "run-sample.sh: the build failed" >&2
  exit 1
fi
[ -d sample-bbs ] || build-sample/tools/make_sample_bbs sample-bbs
tools/sample-env.sh sample-bbs build-sample
program=zovcfg
[ "${1:-}" = "zok" ] && program=zokcfg
cd sample-bbs
. ./env
exec ../tools/in-80x25.sh "$program"
