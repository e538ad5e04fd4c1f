#!/usr/bin/env python3
"""Turns the game's 32 x 32 pixel-art icon (an XPM of few colours) into the
page's PNG icons, each pixel a square block, so that it stays crisp.

    icons.py SOURCE.xpm OUTPUT_DIR SIZE...   makes OUTPUT_DIR/kadrelo-SIZE.png
"""
import pathlib
import re
import struct
import sys
import zlib


def read_xpm(path):
    strings = re.findall(r'"((?:[^"\\]|\\.)*)"', pathlib.Path(path).read_text())
    width, height, count, per_pixel = (int(value) for value in strings[0].split()[:4])
    colours = {}
    for line in strings[1 : 1 + count]:
        key, rest = line[:per_pixel], line[per_pixel:].split()
        value = rest[rest.index("c") + 1]
        if not value.startswith("#") or len(value) != 7:
            sys.exit(f"{path}: colour {value!r} is not #rrggbb")
        colours[key] = bytes.fromhex(value[1:])
    rows = []
    for line in strings[1 + count : 1 + count + height]:
        rows.append([colours[line[i : i + per_pixel]] for i in range(0, width * per_pixel, per_pixel)])
    return rows


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def write_png(rows, size, path):
    scale = size // len(rows)
    raw = bytearray()
    for row in rows:
        line = b"\0" + b"".join(pixel * scale for pixel in row)
        raw += line * scale
    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    pathlib.Path(path).write_bytes(png)


def main():
    source, output_dir, *sizes = sys.argv[1:]
    rows = read_xpm(source)
    pathlib.Path(output_dir).mkdir(parents=True, exist_ok=True)
    for size in (int(value) for value in sizes):
        if size % len(rows):
            sys.exit(f"{size} is not a whole multiple of {len(rows)}")
        write_png(rows, size, f"{output_dir}/kadrelo-{size}.png")


if __name__ == "__main__":
    main()
