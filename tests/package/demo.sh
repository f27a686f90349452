#!/bin/sh
# The demo as a package user meets it: install into a scratch prefix, start
# the demo launcher, and check that the program started in a folder of the
# user's own with the sample images and the simulator; a second start keeps
# what the user changed there.
# usage: demo.sh BUILD_DIR
set -eu
build=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
export HOME="$scratch/home" TALVERN_REGISTRY="$scratch/home/registry.reg"
export QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME"
cd /

# The program comes up (it writes its settings) and then waits for the user
# at its first notice: it must still be running when it is ended here.
start_demo() {
    rm -f "$TALVERN_REGISTRY"
    "$scratch/prefix/bin/talvern-download-demo" >/dev/null 2>&1 &
    pid=$!
    waited=0
    until [ -s "$TALVERN_REGISTRY" ] || [ $waited -ge 300 ]; do
        kill -0 $pid 2>/dev/null || break
        sleep 0.1
        waited=$((waited + 1))
    done
    [ -s "$TALVERN_REGISTRY" ] || fail "the program did not come up (no settings written)"
    kill -0 $pid 2>/dev/null || fail "the program ended by itself"
    [ "$(readlink "/proc/$pid/cwd")" = "$HOME/Talvern-Demo" ] ||
        fail "the program runs in $(readlink "/proc/$pid/cwd"), not in the demo folder"
    kill $pid
    wait $pid 2>/dev/null || true
}

start_demo
demo="$HOME/Talvern-Demo"
for name in LKM7400V_App_2_14.dat LKM7400V_Full_2_14.dat LKM7400V_Loader_1_03.dat; do
    [ -f "$demo/$name" ] || fail "$name missing in the demo folder"
done
[ -x "$demo/dl_kx_pc.exe" ] || fail "the simulator is missing or not executable"

echo changed >"$demo/LKM7400V_App_2_14.dat"
start_demo
[ "$(cat "$demo/LKM7400V_App_2_14.dat")" = changed ] || fail "a second start overwrote the user's file"
echo "demo: ok"
