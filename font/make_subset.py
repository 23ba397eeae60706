# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes the program's own Japanese Gothic from a larger one.

usage: make_subset.py SOURCE_FONT OUTPUT FAMILY SOURCE_FILE...

The font keeps the glyphs of printable ASCII (the digits the program writes, and whatever key a
child types, which the error text repeats), of what a Japanese keyboard and input method type
besides (the kana, the full-width forms, Latin-1's letters and signs, the Japanese punctuation;
the web page has no other font to draw them with) and of every character in the string literals of the
C++ sources given, which hold all the program's own texts, and those of the ideographs by which
FreeType's auto-hinter measures the font, so that its texts draw at small sizes as in the whole
font there too. It is cut down by fontTools' subsetter,
the one behind pyftsubset, with the hinting and the horizontal layout features kept, so that the
glyphs draw as in the source font; the program writes no vertical text, so the vertical forms and
metrics go. Every name that identifies the font (family, full name, unique
id, PostScript name) becomes FAMILY, on every platform and in every language, since the source's
licence forbids a derived font to carry the source's name; its copyright and licence records stay.
A character of the texts that the source font lacks is an error: the program would draw it in
some other face.
"""
import re
import sys

try:
    from fontTools import subset
except ImportError:
    sys.exit("make_subset.py: fontTools is missing (Debian's python3-fonttools)")

# What a child may type beyond ASCII, as inclusive ranges: Latin-1's printable half, the Japanese
# punctuation, hiragana, katakana, the full-width and half-width forms. Only what the source font
# has is kept; none of it is an error when missing.
TYPED = [(0x00A1, 0x00FF), (0x3000, 0x303F), (0x3041, 0x309F), (0x30A0, 0x30FF), (0xFF01, 0xFF9F)]

# The name records that identify a font, by their ids in the OpenType name table: family (1),
# unique id (3), full name (4), PostScript name (6), typographic family (16), WWS family (21),
# variations PostScript prefix (25).
FAMILY_IDS = {1, 4, 16, 21}

# The layout features that only vertical text uses.
VERTICAL_FEATURES = {"valt", "vert", "vkrn", "vpal", "vrt2"}

# The ideographs whose outlines FreeType's auto-hinter measures a CJK font by: its two standard
# characters for stem widths and the characters of its top and bottom blue zones (the CJK script's
# data in FreeType's autofit module). Where they are missing, the auto-hinter, which Qt uses with
# FreeType (the web, Linux), falls back to other measures, and the glyphs of the hinted sizes
# (16 pixels and below for this font) come out a pixel off those of the whole font.
AUTOHINTER_REFERENCE = (
    "田囗"
    "他们你來們到和地对對就席我时時會来為能舰說说这這齊"
    "军同已愿既星是景民照现現理用置要軍那配里開雷露面顾"
    "个为人以個大有主些因它想意生當看着者自著裡过还进進過道還"
)

# One C++ token at a time: comments, string literals (with any encoding prefix), character
# literals, and runs of anything else. Only the string literals' contents are kept.
TOKEN = re.compile(
    r"""//[^\n]*"""
    r"""|/\*.*?\*/"""
    r"""|(?:u8|u|U|L)?"((?:[^"\\\n]|\\.)*)\""""
    r"""|'(?:[^'\\\n]|\\.)*'"""
    r"""|[^"'/]+|/""",
    re.S,
)
ESCAPE = re.compile(r"\\(u[0-9A-Fa-f]{4}|U[0-9A-Fa-f]{8}|.)", re.S)


def unescape(literal):
    def one(match):
        code = match.group(1)
        if code[0] in "uU" and len(code) > 1:
            return chr(int(code[1:], 16))
        return {"n": "\n", "t": "\t"}.get(code, code)

    return ESCAPE.sub(one, literal)


def literal_characters(path):
    with open(path, encoding="utf-8") as source:
        text = source.read()
    characters = set()
    for match in TOKEN.finditer(text):
        if match.group(1) is not None:
            characters.update(unescape(match.group(1)))
    return characters


def rename(font, family):
    postscript = family.replace(" ", "")
    version = font["name"].getDebugName(5) or ""
    values = {3: f"{family} {version}".strip(), 6: postscript, 25: postscript}
    for record in font["name"].names:
        if record.nameID in FAMILY_IDS:
            record.string = family
        elif record.nameID in values:
            record.string = values[record.nameID]


def main(argv):
    if len(argv) < 5:
        sys.exit(__doc__)
    source_font, output, family = argv[1:4]
    texts = set()
    for path in argv[4:]:
        texts |= literal_characters(path)
    wanted = {c for c in texts if ord(c) >= 0x80} | {chr(c) for c in range(0x20, 0x7F)}
    drawn_alike = set(AUTOHINTER_REFERENCE)

    options = subset.Options()
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.name_legacy = True
    options.notdef_outline = True
    options.layout_features = [f for f in options.layout_features if f not in VERTICAL_FEATURES]
    options.drop_tables += ["vhea", "vmtx"]
    font = subset.load_font(source_font, options)
    cmap = font.getBestCmap()
    missing = sorted(c for c in wanted if ord(c) not in cmap)
    typed = {chr(c) for first, last in TYPED for c in range(first, last + 1) if c in cmap}
    if missing:
        sys.exit(
            "make_subset.py: the program's texts use characters that "
            f"{source_font} lacks: " + " ".join(f"U+{ord(c):04X} {c}" for c in missing)
        )
    subsetter = subset.Subsetter(options)
    kept = wanted | typed | {c for c in drawn_alike if ord(c) in cmap}
    subsetter.populate(unicodes=sorted(ord(c) for c in kept))
    subsetter.subset(font)
    rename(font, family)
    subset.save_font(font, output, options)


if __name__ == "__main__":
    main(sys.argv)
