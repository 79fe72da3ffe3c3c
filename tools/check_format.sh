#!/usr/bin/env bash
# Fails, naming each file and line, when a C++ file of the tree differs from what clang-format
# makes of it with the checked-in .clang-format. Build folders are left out.
set -euo pipefail
cd "$(dirname "$0")/.."
find . \( -path './.git' -o -path './build*' \) -prune -o \
     -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' \) -print0 |
    xargs -0 -P "$(nproc)" -n 50 clang-format --dry-run --Werror
