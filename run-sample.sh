#!/usr/bin/env bash
# Builds the installers and runs one on a sample BBS that it makes in ./sample-bbs:
#   ./run-sample.sh        ZOVCFG on sample-bbs/BBS/ZOV.EXE
#   ./run-sample.sh zok    ZOKCFG on sample-bbs/BBS/ZOK.EXE
# The sample directory is drive C:, BBS\ is on the DOS PATH. Delete sample-bbs to start afresh.
# JOBS=N limits the build to N jobs at a time (default: every core).
set -euo pipefail
cd "$(dirname "$0")"
command -v cmake >/dev/null && command -v g++ >/dev/null && [ -f /usr/include/nlohmann/json.hpp ] || {
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq && $sudo apt-get install -y -qq cmake g++ nlohmann-json3-dev
}
cmake -S . -B build-sample -DCMAKE_BUILD_TYPE=Release -DZCFG_TESTS=OFF >/dev/null
cmake --build build-sample -j "${JOBS:-$(nproc 2>/dev/null || echo 2)}" --target zovcfg zokcfg make_sample_bbs >/dev/null
[ -d sample-bbs ] || build-sample/tools/make_sample_bbs sample-bbs
program=zovcfg; [ "${1:-}" = "zok" ] && program=zokcfg
dir=$(pwd)
cd sample-bbs
DOSDRIVE_C="$dir/sample-bbs" DOSPATH='C:\BBS' exec "$dir/build-sample/$( [ $program = zovcfg ] && echo lister || echo compiler )/$program"
