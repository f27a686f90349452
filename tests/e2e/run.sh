#!/usr/bin/env bash
# The program as a user meets it: started as it is, under a real X server,
# driven with real mouse clicks and key presses. Every window it shows is
# captured as a PNG. The Linux program, or the Windows program under Wine
# (with the Wine registry, Windows' own message boxes and CreateProcessA).
#
#     run.sh linux <talvern-download>     <stand-in tool>     <folder for the PNGs> <xclose>
#     run.sh wine  <talvern-download.exe> <stand-in tool.exe> <folder for the PNGs> <regacl.exe>
set -uo pipefail
if [ "${1:-}" != --inside ]; then
    # -noreset: the server stays as it is when the program, its last client, ends.
    # Large enough for the windows at 200 %, as on the screens that need it.
    exec xvfb-run -a -s "-screen 0 1920x1200x24 -noreset" "$0" --inside "$@"
fi
shift
platform=$1
program=$(realpath "$2") faketool=$(realpath "$3") shots=$(realpath -m "$4")
here=$(dirname "$(realpath "$0")")

work=$(mktemp -d)
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    if [ "$platform" = wine ]; then
        forget_settings
        "$wineserver" -k 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/images" "$work/other" "$shots"
printf 'image' >"$work/images/update.dat"
printf 'other' >"$work/images/zzz.dat"
printf 'picked' >"$work/other/picked.dat"
cp "$faketool" "$work/images/dl_kx_pc.exe"
cp "$faketool" "$work/other/dl_kx_pc.exe"
export FAKE_TOOL_RECORD="$work/record" FAKE_TOOL_EXIT=0
unset QT_QPA_PLATFORM

if [ "$platform" = wine ]; then
    regacl=$(realpath "$5")
    # shellcheck source=wine.sh
    source "$here/wine.sh"
    prepare_wine_prefix "$(dirname "$program")/wineprefix"
    export WINEDEBUG=-all
    key='HKLM\Software\talvern\loader\Loader_Key'
    # The value as the program stores it, in the 32-bit view: "0x1", or nothing.
    value() { "$wine" reg query "$key" /v "$1" /reg:32 2>/dev/null | tr -d '\r' | awk -v n="$1" '$1 == n && $2 == "REG_DWORD" { print $3 }'; }
    stored() { [ "$(value "$1")" = "$(printf '0x%x' "$2")" ]; }
    forget_settings() {
        "$wine" "$regacl" full HKLM 'Software\talvern' 2>/dev/null
        "$wine" "$regacl" full HKCU 'Software\Classes\VirtualStore\MACHINE\SOFTWARE\WOW6432Node\talvern' 2>/dev/null
        "$wine" reg delete "$key" /f /reg:32 >/dev/null 2>&1
        "$wine" reg delete 'HKCU\Software\Classes\VirtualStore\MACHINE\SOFTWARE\WOW6432Node\talvern' /f >/dev/null 2>&1
        "$wine" reg delete 'HKLM\Software\talvern' /f /reg:32 >/dev/null 2>&1
    }
    launch() { exec "$wine" "$program" "$@"; }
    # Windows' own message box: its OK button sits in the middle at the bottom.
    dismiss() {
        eval "$(xdotool getwindowgeometry --shell "$1")"
        click "$1" $((WIDTH / 2)) $((HEIGHT - 20))
    }
    # A folder of the test's, as the program names it.
    folder() { "$wine" winepath -w "$work/${1:-images}" 2>/dev/null | tr -d '\r'; }
    sep='\'
else
    xclose=$(realpath "$5")
    export TALVERN_REGISTRY="$work/registry.reg"
    # The terminal driven here is xterm, whatever the machine's
    # x-terminal-emulator is (others ask before they close, or need D-Bus).
    if command -v xterm >/dev/null; then
        mkdir -p "$work/bin"
        ln -s "$(command -v xterm)" "$work/bin/x-terminal-emulator"
        export PATH="$work/bin:$PATH"
    fi
    stored() { grep -q "\"$1\"=dword:$(printf '%08x' "$2")" "$TALVERN_REGISTRY"; }
    forget_settings() { rm -f "$TALVERN_REGISTRY"; }
    launch() { exec "$program" "$@"; }
    dismiss() { xdotool windowfocus --sync "$1" key Return; }
    folder() { echo "$work/${1:-images}"; }
    sep=/
