#!/usr/bin/env bash
# The program as a user meets it: started as it is, under a real X server,
# driven with real mouse clicks and key presses. Every window it shows is
# captured as a PNG.
#
#     run.sh <talvern-download> <stand-in tool> <folder for the PNGs>
set -uo pipefail
if [ "${1:-}" != --inside ]; then
    # -noreset: the server stays as it is when the program, its last client, ends.
    exec xvfb-run -a -s "-screen 0 1024x768x24 -noreset" "$0" --inside "$@"
fi
shift
program=$(realpath "$1") faketool=$(realpath "$2") shots=$(realpath -m "$3")

work=$(mktemp -d)
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/images" "$shots"
printf 'image' >"$work/images/update.dat"
printf 'other' >"$work/images/zzz.dat"
cp "$faketool" "$work/images/dl_kx_pc.exe"
export TALVERN_REGISTRY="$work/registry.reg" FAKE_TOOL_RECORD="$work/record" FAKE_TOOL_EXIT=0
unset QT_QPA_PLATFORM

passed=0 failed=0
check() { # what, command...
    local what=$1
    shift
    if "$@"; then
        echo "ok:   $what"
        passed=$((passed + 1))
    else
        echo "FAIL: $what"
        failed=$((failed + 1))
    fi
}

# The id of the visible window with this title (other than the one given
# second, which is on its way out); waits up to 10 s.
window() {
    local id
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | grep -v "^${2:-none}\$" | tail -n 1)
        [ -n "$id" ] && echo "$id" && return 0
        sleep 0.1
    done
    return 1
}
# Waits up to 10 s for the window to go.
gone() {
    [ -n "$1" ] || return 1
    for _ in $(seq 100); do
        xwininfo -id "$1" 2>/dev/null | grep -q IsViewable || return 0
        sleep 0.1
    done
    return 1
}
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; }
shot() { import -window "$1" "$shots/$2.png"; }
words() { tail -n +3 "$work/record" 2>/dev/null | tr '\n' ' '; }
ranIn() { [ "$(head -n 1 "$work/record" 2>/dev/null)" = "$work/images" ]; }
start() {
    (cd "$work/images" && exec "$program") &
    pid=$!
    main=$(window "Talvern Software Download") || return 1
}
finish() { # waits for the program's end and checks its exit code
    wait "$pid"
    local code=$?
    pid=
    [ "$code" = 0 ]
}
hive() { grep -q "\"$1\"=dword:$2" "$TALVERN_REGISTRY"; }

# Clicks Start Download; closes the end-of-download notice (ticking it off
# first when told to) and then the success box.
download() {
    rm -f "$work/record"
    click "$main" 65 207
    local notice=
    if [ "${1:-}" != silent ]; then
        notice=$(window Hinweis) || return 1
        shot "$notice" end-of-download-notice
        [ "${1:-}" = tick ] && click "$notice" 24 112
        click "$notice" 149 76
        gone "$notice" || return 1
    fi
    local box
    box=$(window Hinweis "${notice:-}") || return 1
    shot "$box" success-box
    xdotool windowfocus --sync "$box" key Return
    gone "$box"
}

echo "-- first run"
check "the program starts" start
notice=$(window Hinweis) && shot "$notice" power-notice
check "the power notice appears" test -n "$notice"
check "the power notice goes by itself" gone "$notice"
check "the first run stores the defaults" hive Com 00000001
shot "$main" main-window
click "$main" 300 56 # update.dat, the first entry
check "Start Download runs the tool after the notice" download
check "the tool got the image and the defaults" test "$(words)" = "update.dat 2 7 0 "
check "the tool ran in the images' folder" ranIn

click "$main" 221 207
dialog=$(window Parameter) && shot "$dialog" parameter-dialog
check "Einstellen... opens the parameter dialog" test -n "$dialog"
for entry in "60 42 COM3" "60 90 9600" "60 138 Loader"; do
    set -- $entry
    click "$dialog" "$1" "$2"
    xdotool key ctrl+a
    xdotool type "$3"
done
click "$dialog" 125 196
check "OK closes the parameter dialog" gone "$dialog"
check "the new settings are stored" hive Com 00000002
check "the new baud rate is stored" hive Baud 00000001
check "the new forced mode is stored" hive Forced 00000002

click "$main" 48 268
info=$(window INFO) && shot "$info" info-dialog
click "$info" 372 216
check "INFO opens and OK closes the info dialog" gone "$info"
shot "$main" main-window-with-settings
click "$main" 421 268
check "Exit ends the program with exit code 0" finish

echo "-- second run"
check "the program starts again" start
notice=$(window Hinweis) && click "$notice" 149 116
check "OK closes the power notice" gone "$notice"
click "$main" 300 56
check "Start Download runs the tool once more" download tick
check "the tool got the stored settings" test "$(words)" = "update.dat 3 2 2 "
check "the ticked-off notice stays away" download silent
check "the tool ran again" test "$(words)" = "update.dat 3 2 2 "
click "$main" 421 268
check "Exit ends the program with exit code 0" finish

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
