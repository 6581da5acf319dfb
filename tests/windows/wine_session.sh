#!/usr/bin/env bash
# One Wine session for a test run: `start LOADER EXE` makes a fresh prefix
# ($WINEPREFIX), starts a wineserver that stays up until `stop`, boots the
# prefix once and checks that LOADER really runs EXE; `stop` ends the session.
#
# Debian starts every wineserver with -p0: it shuts down, with the whole
# booted Windows session, the moment its last program ends, and the next
# program, started by the next test, boots a new one while the old one is
# still going away ("wine client error:0: recvmsg: Connection reset by peer").
# A server kept alive for the whole run is booted once and never races.
set -euo pipefail

: "${WINEPREFIX:?names no Wine prefix}"
log=$WINEPREFIX.log

fail() {
    echo "wine_session: $*" >&2
    [[ -s $log ]] && sed 's/^/  /' "$log" >&2
    exit 1
}

case ${1-} in
start)
    loader=$2 exe=$3
    [[ -x $loader ]] || fail "no Wine loader $loader (for a 32-bit build: apt-get install wine32:i386)"
    wineserver -k >/dev/null 2>&1 || true
    rm -rf "$WINEPREFIX" "$log"
    mkdir -p "$WINEPREFIX"
    # The server and the programs that booting leaves running must not hold
    # CTest's output pipes, or CTest waits for them.
    wineserver -p >"$log" 2>&1 </dev/null || fail "the wineserver did not start"
    "$loader" wineboot.exe --init >>"$log" 2>&1 </dev/null || fail "$loader could not boot the prefix"
    # A loader that cannot run this kind of program may print nothing and
    # end with 0: the usage line proves that font2c.exe ran.
    usage=$("$loader" "$exe" 2>&1 </dev/null || true)
    [[ $usage == usage:*font2c.exe\ \<FONT_FILE\>* ]] ||
        fail "$loader does not run $exe; it said: ${usage:-nothing}"
    echo "Wine session for $exe in $WINEPREFIX"
    ;;
stop)
    wineserver -k || true
    wineserver -w
    ;;
*)
    fail "usage: wine_session.sh start LOADER EXE | stop"
    ;;
esac
