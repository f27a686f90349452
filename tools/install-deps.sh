#!/usr/bin/env bash
# Installs what is missing on a Debian 12 machine (as root):
#     install-deps.sh        everything that building and every test need
#     install-deps.sh run    just what building and running the program need
set -euo pipefail
# fonts-wine: the windows' designed face; qt6-translations-l10n: Qt's own
# texts in German; xterm: the tool's terminal window where no other is chosen.
packages=(cmake g++ make qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libgtest-dev
          googletest fonts-wine fonts-liberation2 xterm)
if [ "${1:-}" != run ]; then
    packages+=(
        # the Windows program: Qt for Windows from Debian's source, cross-built
        # with MinGW-w64; the program tested under Wine; its installer
        g++-mingw-w64-x86-64-posix dpkg-dev patch ninja-build wine wine64 nsis
        # the end-to-end test: a real X server, real input, screenshots, a
        # window manager
        xvfb xdotool imagemagick x11-utils openbox
        # the hive parser's fuzz harness: clang's libFuzzer and sanitizers
        clang libclang-rt-14-dev
        # packaging (cpack, with dpkg-dev above): the .deb's library
        # dependencies; checking its menu entries and metadata; checking the
        # package as Debian does
        file desktop-file-utils appstream lintian
        # the settings file under a Turkish and a German locale
        locales
        # the windows as a screen reader meets them: Qt's private API for the
        # accessibility test; the accessibility bus, its Python client and a
        # session bus for the end-to-end test
        qt6-base-private-dev at-spi2-core python3-pyatspi dbus-x11
    )
fi
missing=()
for p in "${packages[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if ((${#missing[@]})); then
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
fi
if [ "${1:-}" != run ]; then
    for locale in tr_TR de_DE; do
        locale -a 2>/dev/null | grep -qx "$locale.utf8" || localedef -i "$locale" -f UTF-8 "$locale.UTF-8"
    done
fi
