"""What a screenshot shows: the results list's borders and the contrast of text.

The functions read a PNG through ImageMagick and return what they found; the
caller judges it.
"""

import subprocess

from program import LIST1, MAIN_LAYOUT_HEIGHT, TWIPS_PER_PIXEL

TIMEOUT = 10


def pixels(path, colourspace, crop=None):
    """The picture's pixels, one byte a channel, row by row."""
    geometry = ["-crop", "{2}x{3}+{0}+{1}".format(*crop), "+repage"] if crop else []
    space = ["-colorspace", "Gray"] if colourspace == "gray" else []
    return subprocess.run(["convert", str(path), *geometry, *space, "-depth", "8",
                           f"{colourspace}:-"], capture_output=True, timeout=TIMEOUT,
                          check=True).stdout


def missing_list_borders(path, screen_width, client, scale):
    """The edges of the results list that show no line of their own.

    Along part of each edge, within a few pixels of where the layout puts it,
    some line of pixels must differ nearly all along from both the list's
    inside and the window around it: the border. Where a fractional scale
    loses a border, or a neighbour paints over it, inside meets outside
    directly, or a few stray glyph pixels are all there is.
    """
    gray = pixels(path, "gray")
    px = scale / TWIPS_PER_PIXEL
    left = client[0] + LIST1[0] * px
    top = client[1] + client[3] - (MAIN_LAYOUT_HEIGHT - LIST1[1]) * px
    right, bottom = left + LIST1[2] * px, top + LIST1[3] * px

    # A line of pixels: a row across the list's left part (clear of the
    # Clear-list button under the list), or a column down its middle.
    def row(y):
        return [gray[y * screen_width + x] for x in range(round(left + 4 * scale),
                                                          round(left + 36 * scale))]

    def column(x):
        return [gray[y * screen_width + x] for y in range(round(top + 12 * scale),
                                                          round(bottom - 12 * scale))]

    def median(values):
        return sorted(values)[len(values) // 2]

    band, gap, contrast = 2, round(5 * scale), 12
    edges = {"top": (row, round(top), 1), "bottom": (row, round(bottom) - 1, -1),
             "left": (column, round(left), 1), "right": (column, round(right) - 1, -1)}
    missing = []
    for edge, (line, at, inward) in edges.items():
        inside, outside = median(line(at + inward * gap)), median(line(at - inward * gap))

        def border(values, inside=inside, outside=outside):
            apart = [v for v in values
                     if abs(v - inside) >= contrast and abs(v - outside) >= contrast]
            return len(apart) >= 0.8 * len(values)

        if not any(border(line(at + d)) for d in range(-band, band + 1)):
            missing.append(edge)
    return missing


def luminance(colour):
    def linear(channel):
        c = channel / 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4

    r, g, b = (linear(c) for c in colour)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def text_contrast(path, client):
    """(ratio, text colour, background colour) of the text in the rectangle CLIENT.

    The background is the commonest colour; the text's is the commonest of the
    colours far from it, the glyphs' solid cores. None when there is no text.
    """
    rgb = pixels(path, "rgb", crop=client)
    counts = {}
    for i in range(0, len(rgb) - 2, 3):
        colour = rgb[i:i + 3]
        counts[colour] = counts.get(colour, 0) + 1
    background = max(counts, key=counts.get)
    inks = {c: n for c, n in counts.items()
            if sum(abs(a - b) for a, b in zip(c, background)) > 150}
    if not inks:
        return None
    ink = max(inks, key=inks.get)
    lighter, darker = sorted((luminance(ink), luminance(background)), reverse=True)
    return (lighter + 0.05) / (darker + 0.05), ink, background