fi

# shellcheck source=checks.sh
source "$here/checks.sh"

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
shot() { sleep 0.3 && import -window "$1" "$shots/$2.png"; } # drawn first
words() { tail -n +3 "$work/record" 2>/dev/null | tr -d '\r' | tr '\n' ' '; }
ranIn() { [ "$(head -n 1 "$work/record" 2>/dev/null | tr -d '\r')" = "$(folder "${1:-images}")" ]; }
start() {
    (cd "$work/images" && launch "$@") &
    pid=$!
    main=$(window "Talvern Software Download") || return 1
}
finish() { # waits up to 20 s for the program's end and checks its exit code
    local expected=${1:-0} code
    for _ in $(seq 200); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "      still running"
        kill "$pid"
        wait "$pid"
        pid=
        return 1
    fi
    wait "$pid"
    code=$?
    pid=
    [ "$code" = "$expected" ] || { echo "      exit code $code, not $expected"; return 1; }
}
power_notice_passes() {
    local notice
    notice=$(window Hinweis) || return 1
    shot "$notice" power-notice
    gone "$notice"
}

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
    dismiss "$box"
    gone "$box"
}

# Opens the parameter dialog, picks port, baud rate and forced update by
# typing them, and closes it with OK.
set_parameters() {
    local dialog
    click "$main" 221 207
    dialog=$(window Parameter) || return 1
    shot "$dialog" parameter-dialog
    for entry in "60 42 $1" "60 90 $2" "60 138 $3"; do
        set -- $entry
        click "$dialog" "$1" "$2"
        xdotool key ctrl+a
        xdotool type "$3"
    done
    click "$dialog" 125 196
    gone "$dialog"
}

forget_settings
echo "-- first run ($platform)"
check "the program starts" start
check "the power notice appears and goes by itself" power_notice_passes
check "the first run stores the defaults" stored Com 1
shot "$main" main-window
click "$main" 300 56 # update.dat, the first entry
check "Start Download runs the tool after the notice" download
check "the tool got the image and the defaults" test "$(words)" = "update.dat 2 7 0 "
check "the tool ran in the images' folder" ranIn

check "Einstellen... opens the dialog and OK closes it" set_parameters COM3 9600 Loader
check "the new port is stored" stored Com 2
check "the new baud rate is stored" stored Baud 1
check "the new forced mode is stored" stored Forced 2

# The largest visible window of the program's other than the main window;
# waits up to 20 s. (Windows' file-open dialog has no title under Wine.)
other_window() {
    local id
    for _ in $(seq 200); do
        id=$(for w in $(xdotool search --onlyvisible --classname talvern-download 2>/dev/null); do
            [ "$w" = "$main" ] && continue
            eval "$(xdotool getwindowgeometry --shell "$w")"
            echo "$((WIDTH * HEIGHT)) $w"
        done | sort -n | tail -n 1 | cut -d' ' -f2)
        [ -n "$id" ] && echo "$id" && return 0
        sleep 0.1
    done
    return 1
}

# Picks an image in another folder through the file-open dialog, by typing its path.
pick() {
    local dialog
    xdotool mousemove --window "$main" 350 38 click --repeat 2 --delay 80 1
    dialog=$(other_window) || return 1
    shot "$dialog" open-dialog
    sleep 1
    xdotool type --delay 20 "$(folder other)${sep}picked.dat"
    xdotool key Return
    gone "$dialog" || return 1
    # The dialog's window goes a moment before the program has left it: a
    # click that comes in between is still the dialog's, and is dropped.
    sleep 1
}
check "DOWNLOAD IMAGES picks an image in another folder" pick
check "Start Download runs the tool there" download
check "the tool got the picked image" test "$(words)" = "picked.dat 3 2 2 "
check "the tool ran in the picked image's folder" ranIn other
shot "$main" main-window-after-pick

click "$main" 48 268
info=$(window INFO) && shot "$info" info-dialog
click "$info" 372 216
check "INFO opens and OK closes the info dialog" gone "$info"
shot "$main" main-window-with-settings
click "$main" 421 268
check "Exit ends the program with exit code 0" finish 0

