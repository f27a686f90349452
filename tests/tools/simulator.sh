#!/bin/sh
# The device simulator as the program and a technician meet it: its exit
# codes, and texts that its terminal can show, whatever the locale.
# usage: simulator.sh PATH_TO_dl_kx_pc.exe
set -u
simulator=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" && echo image >update.dat
failed=0
# expect CODE OUTPUT_PATTERN LANG ARGS...
expect() {
    code=$1 pattern=$2 lang=$3
    shift 3
    out=$(env -i PATH=/usr/bin:/bin ${lang:+LANG=$lang} DL_KX_PC_NO_WAIT=1 "$simulator" "$@" 2>&1 </dev/null)
    status=$?
    if [ "$status" != "$code" ] || ! printf '%s' "$out" | grep -q -- "$pattern"; then
        echo "FAIL: $* (LANG=${lang:-unset}): exit code $status, expected $code; output: $out" >&2
        failed=1
    fi
}
expect 0 "Download beendet" "" update.dat 2 7 0
expect 1 "vier Argumente" "" update.dat 2 7
expect 1 "Port ausserhalb 1-4" "" update.dat 5 7 0
expect 1 "Port außerhalb 1-4" C.UTF-8 update.dat 5 7 0
expect 1 "Baud-Code ausserhalb" "" update.dat 2 8 0
expect 1 "Erzwingen ausserhalb" "" update.dat 2 7 4
expect 2 "nicht lesbar" "" missing.dat 2 7 0
[ "$failed" = 0 ] && echo "simulator: ok"
exit $failed
