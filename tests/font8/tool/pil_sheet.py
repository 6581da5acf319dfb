"""What a user of Python's imaging library (PIL) does to a font8 sheet, for
sheet_resave_test.cpp and make_sheet_seeds.sh. PIL keeps none of a PNG's text
chunks when it saves, unless it is handed them.

    pil_sheet.py copy IN OUT              opened and saved
    pil_sheet.py paint IN OUT X Y SIZE LEVEL
                                          the SIZE x SIZE pixels at (X, Y) set to LEVEL
    pil_sheet.py bilevel IN OUT           1-bit: lighter than half is paper, the rest ink
    pil_sheet.py itxt IN OUT              font8's text carried over as iTXt
    pil_sheet.py itxt-compressed IN OUT   ... as compressed iTXt
    pil_sheet.py ztxt IN OUT              ... as zTXt
"""
import sys

from PIL import Image
from PIL.PngImagePlugin import PngInfo


def paint(image, x, y, size, level):
    for py in range(y, y + size):
        for px in range(x, x + size):
            image.putpixel((px, py), level)
    return image


def with_font8_text(image, add):
    info = PngInfo()
    add(info, image.text["font8"])
    return info


def main(command, source, target, *numbers):
    image = Image.open(source)
    if command == "copy":
        image.save(target)
    elif command == "paint":
        paint(image, *map(int, numbers)).save(target)
    elif command == "bilevel":
        image.point(lambda level: 255 if level >= 128 else 0).convert("1", dither=Image.Dither.NONE).save(target)
    elif command == "itxt":
        image.save(target, pnginfo=with_font8_text(image, lambda info, text: info.add_itxt("font8", text)))
    elif command == "itxt-compressed":
        image.save(target, pnginfo=with_font8_text(image, lambda info, text: info.add_itxt("font8", text, zip=True)))
    elif command == "ztxt":
        image.save(target, pnginfo=with_font8_text(image, lambda info, text: info.add_text("font8", text, zip=True)))
    else:
        sys.exit(f"pil_sheet.py: no command {command}")


if __name__ == "__main__":
    main(*sys.argv[1:])
