#!/usr/bin/env python3
"""Draws the toolbar pictures and the program icon as one set of SVG pictograms.

Every button picture is 38x24 on the same grid: a 1.5-pixel slate stroke, one
accent colour per meaning (blue: the name, green: add or confirm, red: remove).
Run it again after changing a picture; the SVGs it writes are committed.
"""
import pathlib

INK, BLUE, GREEN, RED, PAPER, AMBER = "#2b3a4a", "#2f6fd6", "#2e9e5b", "#d64545", "#ffffff", "#e0a030"
FONT = 'font-family="DejaVu Sans, Verdana, sans-serif" font-weight="bold"'
OUT = pathlib.Path(__file__).resolve().parent.parent / "res" / "icons"


def svg(body, w=38, h=24):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
            f'{body}</svg>\n')


def text(x, y, s, size=9, fill=INK, anchor="middle"):
    return f'<text x="{x}" y="{y}" font-size="{size}" {FONT} fill="{fill}" text-anchor="{anchor}">{s}</text>'


def tag(x=6, w=26):  # the name plate every name picture stands on
    return f'<rect x="{x}" y="5" width="{w}" height="14" rx="2.5" fill="{PAPER}" stroke="{INK}" stroke-width="1.5"/>'


def folder(x, y, fill=AMBER):
    return (f'<path d="M{x} {y+2} h5 l2 2 h7 v9 h-14 z" fill="{fill}" stroke="{INK}" '
            f'stroke-width="1.2" stroke-linejoin="round"/>')


def plus(x, y, c=GREEN):
    return (f'<circle cx="{x}" cy="{y}" r="4.5" fill="{c}"/>'
            f'<path d="M{x-2.5} {y} h5 M{x} {y-2.5} v5" stroke="{PAPER}" stroke-width="1.6"/>')


def minus(x, y, c=RED):
    return f'<circle cx="{x}" cy="{y}" r="4.5" fill="{c}"/><path d="M{x-2.5} {y} h5" stroke="{PAPER}" stroke-width="1.6"/>'


def arrow(x1, y1, x2, y2, c=BLUE):
    """A line with a solid head at (x2, y2); heads are drawn, not markers, so every renderer shows them."""
    import math
    a = math.atan2(y2 - y1, x2 - x1)
    hx, hy = x2 - 4.5 * math.cos(a), y2 - 4.5 * math.sin(a)
    px, py = -math.sin(a) * 3, math.cos(a) * 3
    return (f'<path d="M{x1} {y1} L{hx:.2f} {hy:.2f}" stroke="{c}" stroke-width="1.8" fill="none"/>'
            f'<path d="M{x2} {y2} L{hx+px:.2f} {hy+py:.2f} L{hx-px:.2f} {hy-py:.2f} z" fill="{c}"/>')


MARK = ""

