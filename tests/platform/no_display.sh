#!/usr/bin/env bash
# Usage: no_display.sh <program>. Passes when the program exits with 1 and one line on stderr.
set -u
err=$(mktemp)
"$1" 2>"$err"
status=$?
lines=$(wc -l <"$err")
cat "$err"
rm -f "$err"
[[ $status -eq 1 && $lines -eq 1 ]]
