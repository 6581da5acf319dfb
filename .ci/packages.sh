# The Debian packages that each task needs, in one place: sourced by ./dev
# (the Quick start), .ci/run and the bench/ scripts. Nothing else names a package.

# Building font2c alone.
TOOL_PACKAGES=(cmake ninja-build g++)
# Building font8 beside it.
FONT8_PACKAGES=(libfreetype-dev libpng-dev zlib1g-dev)
# Building and running every test: font2c's suite compiles the files it
# writes with the system C compiler; font8's is tested on Debian's misaki
# and console fonts, on PCF fonts that bdftopcf makes, and on sheets saved
# again by ImageMagick and by Python's imaging library.
TEST_PACKAGES=("${TOOL_PACKAGES[@]}" "${FONT8_PACKAGES[@]}" gcc libc6-dev libgtest-dev
               fonts-misaki fonts-dejavu-core console-setup-linux xfonts-utils
               imagemagick python3-pil)
# The Windows builds: mingw-w64, the static zlib Debian builds for it, and
# dpkg-dev, with which apt-get source unpacks Debian's FreeType and libpng
# for font8.exe, and FreeType for the fuzz build (ensure_source_packages
# gives apt their sources).
WINDOWS_PACKAGES=(g++-mingw-w64-i686 g++-mingw-w64-x86-64 libz-mingw-w64-dev dpkg-dev)
# The rest of CI: static analysis, sanitizers and fuzzer (clang), the Windows
# builds and Wine, the man page and the Debian package. Where the kernel runs
# no 32-bit programs, qemu-i386 runs the 32-bit Wine: version 10, from
# bookworm-backports (Debian 12's own 7.2 takes a minute of CPU per program).
# The example firmware is built for an ARM Cortex-M too (.ci/firmware).
CI_PACKAGES=(clang libclang-rt-14-dev clang-tidy clang-format cppcheck
             "${WINDOWS_PACKAGES[@]}" wine wine64 wine32:i386
             qemu-user/bookworm-backports unzip man-db file
             gcc-arm-none-eabi libnewlib-arm-none-eabi)
# The web page (the web preset) and its tests: Debian's emscripten, with
# which the page's zlib, libpng, FreeType and minizip are built from their
# source packages (dpkg-dev unpacks them); node, with npm (ensure_npm), which
# installs the browser test's driver (tests/web/package-lock.json); Debian's
# chromium, which it drives; unzip, which opens the page's zip of font
# source files; and DejaVu Sans Mono, the font the browser test and
# bench/web build.
WEB_PACKAGES=(emscripten nodejs chromium dpkg-dev unzip fonts-dejavu-core)
# bench/font2c, bench/font8 and bench/sheets.
BENCH_PACKAGES=("${TOOL_PACKAGES[@]}" "${FONT8_PACKAGES[@]}" libbenchmark-dev hyperfine xxd time fonts-misaki)

# Installs those of the given packages that the machine lacks, with sudo when
# not run as root. A name like wine32:i386 first enables its architecture; one
# like qemu-user/bookworm-backports counts only as a backport (~bpo), and
# first gives apt that suite, for that package alone, if it has none.
ensure_packages() {
    local missing=() package sudo=()
    for package in "$@"; do
        is_installed "$package" || missing+=("$package")
    done
    ((${#missing[@]})) || return 0
    ((EUID == 0)) || sudo=(sudo)
    for package in "${missing[@]}"; do
        if [[ $package == *:* ]] && ! dpkg --print-foreign-architectures | grep -x "${package#*:}" >/dev/null; then
            "${sudo[@]}" dpkg --add-architecture "${package#*:}"
        fi
        if [[ $package == */* ]]; then
            add_apt_suite_for "${package%/*}" "${package#*/}"
        fi
    done
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

is_installed() {
    local status
    status=$(dpkg-query -W -f='${Status} ${Version}' "${1%/*}" 2>/dev/null) || return 1
    [[ $status == "install ok installed "* ]] || return 1
    [[ $1 != */*-backports || $status == *~bpo* ]]
}

# Lets apt install `package` from `suite` of the machine's Debian mirror, and
# nothing else from it (pinned), unless apt already knows that suite.
add_apt_suite_for() {
    local package=$1 suite=$2 mirror
    grep -Eqs "^[^#]*\b$suite\b" /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources && return 0
    mirror=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -1)
    [[ -n $mirror ]] || mirror=http://deb.debian.org/debian
    echo "Adding $suite to apt, for $package alone"
    printf 'Types: deb\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: %s\n' \
        "$mirror" "$suite" /usr/share/keyrings/debian-archive-keyring.gpg |
        "${sudo[@]}" tee "/etc/apt/sources.list.d/$suite.sources" >/dev/null
    printf 'Package: %s\nPin: release n=%s\nPin-Priority: 500\n\nPackage: *\nPin: release n=%s\nPin-Priority: -1\n' \
        "$package" "$suite" "$suite" | "${sudo[@]}" tee "/etc/apt/preferences.d/$suite" >/dev/null
}

# Gives apt the source packages (deb-src) of the machine's Debian mirror,
# unless it has some already, so that the Windows builds can fetch FreeType
# and libpng with apt-get source, and the fuzz build FreeType: a copy of the
# mirror's entries as deb-src.
# npm, unless the machine's node brings its own: a node from another
# source than Debian's may, and then conflicts with Debian's npm package.
ensure_npm() {
    command -v npm >/dev/null || ensure_packages npm
}

ensure_source_packages() {
    local sudo=() entries
    apt-get indextargets 'Created-By: Sources' | grep . >/dev/null && return 0
    ((EUID == 0)) || sudo=(sudo)
    if ! grep -Eqs '^(deb-src[[:space:]]|Types:.*\bdeb-src\b)' /etc/apt/sources.list \
        /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; then
        if [[ -s /etc/apt/sources.list.d/debian.sources ]]; then
            entries=$(sed 's/^Types: *deb *$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources)
            echo "Adding deb-src entries to apt: /etc/apt/sources.list.d/debian-src.sources"
            "${sudo[@]}" tee /etc/apt/sources.list.d/debian-src.sources <<<"$entries" >/dev/null
        else
            entries=$(sed -n 's/^deb[[:space:]]/deb-src /p' /etc/apt/sources.list 2>/dev/null)
            [[ -n $entries ]] || entries="deb-src http://deb.debian.org/debian bookworm main"
            echo "Adding deb-src entries to apt: /etc/apt/sources.list.d/debian-src.list"
            "${sudo[@]}" tee /etc/apt/sources.list.d/debian-src.list <<<"$entries" >/dev/null
        fi
    fi
    "${sudo[@]}" apt-get update
}
