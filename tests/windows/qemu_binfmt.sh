#!/usr/bin/env bash
# Runs a 32-bit x86 program on a kernel that runs none itself, with every
# 32-bit program it starts in turn: `qemu_binfmt.sh QEMU PROGRAM [ARG...]`.
#
# Wine starts each Windows process by executing its 32-bit loader anew, so
# qemu must catch every exec, not only the first. A private user and mount
# namespace mounts its own binfmt_misc (Linux 6.7 and later) and registers
# QEMU there for 32-bit x86 ELF files; nothing changes outside it. The F flag
# opens QEMU at once, so it serves wherever the program goes. PROGRAM then
# runs as the caller's user, whom Wine checks against the prefix's owner.
set -euo pipefail

usage() {
    echo "usage: qemu_binfmt.sh QEMU PROGRAM [ARG...]" >&2
    exit 2
}

# ELF, 32-bit, little-endian, any ABI; an executable or a shared object
# (the mask's 0xfe); for Intel 80386.
elf_i386_magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
elf_i386_mask='\xff\xff\xff\xff\xff\xff\xff\x00\x00\x00\x00\x00\x00\x00\x00\x00\xfe\xff\xff\xff'

# In the new namespace, as its root.
register_and_run() {
    local user=$1 group=$2 qemu=$3 binfmt=/proc/sys/fs/binfmt_misc
    shift 3
    mount -t binfmt_misc binfmt_misc "$binfmt"
    # A fresh instance holds no entry yet: this one is not the machine's.
    [[ $(ls "$binfmt") == $'register\nstatus' ]] || {
        echo "qemu_binfmt: $binfmt is not a fresh instance" >&2
        exit 1
    }
    printf ':i386:M::%s:%s:%s:F' "$elf_i386_magic" "$elf_i386_mask" "$qemu" >"$binfmt/register"
    exec unshare --map-user="$user" --map-group="$group" -- "$@"
}

case ${1-} in
--in-namespace)
    shift
    (($# >= 4)) || usage
    register_and_run "$@"
    ;;
*)
    (($# >= 2)) || usage
    [[ -x $1 ]] || {
        echo "qemu_binfmt: no qemu at $1" >&2
        exit 1
    }
    exec unshare --map-root-user --mount -- bash "$0" --in-namespace "$(id -u)" "$(id -g)" "$@"
    ;;
esac
