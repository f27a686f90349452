#!/usr/bin/env bash
# What a technician installs on Windows, tried under Wine: the zip holds the
# program file; the installer, run silently, puts the program under Program
# Files with a Start-menu entry and an uninstaller; the installed program
# starts and ends; the uninstaller takes it all away again.
#
#     installer.sh <Windows build folder> <folder for the PNGs>
set -uo pipefail
if [ "${1:-}" != --inside ]; then
    exec xvfb-run -a -s "-screen 0 1920x1200x24 -noreset" "$0" --inside "$@"
fi
shift
build=$(realpath "$1") shots=$(realpath -m "$2")
here=$(dirname "$(realpath "$0")")
# shellcheck source=wine.sh
source "$here/wine.sh"

work=$(mktemp -d)
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    "$wineserver" -k 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$shots" "$work/folder"

# shellcheck source=checks.sh
source "$here/checks.sh"

# Waits up to 60 s for a condition.
eventually() {
    for _ in $(seq 120); do
        "$@" && return 0
        sleep 0.5
    done
    return 1
}

echo "-- packages"
(cd "$work" && cpack --config "$build/CPackConfig.cmake" -G "ZIP;NSIS" -B "$work/packages" >"$work/cpack.log" 2>&1) \
    || tail -20 "$work/cpack.log"
zip=$(ls "$work"/packages/talvern-download-*-win64.zip 2>/dev/null)
installer=$(ls "$work"/packages/talvern-download-*-win64.exe 2>/dev/null)
check "cpack makes a zip" test -n "$zip"
check "... that holds the program file" \
    bash -c "cmake -E tar tf '$zip' | grep -q '/talvern-download.exe$'"
check "cpack makes an installer" test -n "$installer"
[ -n "$installer" ] || exit 1

prepare_wine_prefix "$build/wineprefix"
unix() { "$wine" winepath -u "$1" 2>/dev/null | tr -d '\r'; }
target=$(unix 'C:\Program Files\Talvern Software Download')
# For all users or for this one: wherever the installer put it.
shortcut() { find "$WINEPREFIX/drive_c" -path '*/Start Menu/*' -name 'Talvern Software Download.lnk' | grep -q .; }
entry='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Talvern Software Download'
uninstall_entry() { "$wine" reg query "$entry" /reg:64 >/dev/null 2>&1; }
# A value of the entry in Windows' list of programs.
listed() { "$wine" reg query "$entry" /v "$1" /reg:64 2>/dev/null | tr -d '\r' | awk -v n="$1" '$1 == n { $1 = $2 = ""; sub(/^ +/, ""); print }'; }
# How often the program is there: entries in the list, program files on drive C.
entries() { "$wine" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /reg:64 2>/dev/null | grep -c 'Talvern'; }
copies() { find "$WINEPREFIX/drive_c" -name talvern-download.exe 2>/dev/null | wc -l; }

# A machine that has never had the program: no settings yet.
"$wine" "$build/regacl.exe" full HKLM 'Software\talvern' 2>/dev/null
"$wine" reg delete 'HKLM\Software\talvern' /f /reg:32 >/dev/null 2>&1

echo "-- silent installation"
"$wine" "$installer" /S
check "the installer puts the program under Program Files" eventually test -f "$target/talvern-download.exe"
check "... with the demo folder" test -f "$target/Demo/dl_kx_pc.exe"
check "... and a Start-menu entry" shortcut
check "... and an uninstaller" test -f "$target/Deinstallieren.exe"
check "... that Windows lists" uninstall_entry
check "... with its publisher" test "$(listed Publisher)" = Talvern
check "... its version" test "$(listed DisplayVersion)" = "$(basename "$installer" | sed 's/talvern-download-\(.*\)-win64.exe/\1/')"
check "... its icon" test "$(listed DisplayIcon)" = 'C:\Program Files\Talvern Software Download\talvern-download.exe'
size=$(listed EstimatedSize)
check "... and its size ($((size)) KiB)" test "$((size))" -gt 1000

echo "-- installed again over it"
"$wine" "$installer" /S
check "the program is there once" eventually test "$(copies)" = 1
check "... and listed once" test "$(entries)" = 1

echo "-- the installed program"
(cd "$work/folder" && exec "$wine" "$target/talvern-download.exe") &
pid=$!
main=$(window "Talvern Software Download")
check "the installed program starts" test -n "$main"
if [ -n "$main" ]; then
    notice=$(window Hinweis) && sleep 6 # the power notice goes by itself
    import -window "$main" "$shots/installed-main-window.png"
    # Exit, where the window has it at the prefix's display scale.
    dpi=$("$wine" reg query 'HKCU\Control Panel\Desktop' /v LogPixels 2>/dev/null \
        | tr -d '\r' | awk '$1 == "LogPixels" { print $3 }')
    at_dpi() { echo $(($1 * ${dpi:-96} / 96)); }
    xdotool mousemove --window "$main" "$(at_dpi 421)" "$(at_dpi 268)" click 1
fi
wait "$pid"
code=$?
pid=
check "... and ends with exit code 0" test "$code" = 0

echo "-- silent removal"
"$wine" "$target/Deinstallieren.exe" /S
check "the uninstaller removes the program" eventually test ! -e "$target/talvern-download.exe"
check "... and every file it installed, and its folder" eventually test ! -e "$target"
no_shortcut() { ! shortcut; }
no_uninstall_entry() { ! uninstall_entry; }
check "... and its Start-menu entry" eventually no_shortcut
check "... and its entry in Windows' list" eventually no_uninstall_entry
check "the technician's settings stay" \
    "$wine" reg query 'HKLM\Software\talvern\loader\Loader_Key' /v Baud /reg:32

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
