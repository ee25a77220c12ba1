#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# run.sh [RUNS]: builds the fuzz targets with clang into build-fuzz/ (or
# $BUILD_DIR) and runs each for RUNS inputs (default 1000000), starting from
# its kept inputs in fuzz/corpus/<target>. New inputs go to
# build-fuzz/corpus/<target>, findings to build-fuzz/findings/. Not for CI:
# the tests replay the kept inputs (test_fuzz_corpus).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-fuzz}
runs=${1:-1000000}
"$root/scripts/setup.sh" build fuzz
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DDUROVOZ_FUZZ=ON -DDUROVOZ_TESTS=OFF -DDUROVOZ_BENCH=OFF >/dev/null
targets=(file_icons file_name_patterns)
cmake --build "$build" --target "${targets[@]/#/fuzz_}"
mkdir -p "$build/findings"
for target in "${targets[@]}"; do
    mkdir -p "$build/corpus/$target"
    echo "== fuzz_$target: $runs inputs"
    start=$(date +%s)
    # Leaks are Qt's caches living to the end, not the readers' faults.
    # Unwinding uninstrumented Qt at every allocation would be most of the
    # time spent: a finding is run again by hand for its allocation stacks.
    ASAN_OPTIONS=detect_leaks=0:malloc_context_size=0 "$build/fuzz/fuzz_$target" -runs="$runs" -max_len=4096 \
        -artifact_prefix="$build/findings/$target-" -print_final_stats=1 \
        "$build/corpus/$target" "$root/fuzz/corpus/$target"
    echo "== fuzz_$target: $(($(date +%s) - start)) s"
done
