#!/usr/bin/env bash
# Seeds of font8's fuzzer for the sheet reader: small sheets that font8 draws,
# saved again as users' programs save them, by Debian's ImageMagick (its text
# chunks after the image data; 1 bit a pixel, with its chunks and without)
# and Debian's Python imaging library (the font8 text as zTXt and as iTXt).
# Each seed is the byte 3, which font8_fuzz.cpp hands to the sheet reader,
# the byte that gives the scale and columns it tries without the chunk, then
# the PNG; it is named by its SHA-1, as libFuzzer names what it adds.
#
#   tests/font8/fuzz/make_sheet_seeds.sh build/default/font8/font8
#
# Run again after the sheet's format changes; the names it prints are the
# seeds it wrote into corpus/.
set -euo pipefail
font8=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
corpus=$here/corpus
pil_sheet=$here/../tool/pil_sheet.py
# font8_fuzz.cpp -max_len: a longer seed is cut there.
max_len=4096

# Debian's python3, whose PIL is the python3-pil package: another python3
# (pyenv's, a virtualenv's) may come first on the PATH.
python=
for candidate in $(type -ap python3); do
    if "$candidate" -c "import sys, PIL; sys.exit(not PIL.__file__.startswith('/usr/lib/python3/dist-packages/'))" 2>/dev/null; then
        python=$candidate
        break
    fi
done
[[ -n $python ]] || { echo "make_sheet_seeds.sh: no python3 imports Debian's PIL (python3-pil)" >&2; exit 1; }
# Debian's ImageMagick, by the name that only its package installs. The dates
# and times it adds are left out, so that the same sheet makes the same seed.
imagemagick=(convert-im6.q16)
keep_still=(-define "png:exclude-chunks=date,tIME")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# 5 characters and 3 bytes of a sixth, in 4 columns at scale 1: the
# parameter byte 12 (scale 1 + 0, columns 1 + 3) guesses that geometry.
"$python" -c "import sys; sys.stdout.buffer.write(bytes((i * 37 + 11) & 255 for i in range(43)))" >font.fnt
"$font8" sheet font.fnt -o sheet.png --scale 1 --columns 4
# 3 of its characters from code 1: a part, whose row ends in an empty place.
"$font8" sheet font.fnt -o part.png --scale 1 --columns 4 --from 1 --count 3
parameter=12

"${imagemagick[@]}" sheet.png "${keep_still[@]}" imagemagick-copy.png
"${imagemagick[@]}" sheet.png "${keep_still[@]}" -threshold 50% -type bilevel imagemagick-bilevel.png
"${imagemagick[@]}" part.png "${keep_still[@]}" -threshold 50% -type bilevel imagemagick-bilevel-part.png
"${imagemagick[@]}" sheet.png -threshold 50% -type bilevel -strip imagemagick-bilevel-stripped.png
"$python" "$pil_sheet" ztxt sheet.png pil-ztxt.png
"$python" "$pil_sheet" itxt sheet.png pil-itxt.png
"$python" "$pil_sheet" itxt-compressed sheet.png pil-itxt-compressed.png

for png in imagemagick-*.png pil-*.png; do
    { printf '\003'; printf '%b' "\\0$(printf '%o' "$parameter")"; cat "$png"; } >seed
    size=$(stat -c %s seed)
    ((size <= max_len)) || { echo "make_sheet_seeds.sh: $png makes a seed of $size bytes, over $max_len" >&2; exit 1; }
    name=$(sha1sum seed | cut -d' ' -f1)
    cp seed "$corpus/$name"
    echo "$name $size $png"
done
