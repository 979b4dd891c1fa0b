#!/usr/bin/env bash
# Builds the library and every test with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan/ and runs them all, then builds
# the tests of the file system layer and the listing with ThreadSanitizer into
# build-tsan/ and runs those. Any finding fails the run.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
werror=OFF
[ "${CI:-}" = true ] && werror=ON
# The tests whose threads ThreadSanitizer watches: Qt itself is not
# instrumented, so only those of the file system layer, the listing and the
# list's order (its large sorts run on several threads) run.
tsan_tests=(test_file_system test_listing test_list_order test_read_ahead test_bounded_calls test_stalled_mount
  test_entry_details test_type_verdicts
  test_mime_database)

configure() {
  local folder="$1" sanitize="$2"
  shift 2
  CC=clang-14 CXX=clang++-14 cmake -S . -B "$folder" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSEEKPANE_SANITIZE="$sanitize" -DSEEKPANE_WERROR="$werror" -DSEEKPANE_BENCH=OFF "$@" >/dev/null
}

configure build-asan address,undefined -DSEEKPANE_SOAK=OFF
cmake --build build-asan -j"$(nproc)"
(
  cd build-asan
  ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:strict_init_order=1 \
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    LSAN_OPTIONS="suppressions=$here/scripts/lsan.supp:print_suppressions=0" \
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
)

configure build-tsan thread -DSEEKPANE_SOAK=OFF
cmake --build build-tsan -j"$(nproc)" --target "${tsan_tests[@]}"
# ThreadSanitizer needs a narrower address layout than some kernels give;
# setarch -R asks for it without changing the machine.
norandom=()
setarch "$(uname -m)" -R true 2>/dev/null && norandom=(setarch "$(uname -m)" -R)
(
  cd build-tsan
  pattern="^($(IFS='|'; echo "${tsan_tests[*]}"))\$"
  TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$here/scripts/tsan.supp" \
    QT_QPA_PLATFORM=offscreen "${norandom[@]}" ctest --output-on-failure -j"$(nproc)" -R "$pattern"
)