echo "-- second run"
# Qt's own options among them: the program reads no argument.
check "the program starts again" start -qwindowgeometry 300x200+10+10 -reverse -platform none
eval "$(xdotool getwindowgeometry --shell "$main")"
check "... where it was designed, not where its arguments said (found $X,$Y)" \
    test "$X,$Y" != "10,10"
notice=$(window Hinweis) && click "$notice" 149 116
check "OK closes the power notice" gone "$notice"
click "$main" 300 56
check "Start Download runs the tool once more" download tick
check "the tool got the stored settings" test "$(words)" = "update.dat 3 2 2 "

check "the ticked-off notice stays away" download silent
check "the tool ran again" test "$(words)" = "update.dat 3 2 2 "

echo "-- the key goes while the program runs"
forget_settings
click "$main" 221 207
box=$(window "talvern-download(\.exe)?")
check "Einstellen... stops the program with the assertion box" test -n "$box"
[ -n "$box" ] && shot "$box" assertion-box
[ -n "$box" ] && dismiss "$box"
check "... and it ends with exit code 3" finish 3

# Where the notice stood over the file list, the main window is drawn again
# before the program waits for the tool: two pictures of it, before the
# download and during it, the same there.
list_part_unchanged() {
    local a b
    a=$(convert "$shots/$1.png" -crop 140x130+305+85 +repage ppm:- | md5sum)
    b=$(convert "$shots/$2.png" -crop 140x130+305+85 +repage ppm:- | md5sum)
    [ "$a" = "$b" ]
}

echo "-- clicks while a tool runs"
# A tool that takes its time and ends with 3: no box comes after it.
export FAKE_TOOL_SLEEP_MS=3000 FAKE_TOOL_RUNS="$work/runs" FAKE_TOOL_EXIT=3
check "the program starts" start
power_notice_passes
click "$main" 300 56
shot "$main" main-window-before-a-run
click "$main" 65 207
notice=$(window Hinweis) && click "$notice" 24 112 && click "$notice" 149 76 # ticked off
for _ in $(seq 100); do [ -s "$work/runs" ] && break; sleep 0.1; done
shot "$main" main-window-during-a-run
# (A Windows tool's console window stands over the list under Wine.)
[ "$platform" = linux ] &&
    check "no leftovers of the notice over the list while the tool runs" \
        list_part_unchanged main-window-before-a-run main-window-during-a-run
# Start Download twice more, and Exit, while the program waits for the tool.
click "$main" 65 207
click "$main" 65 207
click "$main" 421 268
sleep 4
check "clicks made during a run do not start the tool again" test "$(wc -l <"$work/runs")" = 1
check "... nor end the program" kill -0 "$pid"
shot "$main" main-window-after-exit-code-3
click "$main" 421 268
check "Exit ends the program with exit code 0" finish 0
unset FAKE_TOOL_SLEEP_MS FAKE_TOOL_RUNS
export FAKE_TOOL_EXIT=0

