# The Debian packages that each task needs, in one place: sourced by ./dev
# (the Quick start), .ci/run and bench/run. Nothing else names a package.

# Building font2c alone.
TOOL_PACKAGES=(cmake ninja-build g++)
# Building font8 beside it.
FONT8_PACKAGES=(libfreetype-dev libpng-dev zlib1g-dev)
# Building and running every test: font2c's suite compiles the files it
# writes with the system C compiler; font8's is tested on Debian's misaki
# and console fonts, and on PCF fonts that bdftopcf makes.
TEST_PACKAGES=("${TOOL_PACKAGES[@]}" "${FONT8_PACKAGES[@]}" gcc libc6-dev libgtest-dev
               fonts-misaki fonts-dejavu-core console-setup-linux xfonts-utils)
# The rest of CI: static analysis, sanitizers and fuzzer (clang), the Windows
# builds and Wine, the man page and the Debian package.
CI_PACKAGES=(clang libclang-rt-14-dev clang-tidy clang-format cppcheck
             g++-mingw-w64-i686 g++-mingw-w64-x86-64 wine wine64 wine32:i386
             unzip man-db dpkg-dev file)
# bench/run and bench/font8.
BENCH_PACKAGES=("${TOOL_PACKAGES[@]}" "${FONT8_PACKAGES[@]}" libbenchmark-dev hyperfine xxd time fonts-misaki)

# Installs those of the given packages that the machine lacks, with sudo when
# not run as root. A name like wine32:i386 first enables its architecture.
ensure_packages() {
    local missing=() package sudo=()
    for package in "$@"; do
        [[ $(dpkg-query -W -f='${Status}' "$package" 2>/dev/null) == "install ok installed" ]] || missing+=("$package")
    done
    ((${#missing[@]})) || return 0
    ((EUID == 0)) || sudo=(sudo)
    for package in "${missing[@]}"; do
        if [[ $package == *:* ]] && ! dpkg --print-foreign-architectures | grep -x "${package#*:}" >/dev/null; then
            "${sudo[@]}" dpkg --add-architecture "${package#*:}"
        fi
    done
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}
