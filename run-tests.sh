#!/usr/bin/env bash
# Builds everything and runs every test through ctest.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
export CC=clang CXX=clang++
cmake -S . -B build -G Ninja -DVESK_FUZZ=ON >/dev/null
cmake --build build
cd build
ctest --output-on-failure -j "$(nproc)"
