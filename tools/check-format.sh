#!/usr/bin/env bash
# Checks that every C++ file of the repository is as clang-format (the .clang-format at the
# top) leaves it. Prints the files that are not and exits 1; exits 0 when all are. Files
# outside git (build folders) are not looked at.
#   tools/check-format.sh            check
#   tools/check-format.sh --fix      format them in place instead
set -euo pipefail
cd "$(dirname "$0")/.."
format=${CLANG_FORMAT:-clang-format}
if ! command -v "$format" >/dev/null; then
  echo "check-format: $format not found (install clang-format or set CLANG_FORMAT)" >&2
  exit 2
fi
case "${1:-}" in
  "" | --fix) ;;
  -h | --help) sed -n '2,6p' "$0" | cut -c3-; exit 0 ;;
  *) echo "check-format: unknown argument '$1' (usage: tools/check-format.sh [--fix])" >&2; exit 2 ;;
esac
mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  "$format" -i -- "${files[@]}"
  exit 0
fi
bad=0
for file in "${files[@]}"; do
  if ! "$format" --dry-run --Werror -- "$file" >/dev/null 2>&1; then
    echo "not formatted: $file"
    bad=1
  fi
done
exit "$bad"
