# What the end-to-end scripts share: counted checks, and waiting for a window.
# shellcheck shell=bash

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
# second, which is on its way out); waits up to 30 s (a program starting
# under Wine for the first time takes its time).
window() {
    local id
    for _ in $(seq 300); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | grep -v "^${2:-none}\$" | tail -n 1)
        [ -n "$id" ] && echo "$id" && return 0
        sleep 0.1
    done
    return 1
}
