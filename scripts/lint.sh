#!/usr/bin/env bash
# lint.sh [BUILD_DIR] — clang-tidy over the game's sources (.clang-tidy says
# which checks and why), on a build of the desktop and the headless platform
# configured to list its compile commands. Advisory: it prints each finding
# and a count by check, and exits 0 whatever it found (1 only when it could
# not run). make lint.
set -euo pipefail

src=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$src/build-lint}
tidy=$(command -v run-clang-tidy || true)
[ -n "$tidy" ] || { echo "lint: run-clang-tidy is missing (apt-get install clang-tidy)" >&2; exit 1; }

mkdir -p "$build"
(cd "$src" && cmake --preset normal -B "$build" -DGLIMMORA_TESTS=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON) \
  >"$build/configure.log" 2>&1 || { cat "$build/configure.log"; exit 1; }
# The generated headers (the version, the assets) must exist before a file is read.
cmake --build "$build" -j "$(nproc)" >"$build/build.log" 2>&1 || { tail -n 30 "$build/build.log"; exit 1; }

log=$build/lint.log
clang-tidy --version | grep -i version | head -n 1
"$tidy" -quiet -p "$build" -j "$(nproc)" "$src/src/" >"$log" 2>&1 || true
# Colour codes off (run-clang-tidy 14 asks for colour whatever the output), paths from the top.
sed -E 's/\x1b\[[0-9;]*m//g' "$log" | grep -E '^/.*(warning|error):' | sed -E "s|$src/||; s|src/[a-z]+/\.\./|src/|" |
  sort -u | tee "$build/findings.txt"
echo "lint: $(wc -l <"$build/findings.txt") findings (the whole output: $log); by check:"
grep -oE '\[[a-z0-9.,-]+\]$' "$build/findings.txt" | sort | uniq -c | sort -rn || true
exit 0
