#!/usr/bin/env python3
"""A window title's width as the window manager lays it out, with Pango.

    titles.py TITLE [FONT]    prints the width in pixels

Run as a command, so that the width is measured with the fonts of the
session it runs in (its FONTCONFIG_FILE), not with the caller's.
"""

import ctypes
import sys
from pathlib import Path

# The window manager's title font (openbox's default) and how much of a title
# bar the window's icon and its three buttons take, in title-bar heights.
TITLE_FONT = "sans bold 8"
TITLE_BAR_ELEMENTS = 4


def measure(title, font=TITLE_FONT):
    cairo = ctypes.CDLL("libcairo.so.2")
    pango = ctypes.CDLL("libpango-1.0.so.0")
    pangocairo = ctypes.CDLL("libpangocairo-1.0.so.0")
    pointer, integer = ctypes.c_void_p, ctypes.c_int
    for function, arguments in ((cairo.cairo_image_surface_create, [integer, integer, integer]),
                                (cairo.cairo_create, [pointer]),
                                (pangocairo.pango_cairo_create_layout, [pointer]),
                                (pango.pango_font_description_from_string, [ctypes.c_char_p])):
        function.restype, function.argtypes = pointer, arguments
    pango.pango_layout_set_font_description.argtypes = [pointer, pointer]
    pango.pango_layout_set_text.argtypes = [pointer, ctypes.c_char_p, integer]
    pango.pango_layout_get_pixel_size.argtypes = [pointer, ctypes.POINTER(integer),
                                                  ctypes.POINTER(integer)]
    layout = pangocairo.pango_cairo_create_layout(
        cairo.cairo_create(cairo.cairo_image_surface_create(0, 1, 1)))
    pango.pango_layout_set_font_description(
        layout, pango.pango_font_description_from_string(font.encode()))
    pango.pango_layout_set_text(layout, title.encode(), -1)
    width, height = integer(), integer()
    pango.pango_layout_get_pixel_size(layout, ctypes.byref(width), ctypes.byref(height))
    return width.value


def width_in(session, title, font=TITLE_FONT):
    """The title's width, measured in the session with its fonts."""
    return int(session.run([sys.executable, str(Path(__file__).resolve()), title, font],
                           check=True).strip())


def needed_frame_width(session, title, bar_height, font=TITLE_FONT, elements=TITLE_BAR_ELEMENTS):
    """How wide a frame must be to show the whole title beside the bar's ELEMENTS
    (icon and buttons, each about as wide as the bar is high)."""
    return width_in(session, title, font) + elements * bar_height


if __name__ == "__main__":
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__.strip())
    print(measure(*sys.argv[1:]))
