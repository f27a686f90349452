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
# platform plugin, Test.
options=(
    -DBUILD_SHARED_LIBS=OFF
    -DCMAKE_BUILD_TYPE=Release
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DFEATURE_static_runtime=ON
    -DFEATURE_sql=OFF
    -DFEATURE_network=OFF
    -DFEATURE_dbus=OFF
    -DINPUT_opengl=no
    -DFEATURE_opengl=OFF
    -DFEATURE_vulkan=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_xml=OFF
    # Debian's source leaves out src/3rdparty/wintab, which tablet support needs.
    -DFEATURE_tabletevent=OFF
    # The host rcc is told --no-zstd; the program's resources are plain.
    -DFEATURE_zstd=OFF
    # The program's pictures are BMP and its icon comes from the resource file.
    -DFEATURE_jpeg=OFF
    -DFEATURE_gif=OFF
    # Windows draws text with DirectWrite/GDI; FreeType is only an alternative.
    -DFEATURE_freetype=OFF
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
