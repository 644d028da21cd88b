#!/usr/bin/env bash
# Set up, then build and run every test twice: a normal build, and one with
# AddressSanitizer and UndefinedBehaviorSanitizer; then run each libFuzzer target for a while.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

export QT_QPA_PLATFORM=offscreen
jobs="$(nproc)"

echo "== normal build"
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-test -j"$jobs"
(cd build-test && ctest --output-on-failure -j"$jobs")

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVANTRELL_SANITIZE=ON >/dev/null
cmake --build build-asan -j"$jobs"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
(cd build-asan && ctest --output-on-failure -j"$jobs")

echo "== libFuzzer targets (clang), 20 s each"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DVANTRELL_FUZZ=ON -DVANTRELL_BUILD_TESTS=OFF >/dev/null
cmake --build build-fuzz -j"$jobs" --target vantrell_fuzz
root="$PWD"
fuzz_dir="$(mktemp -d)"
trap 'rm -rf "$fuzz_dir"' EXIT
for src in tests/fuzz/fuzz_*.cpp; do
  target="$(basename "$src" .cpp)"
  # Work on a copy of the seeds: the inputs libFuzzer adds must not land in the source tree.
  mkdir -p "$fuzz_dir/$target"
  cp tests/fuzz/corpus/"$target"/* "$fuzz_dir/$target/" 2>/dev/null || true
  log="$root/build-fuzz/$target.log"
  if ! (cd "$fuzz_dir" && "$root/build-fuzz/tests/fuzz/$target" -max_total_time=20 -max_len=16384 \
        -artifact_prefix="$root/build-fuzz/$target-" "$fuzz_dir/$target" >"$log" 2>&1); then
    tail -n 40 "$log"
    echo "$target failed; the input is kept as build-fuzz/$target-crash-*, full log in $log"
    exit 1
  fi
  echo "$target: $(grep -E '^Done [0-9]+ runs' "$log")"
done
