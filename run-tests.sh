#!/usr/bin/env bash
# Builds everything and runs every test through ctest; the threaded code's tests run a second time
# under ThreadSanitizer and UBSan, and the fuzz targets run under AddressSanitizer and UBSan.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
tools/check_format.sh
export CC=clang CXX=clang++
jobs=$(nproc)
# Sanitizer reports need file and line only: line tables cost far less to build than full debug
# information.
sanitized=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -gline-tables-only -DNDEBUG"
           "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -gline-tables-only -DNDEBUG")

cmake -S . -B build-tsan -G Ninja "${sanitized[@]}" -DVESK_SANITIZE=thread >/dev/null
cmake --build build-tsan --target tsan_tests -j "$jobs"
(cd build-tsan && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" ctest -L tsan --output-on-failure -j "$jobs")

# Everything linked into a fuzz target is instrumented, so a memory fault fails its run.
cmake -S . -B build-asan -G Ninja "${sanitized[@]}" -DVESK_SANITIZE=address -DVESK_FUZZ=ON >/dev/null
cmake --build build-asan --target fuzz_targets -j "$jobs"
(cd build-asan && ctest -L fuzz --output-on-failure -j "$jobs")

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVESK_FUZZ=OFF >/dev/null
cmake --build build -j "$jobs"
cd build
ctest --output-on-failure -j "$jobs"
