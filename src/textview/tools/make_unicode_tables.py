#!/usr/bin/env python3
"""Writes src/textview/UnicodeTables.cpp from Python's unicodedata: the code point ranges of
wide characters, zero-width marks and word characters, and the simple lowercase pairs that
case-insensitive search folds. Run it again when moving to a newer Unicode version."""

import os
import sys
import unicodedata

MAX = 0x110000


def ranges(pred):
    out = []
    start = None
    for cp in range(0x80, MAX):
        if pred(cp):
            if start is None:
                start = cp
        elif start is not None:
            out.append((start, cp - 1))
            start = None
    if start is not None:
        out.append((start, MAX - 1))
    return out


def is_zero_width(cp):
    ch = chr(cp)
    cat = unicodedata.category(ch)
    # Combining marks and the joiners that never take a cell of their own.
    return cat in ("Mn", "Me") or cp in (0x200B, 0x200C, 0x200D, 0x2060, 0xFEFF)


def is_wide(cp):
    ch = chr(cp)
    if unicodedata.category(ch) == "Cn" and not (
        0x3400 <= cp <= 0x4DBF or 0x4E00 <= cp <= 0x9FFF or 0x20000 <= cp <= 0x3FFFD
    ):
        return False
    return unicodedata.east_asian_width(ch) in ("W", "F") and not is_zero_width(cp)


def is_word(cp):
    cat = unicodedata.category(chr(cp))
    return cat[0] == "L" or cat == "Nd" or cat in ("Mn", "Mc", "Pc")


def fold_pairs():
    pairs = []
    for cp in range(0x80, MAX):
        ch = chr(cp)
        low = ch.lower()
        if len(low) == 1 and low != ch:
            pairs.append((cp, ord(low)))
    return pairs


def emit(kind, name, pairs):
    lines = [f"const {kind} {name}[] = {{"]
    row = "   "
    for a, b in pairs:
        item = f" {{0x{a:X}, 0x{b:X}}},"
        if len(row) + len(item) > 96:
            lines.append(row)
            row = "   "
        row += item
    lines.append(row)
    lines.append("};")
    return "\n".join(lines)


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "UnicodeTables.cpp")
    parts = [
        "// Written by src/textview/tools/make_unicode_tables.py from Unicode "
        + unicodedata.unidata_version
        + "; do not edit by hand.",
        "// clang-format off",
        "",
        '#include "textview/UnicodeTables.h"',
        "",
        "namespace",
        "{",
        emit("CodeRange", "kWide", ranges(is_wide)),
        "",
        emit("CodeRange", "kZeroWidth", ranges(is_zero_width)),
        "",
        emit("CodeRange", "kWord", ranges(is_word)),
        "",
        emit("CodePair", "kLower", fold_pairs()),
        "} // namespace",
        "",
        "const CodeRangeTable UnicodeWide = {kWide, sizeof(kWide) / sizeof(kWide[0])};",
        "const CodeRangeTable UnicodeZeroWidth = {kZeroWidth, sizeof(kZeroWidth) / sizeof(kZeroWidth[0])};",
        "const CodeRangeTable UnicodeWord = {kWord, sizeof(kWord) / sizeof(kWord[0])};",
        "const CodePairTable UnicodeLower = {kLower, sizeof(kLower) / sizeof(kLower[0])};",
        "",
    ]
    with open(out, "w") as f:
        f.write("\n".join(parts))
    return 0


if __name__ == "__main__":
    sys.exit(main())
