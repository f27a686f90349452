#!/bin/sh
# Stands in for a terminal emulator, in one of the ways that Debian's
# terminals behave when they are started as x-terminal-emulator (which real
# terminal behaves how, and what the program does about it:
# platform/process/Terminals_posix.h):
#
#     stand_in_terminal.sh <kind> <log> [-T title] -e <command> [<word>...]
#
# Each appends its kind to <log> when it runs the command, and the command's
# name to <log>.names. Kinds:
#   faithful      runs the words after -e as they are
#   reparsing     joins the words after -e and parses them again as a shell
#   refuses-T     fails on -T; else faithful
#   ignores-e     opens a "shell" and never runs the command, until closed
#   returns       hands the window to a server that never shows up, exits 0
#   fails         exits 1 at once
#   late          exits 0 at once, runs the command 3 s later (unlogged)
#   kills-helper  runs the command, then closes the window 1 s later,
#                 killing the process in it outright
#   stays-open    runs the command, and keeps its window open after it until
#                 <log>.close appears; then leaves <log>.closed
kind=$1 log=$2
shift 2
for word; do
    [ "$word" = -T ] && [ "$kind" = refuses-T ] && exit 1
done
while [ $# -gt 0 ] && [ "$1" != -e ]; do shift; done
[ "$1" = -e ] && shift
basename "$1" >>"$log.names"
case $kind in
faithful | refuses-T) echo "$kind" >>"$log"; exec "$@" ;;
reparsing) echo "$kind" >>"$log"; exec sh -c "$*" ;;
ignores-e) exec sleep 60 ;;
returns) exit 0 ;;
fails) exit 1 ;;
late) (sleep 3; exec "$@") >/dev/null 2>&1 & exit 0 ;;
stays-open)
    echo "$kind" >>"$log"
    "$@"
    while [ ! -e "$log.close" ]; do sleep 0.1; done
    : >"$log.closed"
    exit 0 ;;
kills-helper)
    echo "$kind" >>"$log"
    "$@" &
    sleep 1
    kill -9 $!
    exit 0 ;;
esac
exit 2
