#!/bin/sh
# Renders the program's main window over the demo show under a virtual X server of 1600x900
# (OpenGL through Mesa, so the graphical effects show) into PNG files: the greeting open and the
# window at moments of a user's session (see screenshots_main.cpp); then, in a second run with OSC
# switched on, the OSC manager, its window for a new network destination and the OSC tool; then, over
# virtual MIDI inputs, the MIDI manager with a learned command; in a run with the audio settings
# switched on, the audio settings window over two audio outputs; the output-paths window with its tool
# window; then the change-log manager with local and server versions, and the show download window
# mid-download, each against a local fake web service. Playback is silent there. Each run has the
# openbox window manager, so the windows are sized and placed as on a desktop.
#   tools/screenshots/render-screenshots.sh [build folder] [output folder]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-"$here/../../build"}
output=${2:-"$build/screenshots"}

# Runs the command under openbox on its own virtual screen, once the window manager has started.
on_desktop() {
    xvfb-run -a -s "-screen 0 1600x900x24" sh -c '
        ready=$(mktemp -u)
        openbox --sm-disable --startup "touch $ready" &
        manager=$!
        tries=0
        while [ ! -e "$ready" ]; do
            tries=$((tries + 1))
            [ $tries -le 100 ] || { echo "openbox did not start" >&2; kill $manager; exit 1; }
            sleep 0.1
        done
        rm -f "$ready"
        status=0
        env QT_QPA_PLATFORM=xcb "$@" || status=$?
        kill $manager
        wait $manager 2>/dev/null
        exit $status' on_desktop "$@"
}

cmake --build "$build" --target quenta2_screenshots quenta2_changelog_manager_screenshot quenta2_download_screenshot
mkdir -p "$output"
for session in "" osc midi audio output-paths; do
    on_desktop "$build/bin/quenta2_screenshots" "$output" $session
done
on_desktop "$build/bin/quenta2_changelog_manager_screenshot" "$output"
on_desktop "$build/bin/quenta2_download_screenshot" "$output"
