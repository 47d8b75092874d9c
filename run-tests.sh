#!/usr/bin/env bash
# Builds everything and runs every test: unit, scripted-session and end-to-end tests (in tmux),
# the same tests again under AddressSanitizer and UndefinedBehaviorSanitizer, and a short run
# of each fuzzer. Installs what it needs when it is missing.
#
# JOBS=N limits the builds and the tests to N jobs at a time in all (default: every core).
set -euo pipefail
cd "$(dirname "$0")"
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
if ! [[ $jobs =~ ^[1-9][0-9]*$ ]]; then
  echo "run-tests.sh: JOBS must be a number of jobs (1 or more), not '$jobs'" >&2
  exit 2
fi

need=()
command -v cmake >/dev/null || need+=(cmake)
command -v g++ >/dev/null || need+=(g++)
command -v tmux >/dev/null || need+=(tmux)
command -v clang++ >/dev/null || need+=(clang)
[ -f /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
[ -f /usr/include/nlohmann/json.hpp ] || need+=(nlohmann-json3-dev)
command -v dpkg-shlibdeps >/dev/null || need+=(dpkg-dev)
command -v lintian >/dev/null || need+=(lintian)
[ -f /usr/share/bash-completion/bash_completion ] || need+=(bash-completion)
command -v strace >/dev/null || need+=(strace)
command -v man >/dev/null || need+=(man-db)
command -v python3 >/dev/null || need+=(python3)
# CD-ROM images for the image drives' tests.
command -v genisoimage >/dev/null || need+=(genisoimage)
command -v xorriso >/dev/null || need+=(xorriso)
command -v clang-format >/dev/null || need+=(clang-format)
# The disk images of the tests are made and checked with the tools users make them with.
[ -x /usr/sbin/mkfs.fat ] || [ -x /sbin/mkfs.fat ] || need+=(dosfstools)
command -v mcopy >/dev/null || need+=(mtools)
# The Windows build: MinGW-w64 with posix threads, GoogleTest's sources, wine to run the tests.
command -v x86_64-w64-mingw32-g++-posix >/dev/null || need+=(g++-mingw-w64-x86-64-posix)
[ -f /usr/src/googletest/CMakeLists.txt ] || need+=(googletest)
command -v wine >/dev/null || need+=(wine)
command -v unzip >/dev/null || need+=(unzip)
# The Windows ZIP's settings reference is rendered from the manual pages.
command -v groff >/dev/null || need+=(groff-base)
install_packages() {
  echo "installing: $*"
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq && $sudo apt-get install -y -qq "$@"
}
if [ ${#need[@]} -gt 0 ]; then install_packages "${need[@]}"; fi
# The fuzzer runtime belongs to whichever clang++ is installed: ask that compiler to link a
# fuzz target, and add the runtime package of its own major version when it cannot.
fuzzer_links() {
  printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' |
    clang++ -fsanitize=fuzzer -x c++ - -o /dev/null 2>/dev/null
}
fuzzer_links || install_packages "libclang-rt-$(clang++ -dumpversion | cut -d. -f1)-dev"

echo "== include cycles and format"
python3 tools/check-include-cycles.py
tools/check-format.sh

# The installers look for the emulator's own configuration in the home folder when nothing
# names their drives: the tests run with an empty one, so a developer's own DOSBox set-up
# cannot change what they see.
export HOME=$PWD/build/test-home
unset XDG_CONFIG_HOME
mkdir -p "$HOME"

echo "== build and test; beside them the sanitizers' and the fuzzers' builds"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# The sanitizers' run leaves out what it does not run: the end-to-end tests, the benchmarks.
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DZCFG_SANITIZE=ON -DZCFG_E2E_TESTS=OFF \
  -DZCFG_BENCH=OFF >/dev/null
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DZCFG_FUZZ=ON -DZCFG_TESTS=OFF \
  -DZCFG_BENCH=OFF >/dev/null
# The three builds run side by side: each leaves cores idle while it links or waits on its
# slowest file, and the others fill them. They share the N jobs: a quarter each (at least one)
# for the sanitizers' and the fuzzers' builds, the rest for the first build; with fewer than
# three jobs they run one after the other. Each fuzzer then runs on one core. The output of the
# two beside the first waits in files until it is their turn.
if ((jobs >= 3)); then
  side_jobs=$((jobs >= 8 ? jobs / 4 : 1))
  main_jobs=$((jobs - 2 * side_jobs))
else
  side_jobs=$jobs
  main_jobs=$jobs
fi
side=$(mktemp -d)
run_fuzzers() {
  cmake --build build-fuzz -j "$side_jobs" --target fuzzers >"$side/fuzz-build.log" 2>&1 ||
    { cat "$side/fuzz-build.log"; return 1; }
  for target in build-fuzz/fuzz/*_fuzz; do
    name=$(basename "$target" _fuzz)
    work=$(mktemp -d)
    cp -r "fuzz/corpus/$name/." "$work/"
    "$target" -max_total_time=5 -timeout=5 "$work" >"$work.log" 2>&1 || { cat "$work.log"; return 1; }
    tail -n 1 "$work.log"
    rm -rf "$work" "$work.log"
  done
}
# The sanitizers' tests follow their build at once, beside the first build's own tests.
sanitize_and_test() {
  cmake --build build-sanitize -j "$side_jobs" || { echo "run-tests.sh: the sanitizers' build failed"; return 1; }
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-sanitize --output-on-failure -j "$side_jobs" -LE e2e
}
start_sanitizers() {
  sanitize_and_test >"$side/sanitize.out" 2>&1 &
  sanitize=$!
}
start_fuzzers() {
  run_fuzzers >"$side/fuzz.out" 2>&1 &
  fuzzers=$!
}
sanitize=''
fuzzers=''
trap 'kill $sanitize $fuzzers 2>/dev/null || true; rm -rf "$side"' EXIT
if ((jobs >= 3)); then
  start_sanitizers
  start_fuzzers
fi
cmake --build build -j "$main_jobs"
# The Windows programs typed at in tmux wait for the Windows build below: run here, they would
# try whatever an earlier run left in build-windows.
ctest --test-dir build --output-on-failure -j "$main_jobs" -E WindowsInTmux
echo "built and tested in $SECONDS s"
((jobs >= 3)) || start_sanitizers

echo "== sanitizers"
sanitized=0
wait "$sanitize" || sanitized=$?
# The build's own lines are many and say nothing once it went well: the tests' summary is enough.
if [ "$sanitized" -ne 0 ]; then cat "$side/sanitize.out"; else sed -n '/tests passed/,$p' "$side/sanitize.out"; fi
[ "$sanitized" -eq 0 ] || exit 1
echo "sanitizers done after $SECONDS s"
((jobs >= 3)) || start_fuzzers
fuzzed=0
wait "$fuzzers" || fuzzed=$?
trap - EXIT
echo "== fuzzers (short bounded runs)"
cat "$side/fuzz.out"
rm -rf "$side"
if [ "$fuzzed" -ne 0 ]; then
  echo "run-tests.sh: the fuzzers failed" >&2
  exit 1
fi

echo "the Linux builds, their tests and the fuzzers: $SECONDS s"

echo "== Windows build (MinGW-w64) and its tests under wine"
windows_start=$SECONDS
prefix=$PWD/build-windows/wine-prefix
cmake --preset windows >/dev/null
# The first start of wine makes its prefix; tools/wine-run.sh keeps one wineserver for the
# whole run, ended here.
mkdir -p build-windows
tools/wine-run.sh "$prefix" cmd /c exit
echo "wine ready after $((SECONDS - windows_start)) s"
trap 'WINEPREFIX=$prefix wineserver -k 2>/dev/null || true' EXIT
cmake --build --preset windows -j "$jobs"
# Now and then, on a loaded machine, a test program under wine ends at once with a failure and
# without a word of its own (in 6 of 109 full runs here; the quickest test that runs takes
# 0.13 s, these 0.02-0.09 s, a different test each time, and the same tests never fail on
# Linux). Those are run once more; one that fails again fails the run.
if ! ctest --preset windows -j "$jobs"; then
  echo "run-tests.sh: the Windows tests above that failed run once more"
  ctest --preset windows --rerun-failed --output-on-failure
fi
# The ZIP holds the two programs, the Windows README, the settings reference and the licence,
# each text with CRLF line ends, and the programs need no DLL beside Windows' own.
(cd build-windows && cpack -G ZIP >/dev/null)
zip=$(echo build-windows/zovcfg-zokcfg-*-win64.zip)
unzip -Z1 "$zip" | sort |
  diff - <(printf '%s\n' LICENSE.txt README.txt SETTINGS.txt zokcfg.exe zovcfg.exe)
for text in LICENSE.txt README.txt SETTINGS.txt; do
  if unzip -p "$zip" "$text" | grep -qv $'\r$'; then
    echo "$text in the ZIP has a line without CRLF"; exit 1
  fi
done
unzip -p "$zip" SETTINGS.txt | grep -q '^ZOKCFG SETTINGS' || { echo "SETTINGS.txt lacks zokcfg's"; exit 1; }
for program in build-windows/lister/zovcfg.exe build-windows/compiler/zokcfg.exe; do
  if x86_64-w64-mingw32-objdump -p "$program" | grep "DLL Name" | grep -viE "kernel32|msvcrt"; then
    echo "$program needs a DLL that Windows lacks"; exit 1
  fi
done
# The Windows programs typed at in tmux beside the Linux ones: the Linux build's tests, which
# skip while there is no Windows build.
ctest --test-dir build --output-on-failure -j "$jobs" -R WindowsInTmux
echo "Windows build and tests: $((SECONDS - windows_start)) s"

echo "== all tests passed"
