#!/usr/bin/env bash
# The README's test command: installs what is missing, builds everything, runs
# each fuzzer for a bounded time (ASan + UBSan), then every test (C++ suites,
# the server's Node suite and the animation oracle) under the test environment.
#
#   scripts/test.sh                 # everything
#   FUZZ_SECONDS=0 scripts/test.sh  # skip the fuzzers
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

"$root/scripts/install-deps.sh"

jobs="${JOBS:-$(nproc)}"
build="${BUILD_DIR:-$root/build}"
fuzz_seconds="${FUZZ_SECONDS:-30}"

echo "== configure and build ($build)"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$jobs"

if [ "$fuzz_seconds" != "0" ] && compgen -G "$root/fuzz/*/CMakeLists.txt" >/dev/null; then
  echo "== fuzzers (${fuzz_seconds}s each, ASan + UBSan)"
  fuzz_build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
  CC=clang CXX=clang++ cmake -S "$root" -B "$fuzz_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKIV_BUILD_FUZZERS=ON -DKIV_BUILD_TESTS=OFF -DKIV_BUILD_BENCHMARKS=OFF >/dev/null
  targets=()
  for dir in "$root"/fuzz/*/; do
    [ -f "$dir/CMakeLists.txt" ] && targets+=("fuzz_$(basename "$dir")")
  done
  cmake --build "$fuzz_build" -j "$jobs" --target "${targets[@]}"
  for target in "${targets[@]}"; do
    area="${target#fuzz_}"
    corpus="$(mktemp -d)"
    seeds=()
    [ -d "$root/fuzz/$area/corpus" ] && seeds+=("$root/fuzz/$area/corpus")
    exe="$(find "$fuzz_build/fuzz/$area" -maxdepth 1 -type f -name "$target" | head -n 1)"
    echo "-- $target"
    "$exe" -max_total_time="$fuzz_seconds" -print_final_stats=0 "$corpus" "${seeds[@]}" 2>"$corpus.log" || {
      tail -n 60 "$corpus.log"; echo "fuzzer $target found a fault" >&2; exit 1; }
    grep -E '^(#[0-9]+\s+DONE|Done [0-9]+ runs)' "$corpus.log" | tail -n 1 || true
    rm -rf "$corpus" "$corpus.log"
  done
fi

echo "== tests"
"$root/scripts/test-env.sh" ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600
