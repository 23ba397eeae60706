# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The windows' fixed places (places.json beside this file, which the window tests check the
built windows against), for the players that aim at controls and read pixels in a real window.

A window is named by its title; a control by its design name, a row of the test sheet's by its
element's prefix and its number (an7, lbm12, Image20). Boxes are (left, top, width, height) in
the window's client area; a label that widens to its text has its design width here.
"""

import json
import os

_TABLE = None


def _table():
    global _TABLE
    if _TABLE is None:
        with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "places.json"),
                  encoding="utf-8") as file:
            _TABLE = json.load(file)
    return _TABLE


def client_size(window):
    """The window's client size, (width, height)."""
    width, height = _table()[window]["client"]
    return width, height


def _places(window):
    """Every control of the window: name -> (parent, (left, top, width, height) in the parent)."""
    entry = _table()[window]
    found = {name: (control["parent"], tuple(control["geometry"]))
             for name, control in entry["controls"].items()}
    sheet = entry.get("sheet")
    if sheet:
        for element, shape in sheet["elements"].items():
            tops = sheet["rowTops"][shape["rowTops"]]
            width, height = shape["size"]
            for c, lefts in enumerate(sheet["columnLefts"]):
                for r, top in enumerate(tops):
                    name = f"{shape['prefix']}{c * len(tops) + r + 1}"
                    found[name] = (sheet["parent"], (lefts[element], top, width, height))
    return found


def box(window, name):
    """The control's box in the window's client area, through its parents' places."""
    places = _places(window)
    parent, (left, top, width, height) = places[name]
    while parent != window:
        parent, (parent_left, parent_top, _, _) = places[parent]
        left, top = left + parent_left, top + parent_top
    return left, top, width, height


def centre(window, name):
    """The middle of the control's box in the window's client area."""
    left, top, width, height = box(window, name)
    return left + width // 2, top + height // 2


def inset(area, pixels):
    """The box `area` less `pixels` on every side."""
    left, top, width, height = area
    return left + pixels, top + pixels, width - 2 * pixels, height - 2 * pixels
