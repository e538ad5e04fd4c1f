#!/usr/bin/python3
"""Takes a screenshot of a KWin Wayland workspace through org.kde.KWin.ScreenShot2.

    kwin_screenshot.py OUT.png

KWin writes the pixels into a pipe and says their size and stride;
ImageMagick makes the PNG. Debian's python3-gi lives with the system's
interpreter, hence the interpreter named above, which is also the program
KWin lets take screenshots.
"""

import os
import subprocess
import sys

from gi.repository import Gio, GLib


def main():
    reader, writer = os.pipe()
    descriptors = Gio.UnixFDList.new()
    handle = descriptors.append(writer)
    os.close(writer)
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    answer, _ = bus.call_with_unix_fd_list_sync(
        "org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2",
        "CaptureWorkspace", GLib.Variant("(a{sv}h)", ({}, handle)),
        GLib.VariantType("(a{sv})"), Gio.DBusCallFlags.NONE, 10000, descriptors, None)
    info = answer.unpack()[0]
    width, height, stride = info["width"], info["height"], info["stride"]
    # The descriptor list holds a copy of the pipe's write end: read what KWin
    # said it writes, not to the end.
    data = bytearray()
    with os.fdopen(reader, "rb") as pipe:
        while len(data) < stride * height:
            chunk = pipe.read(stride * height - len(data))
            if not chunk:
                break
            data += chunk
    rows = b"".join(data[y * stride:y * stride + width * 4] for y in range(height))
    # 32-bit premultiplied ARGB, which is BGRA in memory on little-endian machines.
    subprocess.run(["convert", "-size", f"{width}x{height}", "-depth", "8", "bgra:-",
                    sys.argv[1]], input=rows, check=True, timeout=30)


if __name__ == "__main__":
    main()
