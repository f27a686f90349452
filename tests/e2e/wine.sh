# Wine as the tests use it: sourced by the scripts that run Windows programs.
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)

# Makes the prefix, once, as a Windows machine has it: Debian's Wine leaves
# its own fonts ("MS Sans Serif", "Tahoma", …, from fonts-wine) out of a new
# prefix, and without them the windows fall back to faces that Wine draws
# badly. Starts a wineserver of its own, with Wine's helper services up.
prepare_wine_prefix() {
    # Wine keeps Windows file names in Linux ones in the locale's character
    # set; a machine without a locale set has none that holds "Ü".
    export WINEPREFIX=$1 WINEDEBUG=-all LC_ALL=C.UTF-8
    "$wineserver" -k 2>/dev/null
    [ -f "$WINEPREFIX/system.reg" ] || "$wine" wineboot --init >/dev/null 2>&1
    local fonts=/usr/share/wine/fonts
    [ -d "$fonts" ] && cp -u "$fonts"/* "$WINEPREFIX/drive_c/windows/Fonts/"
    "$wineserver" -p 2>/dev/null
    "$wine" wineboot >/dev/null 2>&1
}
