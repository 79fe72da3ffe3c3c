#!/bin/sh
# Renders Gallery.qml under a virtual X server (OpenGL through Mesa, so the graphical
# effects show) and writes one PNG per window into the output folder.
#   tools/gallery/render-gallery.sh [build folder] [output folder]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-"$here/../../build"}
output=${2:-"$build/gallery"}

cmake --build "$build" --target vesk_ui_gallery
mkdir -p "$output"
xvfb-run -a -s "-screen 0 1280x1024x24" \
    env QT_QPA_PLATFORM=xcb QT_QUICK_CONTROLS_STYLE=Basic \
    "$build/bin/vesk_ui_gallery" "$here/Gallery.qml" "$output"
