#!/usr/bin/env bash
# Builds the fuzz targets with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-fuzz/ and runs them side by side, each
# for SEEKPANE_FUZZ_SECONDS (60 by default). A finding fails the run and leaves
# its input in build-fuzz/findings/.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
seconds="${SEEKPANE_FUZZ_SECONDS:-60}"
werror=OFF
[ "${CI:-}" = true ] && werror=ON
targets=(content_pattern text path_mapping qt_text mime natural_key)

CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSEEKPANE_SANITIZE=fuzzer-no-link,address,undefined -DSEEKPANE_WERROR="$werror" \
  -DSEEKPANE_FUZZ=ON -DSEEKPANE_TESTS=OFF -DSEEKPANE_BENCH=OFF -DSEEKPANE_SOAK=OFF >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
rm -rf build-fuzz/findings
mkdir -p build-fuzz/findings build-fuzz/corpus
pids=()
for target in "${targets[@]}"; do
  # New inputs go to a scratch corpus; the kept seeds are only read.
  mkdir -p "build-fuzz/corpus/$target"
  build-fuzz/fuzz/fuzz_"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="build-fuzz/findings/$target-" \
    "build-fuzz/corpus/$target" "fuzz/corpus/$target" >"build-fuzz/$target.log" 2>&1 &
  pids+=($!)
done
failed=0
for k in "${!targets[@]}"; do
  if wait "${pids[$k]}"; then
    echo "fuzz_${targets[$k]}: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' \
      "build-fuzz/${targets[$k]}.log" | grep -o '[0-9]*$') runs, no finding"
  else
    failed=1
    echo "fuzz_${targets[$k]}: FINDING, see build-fuzz/${targets[$k]}.log" >&2
    tail -n 25 "build-fuzz/${targets[$k]}.log" >&2
  fi
done
exit "$failed"