if [ "$platform" = linux ] && command -v xterm >/dev/null; then
    echo "-- the tool in a terminal window of its own"
    # The device simulator, as a technician would try it: it shows the
    # transfer in its window and waits for ESC or for the window to close.
    mkdir -p "$work/console"
    cp "$work/images/update.dat" "$(dirname "$program")/dl_kx_pc.exe" "$work/console/"
    # (The stand-in tool that takes the simulator's place below takes 2 s.)
    ( cd "$work/console" && FAKE_TOOL_SLEEP_MS=2000 launch ) &
    pid=$!
    main=$(window "Talvern Software Download")
    power_notice_passes
    click "$main" 300 56
    run_in_terminal() {
        click "$main" 65 207
        notice=$(window Hinweis) && click "$notice" 149 76
        term=$(window "dl_kx_pc.exe update.dat")
    }
    run_in_terminal
    check "Start Download opens a terminal named after the tool and the image" test -n "$term"
    sleep 2.5 # the transfer
    shot "$term" terminal
    xdotool windowfocus --sync "$term" key Escape
    check "ESC in the terminal ends the tool" gone "$term"
    box=$(window Hinweis)
    check "... with exit code 0 and the success box" test -n "$box"
    dismiss "$box"
    gone "$box"
    run_in_terminal
    sleep 2.5
    "$xclose" "$term"
    check "closing the terminal ends the tool" gone "$term"
    sleep 1
    check "... which is no success" test -z "$(xdotool search --onlyvisible --name '^Hinweis$' 2>/dev/null)"
    shot "$main" main-window-after-the-terminal-closed

    windows_tool=$(dirname "$program")/fake_tool_windows.exe
    if command -v wineconsole >/dev/null && [ -f "$windows_tool" ]; then
        # The technician's tool is a Windows program: Wine runs it, in a
        # Windows console window of its own.
        export WINEPREFIX=$(dirname "$program")/wineprefix WINEDEBUG=-all
        cp "$windows_tool" "$work/console/dl_kx_pc.exe"
        rm -f "$work/record"
        click "$main" 65 207
        notice=$(window Hinweis) && click "$notice" 149 76
        console=$(window "dl_kx_pc.exe update.dat")
        check "a Windows tool runs through Wine in a console window" test -n "$console"
        box=$(window Hinweis "$notice")
        check "... and ends with exit code 0 and the success box" test -n "$box"
        dismiss "$box"
        check "... having had the image and the settings" test "$(words)" = "update.dat 2 7 0 "
        # Windows reports a closed console window as 0xC000013A, never as
        # success. (A program of its own, whose tool takes long enough.)
        click "$main" 421 268
        check "Exit ends the program with exit code 0" finish 0
        ( cd "$work/console" && FAKE_TOOL_SLEEP_MS=30000 launch ) &
        pid=$!
        main=$(window "Talvern Software Download")
        power_notice_passes
        click "$main" 300 56
        rm -f "$work/record.done"
        click "$main" 65 207
        notice=$(window Hinweis) && click "$notice" 149 76
        console=$(window "dl_kx_pc.exe update.dat")
        sleep 2
        "$xclose" "$console"
        check "closing the Windows console window ends the tool" gone "$console"
        sleep 5
        check "... which is no success" test -z "$(xdotool search --onlyvisible --name '^Hinweis$' 2>/dev/null)"
        check "... and the tool did not come to its end" test ! -e "$work/record.done"
        shot "$main" main-window-after-the-console-closed
        click "$main" 421 268
        check "Exit ends the program with exit code 0" finish 0

        # Wine's processes between the program and the tool may die while the
        # tool runs on: the run still ends only with the tool, and no second
        # tool can start meanwhile on the same serial port.
        ( cd "$work/console" && FAKE_TOOL_SLEEP_MS=6000 FAKE_TOOL_RUNS="$work/runs" launch ) &
        pid=$!
        main=$(window "Talvern Software Download")
        power_notice_passes
        click "$main" 300 56
        for victim in "the console's process (wineconsole.exe)" "the program's own child"; do
            rm -f "$work/record" "$work/record.done" "$work/runs"
            click "$main" 65 207
            notice=$(window Hinweis) && click "$notice" 149 76
            console=$(window "dl_kx_pc.exe update.dat")
            for _ in $(seq 100); do [ -s "$work/runs" ] && break; sleep 0.1; done
            case $victim in
            *wineconsole*) pkill -KILL -f '^C:.windows.system32.wineconsole\.exe ' ;;
            *) pkill -KILL -P "$pid" ;;
            esac
            sleep 1
            click "$main" 65 207
            click "$main" 65 207
            box=$(window Hinweis "$notice")
            check "with $victim killed, the run ends with the tool" test -e "$work/record.done"
            check "... which alone ran" test "$(wc -l <"$work/runs")" = 1
            check "... and its exit code 0 brings the success box" test -n "$box"
            dismiss "$box"
            gone "$box"
            sleep 1
            check "... after which no tool runs" test "$(wc -l <"$work/runs")" = 1
        done
        /usr/lib/wine/wineserver -k 2>/dev/null
    fi
    click "$main" 421 268
    check "Exit ends the program with exit code 0" finish 0
fi

