#!/usr/bin/env bash
# Builds the program and the demo show, then starts the program on the demo show.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
export CC=clang CXX=clang++
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVESK_FUZZ=OFF >/dev/null
cmake --build build --target quenta2 demo_show_folder
exec build/bin/quenta2 "$@"