PICTURES = {
    # left toolbar
    "apply": tag(3, 22) + text(14, 15.5, "ab") +
    f'<circle cx="30" cy="12" r="6" fill="{GREEN}"/><path d="M27 12 l2 2.2 l4 -4.4" stroke="{PAPER}" stroke-width="1.8" fill="none"/>',
    "replace": MARK + text(8, 16, "a", 11, RED) + arrow(13, 12, 23, 12) + text(30, 16, "b", 11, BLUE),
    "prepend": tag(12, 23) + text(23.5, 15.5, "ab") + plus(7, 12),
    "append": tag(3, 23) + text(14.5, 15.5, "ab") + plus(31, 12),
    "delete-name": tag() + text(19, 15.5, "abc") + f'<path d="M9 12 h20" stroke="{RED}" stroke-width="2"/>',
    "delete-range": tag() + text(19, 15.5, "abcd") + f'<path d="M16 12 h7" stroke="{RED}" stroke-width="2"/>' +
    f'<path d="M15.5 17.5 v2 h8 v-2" fill="none" stroke="{RED}" stroke-width="1.2"/>',
    "delete-enclosed": tag() + text(19, 15.5, "( )", 10, RED),
    "keep-digits": tag() + text(19, 15.5, "123", 9, BLUE),
    "pad-digits": tag() + text(19, 15.5, "007", 9, INK) + f'<path d="M10 17.5 h10" stroke="{BLUE}" stroke-width="1.5"/>',
    "numbers": tag() + text(19, 15.5, "#1", 9.5, BLUE),
    # right toolbar
    "restore": tag(11, 24) + text(23, 15.5, "ab") +
    f'<path d="M10 19 h-2 a5.5 5.5 0 0 1 0 -11 h1.5" fill="none" stroke="{BLUE}" stroke-width="1.8"/>'
    f'<path d="M13 8 l-4 -3.5 v7 z" fill="{BLUE}"/>',
    "clear": "".join(f'<path d="M7 {y} h18" stroke="{INK}" stroke-width="1.6"/>' for y in (7, 12, 17)) +
    f'<path d="M26 8 l7 8 M33 8 l-7 8" stroke="{RED}" stroke-width="2.2"/>',
    "edit": tag(3, 20) + text(13, 15.5, "a") +
    f'<path d="M20 20 l2 -5 l10 -10 l3 3 l-10 10 z" fill="{AMBER}" stroke="{INK}" stroke-width="1.2" stroke-linejoin="round"/>',
    "sort": text(11, 11, "A", 8) + text(11, 21, "Z", 8) +
    f'<path d="M25 4 v15" stroke="{BLUE}" stroke-width="1.8"/><path d="M21 16 l4 5 l4 -5 z" fill="{BLUE}"/>',
    "folder-before": folder(3, 4) + text(27, 16, "_ab", 8.5),
    "folder-after": text(12, 16, "ab_", 8.5) + folder(21, 4),
    "unify-folder": MARK + folder(20, 4) + arrow(4, 5, 16, 10) + arrow(4, 19, 16, 14),
    "ext-delete": tag(3, 24) + text(15, 15.5, ".ext", 8.5) + minus(31, 12),
    "ext-add": tag(3, 24) + text(15, 15.5, ".ext", 8.5) + plus(31, 12),
    "ext-change": MARK + text(9, 15.5, ".a", 9) + arrow(15, 12, 23, 12) + text(30, 15.5, ".b", 9, BLUE),
    # the tools menu
    "regex-replace": MARK + text(9, 15.5, ".*", 10, RED) + arrow(16, 12, 24, 12) + text(31, 15.5, "\\1", 8.5, BLUE),
    "change-case": tag() + text(13.5, 15.5, "a", 9.5) + text(19, 15.5, "/", 8, BLUE) + text(24.5, 15.5, "A", 9.5, BLUE),
    "compose-nfc": (text(9, 16, "ㅎㅏ", 7.5, RED) + arrow(16, 12, 24, 12) + text(31, 16.5, "하", 10, BLUE))
    .replace('font-family="', 'font-family="NanumGothic, '),  # Hangul needs a Hangul font
}

ICON = svg(
    f'<rect x="4" y="10" width="40" height="30" rx="4" fill="{PAPER}" stroke="{INK}" stroke-width="3"/>'
    f'<rect x="8" y="16" width="14" height="3" fill="{INK}"/><rect x="8" y="23" width="14" height="3" fill="{INK}"/>'
    f'<rect x="8" y="30" width="14" height="3" fill="{INK}"/>'
    f'<path d="M24 24 h10" stroke="{BLUE}" stroke-width="3"/><path d="M32 19 l7 5 l-7 5 z" fill="{BLUE}"/>'
    f'<circle cx="38" cy="11" r="8" fill="{GREEN}"/><path d="M34 11 l3 3 l5 -6" stroke="{PAPER}" stroke-width="2.5" fill="none"/>',
    48, 48)

if __name__ == "__main__":
    OUT.mkdir(parents=True, exist_ok=True)
    for name, body in PICTURES.items():
        (OUT / f"{name}.svg").write_text(svg(body))
    (OUT / "morvantix.svg").write_text(ICON)
    files = "\n".join(f"    <file>icons/{n}.svg</file>" for n in sorted(list(PICTURES) + ["morvantix"]))
    (OUT.parent / "resources.qrc").write_text(f"<RCC>\n  <qresource prefix=\"/\">\n{files}\n  </qresource>\n</RCC>\n")
