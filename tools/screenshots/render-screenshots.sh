#!/bin/sh
# Renders the program's main window over the demo show under a virtual X server of 1600x900
# (OpenGL through Mesa, so the graphical effects show) into PNG files: the greeting open and the
# window at moments of a user's session (see screenshots_main.cpp); then, in a second run with OSC
# switched on, the OSC manager, its window for a new network destination and the OSC tool; then, over
# virtual MIDI inputs, the MIDI manager with a learned command; in a run with the audio settings
# switched on, the audio settings window over two audio outputs; the output-paths window with its tool
# window; then the change-log manager with local and server versions, and the show download window
# mid-download, each against a local fake web service. Playback is silent there.
#   tools/screenshots/render-screenshots.sh [build folder] [output folder]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-"$here/../../build"}
output=${2:-"$build/screenshots"}

cmake --build "$build" --target quenta2_screenshots quenta2_changelog_manager_screenshot quenta2_download_screenshot
mkdir -p "$output"
for session in "" osc midi audio output-paths; do
    xvfb-run -a -s "-screen 0 1600x900x24" \
        env QT_QPA_PLATFORM=xcb "$build/bin/quenta2_screenshots" "$output" $session
done
xvfb-run -a -s "-screen 0 1600x900x24" \
    env QT_QPA_PLATFORM=xcb "$build/bin/quenta2_changelog_manager_screenshot" "$output"
xvfb-run -a -s "-screen 0 1600x900x24" \
    env QT_QPA_PLATFORM=xcb "$build/bin/quenta2_download_screenshot" "$output"
