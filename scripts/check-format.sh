#!/usr/bin/env bash
# Fails, naming the files, when clang-format would change any tracked C++
# file (.clang-format holds the style). The style is the one that Debian 12's
# clang-format (14) and Debian 13's (19) both leave as it is: CI checks the
# tree with each, on a fresh root of each release. The two differ on a few
# forms the code keeps out of (HACKING.md, "Habits"); a file formatted by one
# and refused by the other uses one of those.
#   check-format.sh [--fix]   --fix formats the files in place instead
set -euo pipefail
cd "$(dirname "$0")/.."
format=$(command -v clang-format-14 || command -v clang-format || true)
[ -n "$format" ] || { echo "check-format: clang-format is not installed (Debian: apt-get install clang-format)" >&2; exit 1; }
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = --fix ]; then
  "$format" --style=file -i "${files[@]}"
  exit 0
fi
unformatted=()
for f in "${files[@]}"; do
  "$format" --style=file --dry-run --Werror "$f" >/dev/null 2>&1 || unformatted+=("$f")
done
if [ ${#unformatted[@]} -gt 0 ]; then
  echo "check-format: ${#unformatted[@]} file(s) not in the project's style by $("$format" --version | grep -o 'version [0-9.]*') (scripts/check-format.sh --fix formats them; HACKING.md, \"Habits\", names the forms clang-format 14 and 19 format differently):" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  exit 1
fi
echo "check-format: ${#files[@]} C++ files in the project's style ($("$format" --version | grep -o 'version [0-9.]*'))"
