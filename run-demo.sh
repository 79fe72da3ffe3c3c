#!/usr/bin/env bash
# Builds the program and the demo show, then opens the demo show in the program.
# The program's data and settings folders are moved under build/run-demo (XDG_DATA_HOME), so the
# demo never touches the user's own settings: the demo show is written there once, with a show
# settings file that names it. Edits saved in the demo show stay until that folder is removed.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
export CC=clang CXX=clang++
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVESK_FUZZ=OFF >/dev/null
cmake --build build --target quenta2 demo_show

customer="Lantern Players"
show="The Lantern Fair"
export XDG_DATA_HOME="$PWD/build/run-demo"
data="$XDG_DATA_HOME/quenta"
folder="$customer-$show"
if [ ! -d "$data/$folder" ]; then
    QT_QPA_PLATFORM=offscreen build/bin/demo_show "$data" "$customer" "$show" >/dev/null
fi
if [ ! -f "$data/show_settings.vesk" ]; then
    printf '{ "showFolder": "%s" }\n' "$folder" >"$data/show_settings.vesk"
fi
exec build/bin/quenta2 "$@"