if [ "$platform" = linux ] && command -v openbox >/dev/null; then
    echo "-- under a window manager"
    # Openbox takes the notice's frame away after the notice itself. The tool
    # runs without a window here, which openbox would place anywhere.
    openbox >/dev/null 2>&1 &
    wm=$!
    # Until it manages the screen: a window mapped while it takes over may stay unmapped.
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.1
    done
    sleep 0.5
    mkdir -p "$work/noterm"
    ln -sf /bin/false "$work/noterm/x-terminal-emulator"
    ln -sf /bin/false "$work/noterm/xterm"
    export FAKE_TOOL_SLEEP_MS=3000 FAKE_TOOL_RUNS="$work/runs" FAKE_TOOL_EXIT=3
    rm -f "$work/runs"
    PATH="$work/noterm:$PATH" check "the program starts" start
    power_notice_passes
    click "$main" 300 56
    shot "$main" main-window-before-a-run-under-openbox
    click "$main" 65 207
    notice=$(window Hinweis) && click "$notice" 149 76
    for _ in $(seq 100); do [ -s "$work/runs" ] && break; sleep 0.1; done
    shot "$main" main-window-during-a-run-under-openbox
    check "no leftovers of the notice's frame over the list while the tool runs" \
        list_part_unchanged main-window-before-a-run-under-openbox \
        main-window-during-a-run-under-openbox
    sleep 3
    click "$main" 421 268
    check "Exit ends the program with exit code 0" finish 0
    unset FAKE_TOOL_SLEEP_MS FAKE_TOOL_RUNS
    export FAKE_TOOL_EXIT=0
    kill "$wm"
    wait "$wm" 2>/dev/null
fi

if [ "$platform" = wine ]; then
    echo "-- a standard user"
    # The branch that the key would go into may be read, but not written.
    forget_settings
    "$wine" reg add 'HKLM\Software\talvern' /f /reg:32 >/dev/null 2>&1
    "$wine" "$regacl" read HKLM 'Software\talvern' || echo "      cannot take the rights away"
    vstore='HKCU\Software\Classes\VirtualStore\MACHINE\SOFTWARE\WOW6432Node\talvern\loader\Loader_Key'
    user_stored() { "$wine" reg query "$vstore" /v "$1" 2>/dev/null | tr -d '\r' | grep -q "REG_DWORD *$(printf '0x%x' "$2")\$"; }
    check "the program starts without the right to write the machine's branch" start
    check "the power notice passes" power_notice_passes
    check "the defaults land in the user's own store" user_stored Baud 6
    check "... and not in the machine's branch" test -z "$(value Baud)"
    check "Einstellen... keeps the user's settings" set_parameters COM4 4800 nein
    check "... in the user's own store" user_stored Com 3
    click "$main" 421 268
    check "Exit ends the program with exit code 0" finish 0
    check "the next start finds them" start
    power_notice_passes
    click "$main" 300 56
    check "and hands them to the tool" download
    check "... as its words" test "$(words)" = "update.dat 4 1 0 "
    click "$main" 421 268
    check "Exit ends the program with exit code 0" finish 0

    echo "-- a damaged key"
    # Neither the machine's key nor the user's own copy may be opened at all.
    "$wine" "$regacl" none HKLM 'Software\talvern'
    "$wine" "$regacl" none HKCU 'Software\Classes\VirtualStore\MACHINE\SOFTWARE\WOW6432Node\talvern'
    (cd "$work/images" && launch) &
    pid=$!
    box=$(window "talvern-download\.exe")
    check "the start stops with the assertion box" test -n "$box"
    [ -n "$box" ] && dismiss "$box"
    check "... and ends with exit code 3" finish 3
    forget_settings
fi

