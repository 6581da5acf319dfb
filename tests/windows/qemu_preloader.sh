#!/usr/bin/env bash
# For a machine whose kernel runs no 32-bit programs and which gives no
# private user namespace to register qemu-i386 in (a chroot): makes
# /usr/lib/wine/wine-preloader a script that runs its arguments under
# qemu-i386. Wine executes its preloader, where there is one, to start each
# process, so every 32-bit Wine process then runs under qemu (Debian's Wine
# has no preloader of its own). Anywhere else it changes nothing. As root.
set -euo pipefail

wine=/usr/lib/wine/wine
preloader=/usr/lib/wine/wine-preloader
fail() {
    echo "qemu_preloader: $*" >&2
    exit 1
}

qemu=$(command -v qemu-i386) || fail "no qemu-i386"
# (bash -c: a shell says "Exec format error" where this kernel runs no such program.)
bash -c 'exec "$0" --version' "$wine" >/dev/null 2>&1 && exit 0
bash "$(dirname "$0")/qemu_binfmt.sh" "$qemu" "$wine" --version >/dev/null 2>&1 && exit 0
[[ ! -e $preloader ]] || grep -q qemu-i386 "$preloader" || fail "$preloader is not one of these; left alone"
printf '#!/bin/sh\n# Runs Wine'\''s 32-bit processes under qemu-i386 (qemu_preloader.sh).\nexec %s "$@"\n' \
    "$qemu" >"$preloader"
chmod 755 "$preloader"
echo "$preloader: runs Wine's 32-bit processes under $qemu"
