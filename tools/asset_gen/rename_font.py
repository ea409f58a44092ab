#!/usr/bin/python3
"""Copy a TrueType font under a new family name.

rename_font.py SOURCE.ttf TARGET.ttf FAMILY STYLE

Rewrites the naming records (family, subfamily, full name, PostScript name,
unique id, typographic family and subfamily) and keeps the copyright and
licence records. The weight class in the OS/2 table is kept, so a family of
several files is told apart by weight.
"""
import sys

from fontTools.ttLib import TTFont


def main() -> int:
    if len(sys.argv) != 5:
        print(__doc__, file=sys.stderr)
        return 2
    source, target, family, style = sys.argv[1:]
    font = TTFont(source, recalcTimestamp=False)
    name = font["name"]
    postscript = f"{family}-{style.replace(' ', '')}"
    # Legacy family/subfamily: the four-style model only knows Regular and
    # Bold, so heavier weights keep the family and name their style.
    records = {
        1: family,
        2: style,
        3: f"{postscript};generated",
        4: f"{family} {style}" if style != "Regular" else family,
        6: postscript,
        16: family,
        17: style,
        # The Apache License asks modified files to say that they were changed.
        10: "Open Sans, modified: the naming records were changed to the family "
            f"name \"{family}\"; glyphs and metrics are unchanged.",
    }
    for rec in list(name.names):
        if rec.nameID in (1, 2, 3, 4, 6, 10, 16, 17, 18, 21, 22):
            name.removeNames(nameID=rec.nameID)
    for name_id, value in records.items():
        name.setName(value, name_id, 3, 1, 0x409)
        name.setName(value, name_id, 1, 0, 0)
    # A fixed modification time keeps the output byte-for-byte repeatable.
    font["head"].modified = font["head"].created
    font.save(target, reorderTables=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
