"""The program's windows as they look from outside: titles, places, sizes, controls.

Places and sizes are in twips (15 to a pixel at scale 1); controls are in
logical pixels of a window's client area, to be multiplied by the scale.
"""

TWIPS_PER_PIXEL = 15

# Where each window's outer frame starts, from the screen's top left corner,
# and its client area's size.
WINDOWS = {
    "main": dict(title="^Kadrelo-", place=(3015, 2175), client=(5100, None)),
    "training": dict(title="^トレーニング$", place=(3390, 5370), client=(4695, 1545)),
    "instructions": dict(title="^操作方法$", place=(2940, 5625), client=(5535, 3015)),
}

# The main window's whole title, as the title bar must show it.
MAIN_TITLE = "Kadrelo-ぴったし3秒当てましょう-"

# The results list on the main window, in twips from its layout area's top
# left corner; the layout area is the bottom of the client, under the menu bar.
LIST1 = (2280, 1320, 2055, 600)
MAIN_LAYOUT_HEIGHT = 2670

# The notices' titles: the About box, and the training round's judgements.
ABOUT_TITLE = "^バージョン情報$"
JUDGEMENT_TITLES = "^(おめでとうございます|ざんねんでした)$"

# The notices' one button, and the instructions window's Close button.
NOTICE_OK, INSTRUCTIONS_CLOSE = "OK", "閉じる"

# The first menu of the main window's menu bar.
MENU_BAR = (10, 10)
# From the first menu: Right to the help menu, which opens with its first
# item chosen; the instructions are that item, the About box the next.
KEYS_TO_INSTRUCTIONS = ("Right", "Return")
KEYS_TO_ABOUT = ("Right", "Down", "Return")
# The first menu's fifth item.
KEYS_TO_TRAINING = ("Down", "Down", "Down", "Down", "Down", "Return")
# The main window's Training button, reckoned from the bottom of the client
# area, where the layout's area ends whatever height the menu bar has.
TRAINING_BUTTON_X, TRAINING_BUTTON_FROM_BOTTOM = 76, 37
# The training window's buttons.
START, STOP, RESET, END_TRAINING = (68, 14), (68, 52), (68, 84), (204, 88)


def twips_to_pixels(twips, scale):
    return twips / TWIPS_PER_PIXEL * scale
