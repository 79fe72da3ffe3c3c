#!/usr/bin/env bash
# Answers the unsaved-changes prompt of the demo program from the keyboard, as a user would, on a
# private Xvfb display under openbox. Each run activates the edited main window, closes it with
# Alt+F4 and, once the prompt has taken the focus (at most 5 s after it is mapped), presses the key
# without naming a window. A run counts as answered when the prompt had the focus and is gone: after Escape the main
# window stays and the next close prompts again; after Return the program saves and ends with
# status 0, and is started again with a new edit. Optional busy processes load the machine
# meanwhile. Needs the build (quenta2, demo_show), Xvfb, openbox, xdotool and wmctrl.
#
# A run not answered leaves a screenshot of the screen (ImageMagick's import) in the folder that
# --shots names, and the program's standard error is printed at the end.
#
# Usage: tools/prompt_keys/prompt_key_runs.sh [--display :N] [--busy N] [--escape RUNS] [--return RUNS]
#                                             [--shots FOLDER]
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 1

display=:79 busy=0 escape_runs=20 return_runs=3 shots=""
while [ $# -gt 0 ]; do
    case $1 in
    --display) display=$2; shift 2 ;;
    --busy) busy=$2; shift 2 ;;
    --escape) escape_runs=$2; shift 2 ;;
    --return) return_runs=$2; shift 2 ;;
    --shots) shots=$2; mkdir -p "$shots"; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
    esac
done

work=$(mktemp -d)
pids=()
program=0
cleanup() {
    ((program == 0)) || kill "$program" 2>/dev/null
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

export DISPLAY=$display XDG_DATA_HOME=$work/data
# Polls a command every tenth of a second, up to $1 tenths.
wait_for() {
    local tenths=$1; shift
    for ((t = 0; t < tenths; ++t)); do "$@" && return 0; sleep 0.1; done
    return 1
}

Xvfb "$display" -screen 0 1600x900x24 >/dev/null 2>&1 & pids+=($!)
wait_for 100 xprop -root -len 0 >/dev/null 2>&1 || { echo "Xvfb did not start"; exit 1; }
openbox >/dev/null 2>&1 & pids+=($!)
wait_for 100 wmctrl -m >/dev/null 2>&1 || { echo "openbox did not start"; exit 1; }
QT_QPA_PLATFORM=offscreen build/bin/demo_show "$XDG_DATA_HOME/quenta" "Lantern Players" "The Lantern Fair" >/dev/null 2>&1
folder="Lantern Players-The Lantern Fair"
printf '{ "showFolder": "%s" }\n' "$folder" >"$XDG_DATA_HOME/quenta/show_settings.vesk"

main_title="Quenta - The Lantern Fair"
main_shown() { wmctrl -l | grep -q "$main_title"; }
# The program's untitled windows: the prompt and the welcome message.
untitled() { wmctrl -l | awk '$4 == "quenta2" && NF == 4 {print $1}' | head -1; }
untitled_shown() { [ -n "$(untitled)" ]; }
untitled_gone() { [ -z "$(untitled)" ]; }
tool_shown() { wmctrl -l | grep -q "Create Marker"; }
tool_gone() { ! tool_shown; }
program_ended() { ! kill -0 "$program" 2>/dev/null; }

start_program() {
    build/bin/quenta2 >/dev/null 2>>"$work/errors" & program=$!
    wait_for 300 main_shown || { echo "the main window did not show"; exit 1; }
    # The welcome message on a first start.
    if wait_for 30 untitled_shown; then
        xdotool key Return
        wait_for 50 untitled_gone
    fi
}

# A marker through the Marker tool's button, named from the keyboard.
make_edit() {
    local main
    main=$(xdotool search --name "^$main_title" | head -1)
    xdotool mousemove --window "$main" 339 387 click 1
    wait_for 100 tool_shown || { echo "the Marker tool did not open"; exit 1; }
    xdotool type --delay 20 "Bridge $1"
    xdotool key Return
    wait_for 100 tool_gone || { echo "the Marker tool did not close"; exit 1; }
}

shot() { [ -z "$shots" ] || import -window root "$shots/$1.png"; }

focus_window() { printf '0x%08x' "$(xdotool getwindowfocus)"; }
prompt_focused() { [ "$(focus_window)" = "$prompt" ]; }

# Activates the main window, closes it with Alt+F4 and, once the prompt has taken the focus (or
# after 5 s), presses $1; sets prompt and focus, the window that had the focus then.
press_in_prompt() {
    xdotool search --name "^$main_title" windowactivate --sync
    xdotool key alt+F4
    wait_for 100 untitled_shown || { prompt=""; return 1; }
    prompt=$(untitled)
    wait_for 50 prompt_focused
    focus=$(focus_window)
    xdotool key "$1"
}

busy_pids=()
for ((i = 0; i < busy; ++i)); do
    sha1sum /dev/zero >/dev/null & busy_pids+=($!)
done
pids+=("${busy_pids[@]}")
sleep 2

start_program
make_edit 0
answered=0
for ((run = 1; run <= escape_runs; ++run)); do
    if ! press_in_prompt Escape; then
        echo "Escape run $run: no prompt$(program_ended && echo ', the program has ended')"
        program_ended && break
        continue
    fi
    outcome="not answered"
    if wait_for 50 untitled_gone && main_shown && [ "$focus" = "$prompt" ]; then
        outcome=answered
        answered=$((answered + 1))
    else
        shot "escape-$run"
    fi
    if untitled_shown; then
        xdotool key Escape
        wait_for 50 untitled_gone
    fi
    echo "Escape run $run: $outcome (prompt $prompt, focus $focus, load $(cut -d' ' -f1 /proc/loadavg))"
done
echo "Escape: answered $answered of $escape_runs"

log="$XDG_DATA_HOME/quenta/$folder"
answered=0
for ((run = 1; run <= return_runs; ++run)); do
    touch "$work/stamp"
    if ! press_in_prompt Return; then
        echo "Return run $run: no prompt"
        break
    fi
    outcome="not answered"
    if wait_for 100 program_ended && wait "$program" && [ "$focus" = "$prompt" ] &&
        [ -n "$(find "$log" -newer "$work/stamp" -type f)" ]; then
        outcome="answered, saved"
        answered=$((answered + 1))
    else
        shot "return-$run"
    fi
    echo "Return run $run: $outcome (prompt $prompt, focus $focus, load $(cut -d' ' -f1 /proc/loadavg))"
    program_ended || kill "$program"
    if ((run < return_runs)); then
        start_program
        make_edit "$run"
    fi
done
echo "Return: answered $answered of $return_runs"
program_ended || kill "$program"
if [ -s "$work/errors" ]; then
    echo "The program's standard error:"
    cat "$work/errors"
fi
