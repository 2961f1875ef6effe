#!/usr/bin/env bash
# The rules' fuzz target (fuzz/rules_fuzzer.cpp), built with Debian's clang
# under libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer.
#   fuzz.sh build BUILD_DIR           configure and build it
#   fuzz.sh replay BUILD_DIR          every input of fuzz/corpus once: no fuzzing,
#                                     fails on any broken rule or sanitizer report
#   fuzz.sh run BUILD_DIR [SECONDS]   fuzz for SECONDS (default 600) from fuzz/corpus,
#                                     then say how many inputs and ticks ran and
#                                     how much of the rules the inputs reached
#   fuzz.sh coverage BUILD_DIR [CORPUS...]
#                                     build the target with clang's source-based
#                                     coverage in BUILD_DIR, replay the corpus (by
#                                     default make fuzz's grown one beside it,
#                                     build-fuzz/corpus, and the seeds), and print
#                                     the rules' line, branch and region coverage
#                                     per file and every line and branch way not
#                                     reached (fuzz/unreachable.txt says which
#                                     cannot be, and why)
#   fuzz.sh seed-coverage BUILD_DIR   the same from the seeds alone, failing when
#                                     they leave a reachable rule unreached
#                                     (make test's fuzz.seed_coverage)
set -euo pipefail

src=$(cd "$(dirname "$0")/.." && pwd)
what=${1:?usage: fuzz.sh build|replay|run|coverage|seed-coverage BUILD_DIR [SECONDS|CORPUS...]}
build=$(mkdir -p "${2:?usage: fuzz.sh build|replay|run|coverage|seed-coverage BUILD_DIR [SECONDS|CORPUS...]}" && cd "$2" && pwd)
fuzzer=$build/rules_fuzzer

case "$what" in
build)
  (cd "$src" && cmake --preset fuzz -B "$build") >"$build/configure.log" 2>&1 ||
    { cat "$build/configure.log"; exit 1; }
  cmake --build "$build" -j "$(nproc)"
  ;;
replay)
  "$fuzzer" -dict="$src/fuzz/keys.dict" "$src"/fuzz/corpus/*
  ;;
run)
  seconds=${3:-600}
  # Fuzzing grows a corpus of its own in the build folder; fuzz/corpus, the
  # seeds, stays as committed. Inputs that break a rule land in crashes/.
  mkdir -p "$build/corpus" "$build/crashes"
  cp -n "$src"/fuzz/corpus/* "$build/corpus/"
  log=$build/fuzz.log
  echo "Fuzzing the rules for $seconds s (the log: $log)"
  status=0
  "$fuzzer" -dict="$src/fuzz/keys.dict" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$build/crashes/" "$build/corpus" >"$log" 2>&1 || status=$?
  runs=$(grep -oE 'Done [0-9]+ runs in [0-9]+ second' "$log" | grep -oE '[0-9]+' | head -n 1 || true)
  ticks=$(grep -oE 'rules_fuzzer: [0-9]+ ticks run' "$log" | grep -oE '[0-9]+' || true)
  edges=$(grep -oE '\(([0-9]+) inline 8-bit counters\)' "$log" | grep -oE '[0-9]+' | head -n 1 || true)
  cov=$(grep -oE 'cov: [0-9]+' "$log" | tail -n 1 | grep -oE '[0-9]+' || true)
  features=$(grep -oE 'ft: [0-9]+' "$log" | tail -n 1 | grep -oE '[0-9]+' || true)
  echo "inputs run: ${runs:-?} in $seconds s; ticks run: ${ticks:-?}"
  [ -n "$ticks" ] && echo "ticks a second: $((ticks / seconds))"
  echo "coverage: ${cov:-?} of ${edges:-?} instrumented edges, ${features:-?} features; corpus: $(find "$build/corpus" -mindepth 1 -maxdepth 1 | wc -l) inputs"
  if [ "$status" -ne 0 ]; then
    grep -E 'rules_fuzzer: broken|SUMMARY|ERROR' "$log" | head -n 5
    echo "A rule broke; the input is in $build/crashes/ (replay it: $fuzzer FILE)" >&2
    exit 1
  fi
  ;;
coverage | seed-coverage)
  (cd "$src" && cmake --preset fuzz-coverage -B "$build") >"$build/configure.log" 2>&1 ||
    { cat "$build/configure.log"; exit 1; }
  cmake --build "$build" -j "$(nproc)" >"$build/build.log" 2>&1 || { tail -n 30 "$build/build.log"; exit 1; }
  shift 2
  corpora=("$@")
  check=()
  if [ "$what" = seed-coverage ]; then
    corpora=("$src/fuzz/corpus")
    check=(--check)
  elif [ ${#corpora[@]} -eq 0 ]; then
    corpora=("$src/fuzz/corpus")
    [ -d "$src/build-fuzz/corpus" ] && corpora+=("$src/build-fuzz/corpus")
  fi
  rm -f "$build"/replay-*.profraw
  # Each input once (-runs=0 only loads the corpus, which runs every input).
  LLVM_PROFILE_FILE="$build/replay-%p.profraw" "$fuzzer" -runs=0 "${corpora[@]}" >"$build/replay.log" 2>&1 ||
    { tail -n 20 "$build/replay.log"; echo "replaying the corpus broke a rule" >&2; exit 1; }
  inputs=$(grep -oE 'INITED.*' "$build/replay.log" | grep -oE 'corp: [0-9]+' | grep -oE '[0-9]+' || true)
  llvm-profdata merge -sparse "$build"/replay-*.profraw -o "$build/replay.profdata"
  echo "The rules' coverage from ${corpora[*]} (${inputs:-?} inputs):"
  llvm-cov report "$fuzzer" -instr-profile="$build/replay.profdata" "$src/src/rules" |
    sed "s|$src/src/rules/||"
  llvm-cov show "$fuzzer" -instr-profile="$build/replay.profdata" -show-branches=count "$src/src/rules" \
    >"$build/coverage.txt"
  python3 "$src/scripts/fuzz_unreached.py" "${check[@]}" "$build/coverage.txt" "$src/fuzz/unreachable.txt" "$src/src/rules/"
  ;;
*)
  echo "usage: fuzz.sh build|replay|run|coverage|seed-coverage BUILD_DIR [SECONDS|CORPUS...]" >&2
  exit 2
  ;;
esac
