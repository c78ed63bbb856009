#!/usr/bin/env bash
# Sets up, builds and runs every test this machine can run.
#   scripts/test.sh             the normal build (build/)
#   scripts/test.sh --sanitize  AddressSanitizer + UndefinedBehaviorSanitizer (build-asan/)
#   scripts/test.sh --clang     the whole tree with clang, Debug (build-clang/)
# Warnings are errors here, as in CI; a plain cmake build keeps them warnings.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/build-env.sh

bash scripts/setup-deps.sh

dir=build
flags=()
case ${1:-} in
  --sanitize)
    dir=build-asan
    # Unoptimised: the sanitizers find the same faults, and an optimised
    # instrumented build takes several times as long to compile.
    flags=(-DCMAKE_BUILD_TYPE=Debug -DTAVELIN_SANITIZE=ON -DTAVELIN_BENCH=OFF -DTAVELIN_E2E=OFF)
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp
    ;;
  --clang)
    dir=build-clang
    flags=(-DCMAKE_BUILD_TYPE=Debug -DTAVELIN_BENCH=OFF -DTAVELIN_E2E=OFF)
    export CXX=clang++-19
    ;;
esac

cmake -S . -B "$dir" -G Ninja -DTAVELIN_WERROR=ON "${flags[@]}" >/dev/null
cmake --build "$dir"
ctest --test-dir "$dir" --output-on-failure -j"$(nproc)"
