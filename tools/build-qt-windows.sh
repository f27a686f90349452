#!/usr/bin/env bash
# Builds a static Qt for Windows (x86_64-w64-mingw32, posix threads) from
# Debian's own qtbase source, the same version as the host Qt, and installs it
# into a cache folder outside the clone that later runs reuse.
#
#     build-qt-windows.sh            build if needed; print the Qt prefix last
#     build-qt-windows.sh --prefix   print the prefix only, build nothing
#
# The cache folder is $TALVERN_CACHE, else $XDG_CACHE_HOME/talvern, else
# ~/.cache/talvern. Its name carries the version and a hash of the options and
# of this script, so a change to either builds a new one beside the old.
# Needs: dpkg-dev (dpkg-source), cmake, ninja-build, g++-mingw-w64-x86-64-posix,
# qt6-base-dev and qt6-base-dev-tools (the host tools: moc, rcc, uic).
set -euo pipefail

qt_version=6.4.2
host_cmake_dir=/usr/lib/$(gcc -print-multiarch)/cmake
project=$(cd "$(dirname "$0")/.." && pwd)
toolchain=$project/cmake/mingw-w64-posix.cmake
# Our mends to Qt's own source, applied in name order.
patches=("$project"/tools/qt-windows/*.patch)

# Only what the program and its tests use: Core, Gui, Widgets, the Windows
# platform plugin, the Windows Vista style, the ICO image plugin, Test; built
# for size. Each feature below is off because nothing of the program's or its
# tests' reaches it; where the program reaches a class whose feature is
# optional inside Qt (the file-open dialog, the item views), the reason is
# given.
options=(
    -DBUILD_SHARED_LIBS=OFF
    -DCMAKE_BUILD_TYPE=Release
    -DFEATURE_optimize_size=ON
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DFEATURE_static_runtime=ON
    # Modules the program does not use.
    -DFEATURE_sql=OFF
    -DFEATURE_network=OFF
    -DFEATURE_dbus=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_xml=OFF
    # Drawing: raster only, with GDI and DirectWrite as Windows has them.
    # (Direct2D stays: Qt's DirectWrite font engine, which draws the texts of
    # a window at 150 % and 200 %, is built only with it. Its platform plugin
    # is not built: tools/qt-windows/only-what-windows-loads.patch.)
    -DINPUT_opengl=no
    -DFEATURE_opengl=OFF
    -DFEATURE_vulkan=OFF
    -DFEATURE_freetype=OFF
    # Debian's source leaves out src/3rdparty/wintab, which tablet support needs.
    -DFEATURE_tabletevent=OFF
    # The host rcc is told --no-zstd; the program's resources are plain.
    -DFEATURE_zstd=OFF
    # Pictures: the program reads its BMPs itself; its icon comes from the
    # resource file; ICO stays for Qt's own. XPM stays: Qt's Windows styles
    # draw some of their standard pictures from XPM.
    -DFEATURE_jpeg=OFF
    -DFEATURE_gif=OFF
    -DFEATURE_png=OFF
    -DFEATURE_imageformat_ppm=OFF
    -DFEATURE_imageformat_xbm=OFF
    -DFEATURE_movie=OFF
    -DFEATURE_picture=OFF
    -DFEATURE_image_heuristic_mask=OFF
    -DFEATURE_image_text=OFF
    -DFEATURE_pdf=OFF
    # Text: plain texts only; no rich text, Markdown or ODF in any window.
    -DFEATURE_texthtmlparser=OFF
    -DFEATURE_cssparser=OFF
    -DFEATURE_textmarkdownreader=OFF
    -DFEATURE_textmarkdownwriter=OFF
    -DFEATURE_textodfwriter=OFF
    -DFEATURE_syntaxhighlighter=OFF
    # The desktop beyond the windows.
    -DFEATURE_systemtrayicon=OFF
    -DFEATURE_sessionmanager=OFF
    -DFEATURE_desktopservices=OFF
    -DFEATURE_whatsthis=OFF
    -DFEATURE_tuiotouch=OFF
    -DFEATURE_gestures=OFF
    -DFEATURE_scroller=OFF
    # Styles: Windows' own (the Vista style on Windows' classic one, which
    # needs the animations); no style sheets, no effects.
    -DFEATURE_style_fusion=OFF
    -DFEATURE_style_stylesheet=OFF
    -DFEATURE_effects=OFF
    -DFEATURE_graphicseffect=OFF
    # Widgets that no window uses. (The file-open dialog, when it is Qt's own,
    # needs the tree and list views, the combo box, the splitter, the stacked
    # widget, the tool button and the file system model; the memo is a text
    # edit; every scroll area needs the scroll bar, which is a slider. The
    # main window, its tool and menu bars stay: Qt 6.4's widgets library does
    # not build without them. The Windows Vista style reaches the radio
    # button, the input dialog (which needs the spin box), the tab bar, the
    # tab widget and the table view whether they are there or not: they
    # stay.)
    -DFEATURE_calendarwidget=OFF
    -DFEATURE_datetimeedit=OFF
    -DFEATURE_mdiarea=OFF
    -DFEATURE_dockwidget=OFF
    -DFEATURE_toolbox=OFF
    -DFEATURE_textbrowser=OFF
    -DFEATURE_splashscreen=OFF
    -DFEATURE_formlayout=OFF
    -DFEATURE_lcdnumber=OFF
    -DFEATURE_commandlinkbutton=OFF
    -DFEATURE_fontcombobox=OFF
    -DFEATURE_progressbar=OFF
    -DFEATURE_dial=OFF
    -DFEATURE_graphicsview=OFF
    -DFEATURE_rubberband=OFF
    -DFEATURE_keysequenceedit=OFF
    -DFEATURE_treewidget=OFF
    -DFEATURE_listwidget=OFF
    -DFEATURE_tablewidget=OFF
    -DFEATURE_columnview=OFF
    -DFEATURE_datawidgetmapper=OFF
    -DFEATURE_undoview=OFF
    -DFEATURE_undocommand=OFF
    -DFEATURE_colordialog=OFF
    -DFEATURE_fontdialog=OFF
    -DFEATURE_progressdialog=OFF
    -DFEATURE_errormessage=OFF
    -DFEATURE_wizard=OFF
    # Core: what no window and no test calls. (No QProcess; command lines
    # are parsed by no one, which leaves out qtpaths, the one tool Qt would
    # build for Windows.)
    -DFEATURE_process=OFF
    -DFEATURE_commandlineparser=OFF
    -DFEATURE_sharedmemory=OFF
    -DFEATURE_systemsemaphore=OFF
    -DFEATURE_mimetype=OFF
    -DFEATURE_timezone=OFF
    -DFEATURE_jalalicalendar=OFF
    -DFEATURE_hijricalendar=OFF
    -DFEATURE_islamiccivilcalendar=OFF
    -DFEATURE_transposeproxymodel=OFF
    -DFEATURE_concatenatetablesproxymodel=OFF
    -DFEATURE_filesystemwatcher=OFF
    -DFEATURE_system_zlib=OFF
    -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_png=OFF
)

key=$(printf '%s\n' "${options[@]}" | cat - "$0" "${patches[@]}" | sha256sum | cut -c1-12)
cache=${TALVERN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/talvern}
prefix=$cache/qt-$qt_version-x86_64-w64-mingw32-static-$key

if [ "${1:-}" = --prefix ] || [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

work=$cache/work-$key
rm -rf "$work" "$prefix"
mkdir -p "$work"
cd "$work"

# Debian's source package, from a deb-src entry of our own beside the system's.
sources=/etc/apt/sources.list.d/talvern-qt-source.sources
if ! apt-get source --print-uris qt6-base >/dev/null 2>&1; then
    cat >"$sources" <<'EOF'
# Added by Talvern's tools/build-qt-windows.sh: Qt's source, for Qt for Windows.
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    apt-get update >/dev/null
fi
apt-get source --download-only "qt6-base=$qt_version+dfsg-10" >/dev/null 2>&1 \
    || apt-get source --download-only qt6-base
dpkg-source --no-check -x qt6-base_*.dsc qtbase >/dev/null 2>&1
for p in "${patches[@]}"; do
    patch -d qtbase -p1 --quiet <"$p"
done
grep -q "^Version: $qt_version+" qt6-base_*.dsc || {
    echo "build-qt-windows: expected qtbase $qt_version" >&2
    exit 1
}

started=$(date +%s)
cmake -G Ninja -S qtbase -B build \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir" \
    "${options[@]}" >configure.log 2>&1 || {
    tail -50 configure.log >&2
    exit 1
}
grep -q 'Dynamic OpenGL \.* no' build/config.summary || {
    echo "build-qt-windows: dynamic OpenGL still on" >&2
    exit 1
}
cmake --build build --parallel "$(nproc)" >build.log 2>&1 || {
    tail -80 build.log >&2
    exit 1
}
cmake --install build >install.log 2>&1
echo "Qt for Windows built in $(($(date +%s) - started)) s" | tee "$prefix/BUILD-TIME"
touch "$prefix/.complete"
cd "$cache"
rm -rf "$work"
echo "$prefix"
