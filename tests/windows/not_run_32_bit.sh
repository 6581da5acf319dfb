#!/usr/bin/env bash
# Stands for the 32-bit Wine suite on a machine whose kernel runs no 32-bit
# programs: says so and ends as skipped (77), or fails once the 32-bit Wine
# loader ($1) does run, since the suite should then be configured.
if "$1" --version >/dev/null 2>&1; then
    echo "$1 runs now: configure again to run the 32-bit Wine suite" >&2
    exit 1
fi
echo "NOT RUN: the 32-bit Wine suite; this kernel runs no 32-bit programs ($1: $("$1" --version 2>&1 | tail -1))"
exit 77
