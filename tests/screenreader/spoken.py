#!/usr/bin/env python3
"""Prints what Orca spoke, one utterance a line, from its debug log.

    spoken.py LOG [OFFSET]

Starts reading at byte OFFSET of LOG (0 if not given). Orca writes every
utterance as "TIME - SPEECH OUTPUT: 'TEXT'{VOICE}", and continues an utterance
of several lines on lines indented by 18 spaces; the lines of one utterance are
printed joined by " / ". The log may come through a terminal, so carriage
returns are dropped.
"""

import re
import sys

START = re.compile(r"^\S+ - SPEECH OUTPUT: '(.*)$")
# The voice that follows the text: {'established': False}, or a space and it.
END = re.compile(r"' ?\{.*$")
CONTINUATION = " " * 18


def utterances(lines):
    current = None
    for line in lines:
        line = line.rstrip("\r\n").replace("\r", "")
        if current is None:
            match = START.match(line)
            if not match:
                continue
            current, rest = [], match.group(1)
        elif line.startswith(CONTINUATION):
            rest = line[len(CONTINUATION) :]
        else:  # the log went on without closing the utterance
            yield " / ".join(current)
            current = None
            continue
        end = END.search(rest)
        if end:
            current.append(rest[: end.start()])
            yield " / ".join(current)
            current = None
        else:
            current.append(rest)
    if current is not None:
        yield " / ".join(current)


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__.strip())
    offset = int(sys.argv[2]) if len(sys.argv) == 3 else 0
    with open(sys.argv[1], "rb") as log:
        log.seek(offset)
        text = log.read().decode("utf-8", errors="replace")
    for utterance in utterances(text.splitlines(keepends=True)):
        print(utterance)


if __name__ == "__main__":
    main()