if [ "$platform" = linux ] && [ -x /usr/libexec/at-spi-bus-launcher ] &&
    command -v dbus-launch >/dev/null && /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; then
    echo "-- for a screen reader, and with the keyboard alone"
    # A session bus and the accessibility bus, as a desktop has them.
    eval "$(dbus-launch --sh-syntax)"
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    a11ybus=$!
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 FAKE_TOOL_EXIT=13
    atspi() { /usr/bin/python3 "$here/atspi.py" "$@"; }
    has() { grep -q -- "$2" <<<"$1"; } # a line of what a screen reader reads
    check "the program starts" start
    power_notice_passes
    tree=$(atspi tree "Talvern Software Download")
    check "the list is read as DOWNLOAD IMAGES" has "$tree" '^list|DOWNLOAD IMAGES|'
    check "... which labels it, and picks an image elsewhere with Strg+O" \
        has "$tree" '^label|DOWNLOAD IMAGES|.*label-for:DOWNLOAD IMAGES|Press:Strg+O|'
    check "an information row is read by its caption" has "$tree" '^label|Datei:||labelled-by:Datei:'
    check "the logo by its name" has "$tree" '^image|Talvern|'

    # The parameter dialog, opened and closed with keys: the focus starts
    # on "Einstellen...", and is on OK in the dialog.
    xdotool windowfocus --sync "$main" key space
    dialog=$(window Parameter)
    tree=$(atspi tree Parameter)
    for label in Schnittstelle Baudrate "Update erzwingen"; do
        check "the parameter dialog's box is read as $label" has "$tree" "^combo box|.*|labelled-by:$label"
    done
    xdotool key Return
    gone "$dialog"

    # A download with keys alone, of an image in another folder; a screen
    # reader hears how it ended.
    rm -f "$work/record"
    atspi listen 120 "$work/heard" &
    listener=$!
    for _ in $(seq 100); do grep -q listening "$work/heard" 2>/dev/null && break; sleep 0.1; done
    xdotool windowfocus --sync "$main" key ctrl+o
    dialog=$(other_window)
    sleep 1
    xdotool type --delay 20 "$(folder other)${sep}picked.dat"
    xdotool key Return
    gone "$dialog"
    sleep 1
    xdotool windowfocus --sync "$main" key shift+Tab space # "Start Download", left of "Einstellen..."
    notice=$(window Hinweis)
    check "the notice is read as it opens" has "$(atspi tree Hinweis)" \
        '^dialog|Hinweis|Am Ende des Downloads ESC-Taste'
    xdotool windowfocus --sync "$notice" key Tab space # its OK, after its box
    for _ in $(seq 300); do grep -q '^shown notification|13$' "$work/heard" && break; sleep 0.1; done
    check "Strg+O picked the image, and Start Download ran the tool with it" has "$(words)" '^picked\.dat '
    check "a screen reader hears at once how the download ended" grep -q '^shown notification|13$' "$work/heard"
    check "... which the status bar says" grep -q '^name status bar|13$' "$work/heard"
    kill "$listener" 2>/dev/null
    click "$main" 421 268
    check "Exit ends the program with exit code 0" finish 0
    kill "$a11ybus" "$DBUS_SESSION_BUS_PID" 2>/dev/null
    unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON DBUS_SESSION_BUS_ADDRESS
    export FAKE_TOOL_EXIT=0
fi

echo "-- the windows at 100 %, 150 % and 200 %"
# The heading's capitals (9 pixels high at 100 %) grow with the scale, give or
# take two pixels, and every window comes at every scale; the pictures go
# beside the others, for the eye.
if [ "$platform" = wine ]; then
    at_scale() {
        "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
            /d $((96 * $1 / 100)) /f >/dev/null 2>&1
    }
else
    at_scale() { export QT_SCALE_FACTOR=$(printf '%d.%02d' $(($1 / 100)) $(($1 % 100))); }
fi
# The heading's ink height in a picture of the main window at this scale: the
# middle of the heading only, where no frame line runs.
ink_height() {
    convert "$1" -crop "$((110 * $2 / 100))x$((30 * $2 / 100))+$((30 * $2 / 100))+0" +repage \
        -negate -threshold 50% -trim -format '%h' info:
}
near() { [ -n "$1" ] && [ "$1" -ge $(($2 - 2)) ] && [ "$1" -le $(($2 + 2)) ]; }
for scale in 100 150 200; do
    sc() { echo $(($1 * scale / 100)); }
    at_scale $scale
    check "at $scale % the program starts" start
    power_notice_passes
    shot "$main" main-window-at-$scale
    height=$(ink_height "$shots/main-window-at-$scale.png" $scale)
    check "... its heading is $(((9 * scale + 50) / 100)) pixels high (found $height)" \
        near "$height" $(((9 * scale + 50) / 100))
    click "$main" "$(sc 221)" "$(sc 207)"
    dialog=$(window Parameter) && shot "$dialog" parameter-dialog-at-$scale
    click "$dialog" "$(sc 125)" "$(sc 196)"
    check "... the parameter dialog comes and goes" gone "$dialog"
    click "$main" "$(sc 48)" "$(sc 268)"
    info=$(window INFO) && shot "$info" info-dialog-at-$scale
    click "$info" "$(sc 372)" "$(sc 216)"
    check "... the info window comes and goes" gone "$info"
    click "$main" "$(sc 421)" "$(sc 268)"
    check "... and Exit ends it" finish 0
done
at_scale 100
unset QT_SCALE_FACTOR

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
