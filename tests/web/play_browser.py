# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Plays the web page in a real browser, as a child does, each step judged from what the page
shows: the windows' title bars and places in the page, and the pixels of their client areas.

usage: play_browser.py chromium|webkit SITE_DIR OUTPUT_DIR

The site is served from a loopback port of its own. In Chromium (headless, over the DevTools
protocol): the main window centred with its caption and the focus on the repeat practice's start
button; the repeat round at the easiest level by keys, its counting pictures, a letter's error box
with its title left by Enter, ten right answers to the rank's award pictures; the test sheet
answered wholly by touch on the number pad and scored, a red ring beside each right row; Alt+C,
after which the page offers to start again, and does; the same page at twice the pixels, with the
pictures drawn from their larger forms; a round on an iPad turned both ways, on a phone, in a
split view and in a short window, the page refitted each time with keys of 12 mm on an iPad where
they fit, and answered by taps on the pad; what Qt's
accessibility layer gives the browser, once a screen reader's user has pressed its button; and a
second visit with the server gone, served by the service worker. In WebKit (WebKitGTK's
MiniBrowser through its WebDriver, in an Xvfb of its own): the same play by keys.

Screenshots go to OUTPUT_DIR as web-<browser>-*.png; a failure leaves web-<browser>-failure.png.
"""

import io
import os
import re
import sys
import time

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
import places  # noqa: E402  (the windows' fixed places)
from pixelplay import (  # noqa: E402
    MAIN, ROUND, ROUND_BAR, ROUND_BOX, SHEET, SHEET_CLOSE, TEST_START, Failure, WindowWaits, count,
    is_blue_fill, log, play_windows, run_within, sheet_places, wait_until)
import cdp  # noqa: E402

PLAY_SECONDS = 420
KEY_HOLD = 0.12
POLL = 0.05

# The Qt windows in the page: the program's screen is the frame #screen, which the page shows
# scaled where the view is too small; each window is a div.qt-window in the screen's shadow root,
# its title in the title bar's .window-name, its client area the canvas. Places and sizes are the
# page's CSS pixels, `scale` the frame's (a window's client size in the program's pixels is its
# width and height over that).
SCREEN_JS = """(() => {
  const frame = document.getElementById('screen');
  const doc = frame && frame.localName === 'iframe' ? frame.contentDocument : null;
  const host = doc && doc.querySelector('#qt-shadow-container');
  if (!host || !host.shadowRoot) return null;
  const outer = frame.getBoundingClientRect();
  const scale = frame.offsetWidth > 0 ? outer.width / frame.offsetWidth : 1;
  return { root: host.shadowRoot, doc, scale,
           map: r => ({ left: outer.left + r.left * scale, top: outer.top + r.top * scale,
                        width: r.width * scale, height: r.height * scale }) };
})()"""
WINDOWS_JS = """(() => {
  const screen = @SCREEN@;
  if (!screen) return [];
  return [...screen.root.querySelectorAll('.qt-window')]
    .filter(w => getComputedStyle(w).display !== 'none' && getComputedStyle(w).visibility !== 'hidden')
    .map(w => {
      const name = w.querySelector('.window-name');
      const bar = w.querySelector('.title-bar');
      const canvas = w.querySelector('canvas.qt-window-content');
      const r = screen.map(canvas.getBoundingClientRect());
      const f = screen.map(w.getBoundingClientRect());
      return { title: name ? name.textContent : '', hasTitleBar: w.classList.contains('has-title'),
               barShown: !!bar && getComputedStyle(bar).display !== 'none',
               x: r.left, y: r.top, width: r.width, height: r.height, scale: screen.scale,
               frame: [f.left, f.top, f.width, f.height] };
    });
})()""".replace("@SCREEN@", SCREEN_JS)
VIEW_JS = "[window.innerWidth, window.innerHeight, window.devicePixelRatio]"

# X keysym names to the DOM's key, code and key code.
KEYS = {"Return": ("Enter", "Enter", 13, "\r"), "BackSpace": ("Backspace", "Backspace", 8, ""),
        "End": ("End", "End", 35, ""), "Tab": ("Tab", "Tab", 9, ""),
        "Escape": ("Escape", "Escape", 27, ""), "Up": ("ArrowUp", "ArrowUp", 38, "")}


def dom_key(name):
    if name in KEYS:
        return KEYS[name]
    if len(name) == 1 and name.isdigit():
        return name, f"Digit{name}", ord(name), name
    if len(name) == 1 and name.isalpha():
        return name, f"Key{name.upper()}", ord(name.upper()), name
    raise ValueError(name)


class Window(dict):
    """A Qt window as the page shows it (its title, client area in CSS pixels)."""

    def __hash__(self):
        return hash(self["title"])


class PageScreen(WindowWaits):
    """The play's screen (pixelplay.py) over a browser page; a driver gives evaluate(js),
    png() of the viewport, key(down, params), pointer(x, y, down) and tap(x, y, down)."""

    last = None  # the newest, for the screenshot of a failure

    def __init__(self, driver):
        self.driver = driver
        PageScreen.last = self

    def windows(self):
        return {w["title"]: Window(w) for w in self.driver.evaluate(WINDOWS_JS) or []}

    def fresh(self, window):
        return self.windows().get(window["title"], window)

    def grab(self, window, area):
        window = self.fresh(window)
        image = Image.open(io.BytesIO(self.driver.png())).convert("RGB")
        scale = image.width / self.driver.evaluate("window.innerWidth")
        shown = window.get("scale", 1)  # the program's pixels to the page's
        x, y, w, h = area
        left = round((window["x"] + x * shown) * scale)
        top = round((window["y"] + y * shown) * scale)
        box = image.crop((left, top, left + round(w * shown * scale),
                          top + round(h * shown * scale)))
        if scale * shown != 1:
            box = box.resize((w, h), Image.BOX)
        pixels = list(box.getdata())
        return [pixels[j * w:(j + 1) * w] for j in range(h)]

    def key(self, name, modifier=None):
        key, code, number, text = dom_key(name)
        modifiers = 1 if modifier == "alt" else 0
        if modifier == "alt":
            self.driver.key(True, {"key": "Alt", "code": "AltLeft", "windowsVirtualKeyCode": 18,
                                   "modifiers": 1})
        params = {"key": key, "code": code, "windowsVirtualKeyCode": number,
                  "modifiers": modifiers}
        self.driver.key(True, dict(params, text=text if not modifiers else ""))
        time.sleep(KEY_HOLD)
        self.driver.key(False, params)
        if modifier == "alt":
            self.driver.key(False, {"key": "Alt", "code": "AltLeft", "windowsVirtualKeyCode": 18})
        time.sleep(0.08)

    def type(self, text):
        for character in text:
            self.key(character)

    def click(self, window, point):
        window = self.fresh(window)
        shown = window.get("scale", 1)
        x, y = window["x"] + point[0] * shown, window["y"] + point[1] * shown
        self.driver.pointer(x, y, None)
        time.sleep(0.1)
        self.driver.pointer(x, y, True)
        time.sleep(KEY_HOLD)
        self.driver.pointer(x, y, False)
        time.sleep(0.1)

    def screenshot(self, path):
        with open(path, "wb") as file:
            file.write(self.driver.png())


PAD_TITLE = "すうじの キー"  # the number pad's window (app/numberpad.h)
PAD_MARGIN, PAD_GAP = 8, 6
# The side in CSS pixels of a key of 12 mm on the densest tablets (an iPad's 264 device pixels per
# inch at two to the CSS pixel): at the least the page's keys on the screen where it can, and in
# the program's pixels everywhere.
PAGE_KEY_SIDE = 63


class PadTypist:
    """Types by taps of a finger on the number pad's keys, through the protocol's touch events:
    the sheet's answers as a child with a tablet gives them. The keys are found by the pad's own
    layout: one row of eleven, or three to a row with 0 under 8 and erase beside it. Each time the
    pad must lie whole in the page's view, clear of its exercise window's frame."""

    def __init__(self, screen, exercise_title):
        self.screen = screen
        self.exercise_title = exercise_title
        self.side_shown = None  # the keys' side in CSS pixels, at the last look

    def keys(self):
        pad = self.screen.wait_window(PAD_TITLE)
        exercise = self.screen.wait_window(self.exercise_title)
        a, b = pad["frame"], exercise["frame"]
        if a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]:
            raise Failure(f"the number pad {a} lies over {self.exercise_title} {b}")
        page_width, page_height, _ = self.screen.driver.evaluate(VIEW_JS)
        if a[0] < -0.5 or a[1] < -0.5 or a[0] + a[2] > page_width + 0.5 or \
                a[1] + a[3] > page_height + 0.5:
            raise Failure(f"the number pad {a} is not whole in the {page_width}x{page_height} view")
        shown = pad.get("scale", 1)
        columns = 11 if pad["width"] > pad["height"] else 3
        side = (pad["width"] / shown - 2 * PAD_MARGIN - (columns - 1) * PAD_GAP) / columns
        # The page sizes the keys for its scale; wherever it cannot make them 12 mm on the
        # screen, they are still the program's 12 mm at the densest tablet's pixels, in step with
        # the windows.
        if side < PAGE_KEY_SIDE - 0.5:
            raise Failure(f"the pad's keys are {side:.1f} of the program's pixels, "
                          f"under the page's {PAGE_KEY_SIDE}")
        self.side_shown = side * shown
        centres = {}
        for i, label in enumerate([str(d) for d in range(1, 10)] + ["0", "erase"]):
            slot = i + 1 if columns == 3 and i >= 9 else i
            column, row = slot % columns, slot // columns
            centres[label] = (
                pad["x"] + (PAD_MARGIN + column * (side + PAD_GAP) + side / 2) * shown,
                pad["y"] + (PAD_MARGIN + row * (side + PAD_GAP) + side / 2) * shown)
        return centres

    def tap_at(self, x, y):
        self.screen.driver.tap(x, y, True)
        time.sleep(KEY_HOLD)
        self.screen.driver.tap(x, y, False)
        time.sleep(0.1)

    def type(self, text):
        keys = self.keys()
        for digit in text:
            self.tap_at(*keys[digit])

    def key(self, name):
        if name != "BackSpace":
            raise ValueError(f"the pad has no key {name}")
        self.tap_at(*self.keys()["erase"])

    def click(self, window, point):
        window = self.screen.fresh(window)
        shown = window.get("scale", 1)
        self.tap_at(window["x"] + point[0] * shown, window["y"] + point[1] * shown)


def check_client(screen, window, expected):
    """The window at its fixed client size, with its caption in a title bar, centred in the page."""
    title, width, height = expected
    shown = window.get("scale", 1)
    if (round(window["width"] / shown), round(window["height"] / shown)) != (width, height):
        raise Failure(f"{title} is {window['width']}x{window['height']} at {shown}, "
                      f"not {width}x{height}")
    if not window["hasTitleBar"] or not window["barShown"]:
        raise Failure(f"{title} shows no title bar")
    page_width, page_height, _ = screen.driver.evaluate(VIEW_JS)
    # Centred as on a desktop: by its client area where the frame is not yet known at the first
    # showing, by its frame afterwards; the title bar moves the client area down a little.
    x, y = window["x"], window["y"]
    if abs(x - (page_width - window["width"]) / 2) > 8 or \
            not -2 <= y - (page_height - window["height"]) / 2 <= 40:
        raise Failure(f"{title} at {x:.0f},{y:.0f} is not centred in the "
                      f"{page_width}x{page_height} page")
    log(f"{title}: {width}x{height} at {window['x']:.0f},{window['y']:.0f} with its caption")


class ChromiumDriver:
    """Chromium over the DevTools protocol (cdp.py)."""

    def __init__(self, browser):
        self.browser = browser
        self.buttons = 0

    def evaluate(self, js):
        return self.browser.evaluate(js)

    def png(self):
        import base64
        return base64.b64decode(self.browser.send("Page.captureScreenshot", format="png")["data"])

    def key(self, down, params):
        self.browser.send("Input.dispatchKeyEvent", type="keyDown" if down else "keyUp", **params)

    def pointer(self, x, y, down):
        kind = "mouseMoved" if down is None else "mousePressed" if down else "mouseReleased"
        self.buttons = 1 if down else 0
        self.browser.send("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left",
                          buttons=self.buttons, clickCount=0 if down is None else 1)

    def context_click(self, x, y):
        for kind in ("mousePressed", "mouseReleased"):
            self.browser.send("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="right",
                              buttons=2 if kind == "mousePressed" else 0, clickCount=1)

    def tap(self, x, y, down):
        self.browser.send("Input.dispatchTouchEvent", type="touchStart" if down else "touchEnd",
                          touchPoints=[{"x": x, "y": y, "radiusX": 8, "radiusY": 8,
                                        "force": 1, "id": 1}] if down else [])


class WebKitDriver:
    """WebKitGTK's MiniBrowser through its WebDriver (Selenium)."""

    def __init__(self):
        from selenium import webdriver
        from selenium.webdriver.common.action_chains import ActionChains
        from selenium.webdriver.common.actions.action_builder import ActionBuilder
        from selenium.webdriver.common.keys import Keys
        self.ActionChains, self.ActionBuilder, self.Keys = ActionChains, ActionBuilder, Keys
        options = webdriver.WebKitGTKOptions()
        options.binary_location = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"
        options.add_argument("--automation")
        options.add_argument("--geometry=1280x900")
        # Debian's driver, named: nothing is looked for or downloaded.
        from selenium.webdriver.webkitgtk.service import Service
        self.driver = webdriver.WebKitGTK(
            options=options, service=Service(executable_path="/usr/bin/WebKitWebDriver"))
        self.driver.set_window_size(1280, 900)

    def evaluate(self, js):
        return self.driver.execute_script("return " + js)

    def png(self):
        return self.driver.get_screenshot_as_png()

    def key(self, down, params):
        special = {"Enter": self.Keys.ENTER, "Backspace": self.Keys.BACK_SPACE,
                   "End": self.Keys.END, "Tab": self.Keys.TAB, "Escape": self.Keys.ESCAPE,
                   "Alt": self.Keys.ALT, "ArrowUp": self.Keys.ARROW_UP}
        value = special.get(params["key"], params["key"])
        chain = self.ActionChains(self.driver, duration=0)
        (chain.key_down if down else chain.key_up)(value)
        chain.perform()

    def pointer(self, x, y, down):
        actions = self.ActionBuilder(self.driver, duration=0)
        actions.pointer_action.move_to_location(int(x), int(y))
        if down is True:
            actions.pointer_action.pointer_down()
        elif down is False:
            actions.pointer_action.pointer_up()
        actions.perform()

    def context_click(self, x, y):
        from selenium.webdriver.common.actions.mouse_button import MouseButton
        for step in ("move", "down", "up"):
            actions = self.ActionBuilder(self.driver, duration=0)
            if step == "move":
                actions.pointer_action.move_to_location(int(x), int(y))
            elif step == "down":
                actions.pointer_action.pointer_down(MouseButton.RIGHT)
            else:
                actions.pointer_action.pointer_up(MouseButton.RIGHT)
            actions.perform()
            time.sleep(0.1)

    def close(self):
        self.driver.quit()


# The element that has the keyboard's focus, in the page or within the program's frame, and its
# inputmode.
FOCUSED_JS = """(() => {
  let doc = document, element = doc.activeElement;
  while (element && element.localName === 'iframe' && element.contentDocument) {
    doc = element.contentDocument;
    element = doc.activeElement;
  }
  while (element && element.shadowRoot && element.shadowRoot.activeElement) {
    element = element.shadowRoot.activeElement;
  }
  return element ? [element.localName, element.getAttribute('inputmode')] : null;
})()"""


def toggle_pad(screen, window, box_centre):
    """The answer box's menu (a right click) and its last entry, "すうじの キー"."""
    def shown_windows():  # each window by its title and frame: the menu has no title
        return {(w["title"], tuple(w["frame"])) for w in screen.driver.evaluate(WINDOWS_JS) or []}

    before = shown_windows()
    shown = window.get("scale", 1)
    screen.driver.context_click(window["x"] + box_centre[0] * shown,
                                window["y"] + box_centre[1] * shown)
    menu = wait_until("the answer box's menu",
                      lambda: [w for w in shown_windows() - before if w[0] != PAD_TITLE])[0]
    # Up from no chosen entry chooses the last one; Enter takes it.
    screen.key("Up")
    screen.key("Return")
    wait_until("the menu to go", lambda: menu not in shown_windows())


def check_keyboard(screen, main, touch, typist=None, toggles=2, close=True):
    """What a tap (or a click) on an answer box asks of the system's on-screen keyboard: none
    while the number pad shows, digits where it is hidden on a touch screen, nothing in particular
    without one; the pad shown and hidden `toggles` times through the box's menu, the focus in
    the box each time; then the sheet closed, where `close`. Catches a tablet's keyboard opened
    over the pad."""
    screen.click(main, TEST_START)
    window = screen.wait_window(SHEET[0])
    box = sheet_places(0)["box_centre"]
    padded = PAD_TITLE in screen.windows()
    if padded != touch:
        raise Failure(f"the pad {'shows' if padded else 'does not show'} with the sheet "
                      f"{'on' if touch else 'without'} a touch screen")
    hidden_mode = "numeric" if touch else None
    for step in range(toggles + 1):
        (typist or screen).click(window, box)
        time.sleep(0.3)
        expected = "none" if padded else hidden_mode
        # The hidden text input asks for what the pad leaves; the focus is on it, or, where no
        # keyboard is wanted, on a window's canvas, which asks for none itself (the focus comes
        # back there from the box's menu, and a tap on the box that has Qt's focus already leaves
        # it there).
        focused = screen.driver.evaluate(FOCUSED_JS)
        typed = screen.driver.evaluate(
            "[...document.querySelectorAll('body > input')].map(i => i.getAttribute('inputmode'))")
        on_canvas = focused and focused[0] == "canvas" and focused[1] == "none" and \
            expected != "numeric"
        # (Each run of the program leaves its own input in the page: all of them.)
        if not typed or set(typed) != {expected} or not focused or \
                (focused[1] != expected and not on_canvas):
            raise Failure(f"with the pad {'shown' if padded else 'hidden'}, the focused element "
                          f"is {focused} and the text input asks for {typed}, not {expected}")
        log(f"pad {'shown' if padded else 'hidden'}: the focused {focused[0]} asks for "
            f"inputmode {focused[1]}")
        if step < toggles:
            toggle_pad(screen, window, box)
            padded = not padded
            wait_until(f"the pad to {'show' if padded else 'go'}",
                       lambda: (PAD_TITLE in screen.windows()) == padded)
    if close:
        screen.click(window, SHEET_CLOSE)
        screen.wait_window(SHEET[0], present=False)


def is_ring(p):
    return p[0] > 200 and 90 < p[1] < 170 and p[2] < 60


def check_start_focus(screen, main):
    """The focus ring where the desktop has it at start: on the repeat practice's start button."""
    def ring(name):
        return count(screen.grab(main, places.box(MAIN[0], name)), is_ring)
    rings = {name: ring(name) for name in ("StartButton", "rgNani", "BitBtn2", "BitBtn3")}
    if rings["StartButton"] < 40 or max(rings["rgNani"], rings["BitBtn2"], rings["BitBtn3"]) > 5:
        raise Failure(f"the focus at start is not on the repeat start button: ring pixels {rings}")
    log("focus at start: the repeat practice's start button")


def wait_page(screen, what, js, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = screen.driver.evaluate(js)
        if value:
            return value
        time.sleep(POLL)
    raise Failure(f"{what}: not within {seconds} s")


def view_shown(view):
    return f"!document.getElementById('{view}').hidden"


def close_and_start_again(screen, outdir, prefix):
    """Alt+C on the main window ends the program; the page then offers to start again."""
    screen.key("c", modifier="alt")
    wait_page(screen, "the page's offer to start again", view_shown("ended"))
    if screen.windows():
        raise Failure(f"windows left after the program ended: {list(screen.windows())}")
    screen.screenshot(os.path.join(outdir, f"{prefix}-ended.png"))
    x, y = wait_page(screen, "the start-again button", """(() => {
      const r = document.getElementById('again').getBoundingClientRect();
      return r.width > 0 ? [r.left + r.width / 2, r.top + r.height / 2] : null; })()""")
    screen.driver.pointer(x, y, None)
    screen.driver.pointer(x, y, True)
    time.sleep(KEY_HOLD)
    screen.driver.pointer(x, y, False)
    main = screen.wait_window(MAIN[0], seconds=30)
    log("closed by Alt+C, then started again from the page")
    return main


def open_page(browser, url):
    browser.send("Page.navigate", url=url)
    screen = PageScreen(ChromiumDriver(browser))
    main = screen.wait_window(MAIN[0], seconds=90)
    wait_page(screen, "the loading view to go", "document.getElementById('loading').hidden")
    time.sleep(0.5)
    return screen, main


def console_errors(browser):
    errors = []
    for event in browser.events:
        if event["method"] == "Runtime.exceptionThrown":
            errors.append(event["params"]["exceptionDetails"].get("text", "exception"))
        elif (event["method"] == "Runtime.consoleAPICalled" and
              event["params"]["type"] in ("error", "assert")):
            errors.append(" ".join(str(a.get("value", a.get("description", "")))
                                   for a in event["params"]["args"]))
    return errors


def frame_ids(browser):
    """The page's frame and the frames within it (the program's screen is one)."""
    found, tree = [], [browser.send("Page.getFrameTree")["frameTree"]]
    while tree:
        node = tree.pop(0)
        found.append(node["frame"]["id"])
        tree.extend(node.get("childFrames", []))
    return found


def accessibility_nodes(browser):
    """(role, name) of every node of the accessibility tree, in the page and its frames."""
    found = []
    for frame in frame_ids(browser):
        for node in browser.send("Accessibility.getFullAXTree", frameId=frame)["nodes"]:
            if node.get("ignored"):
                continue
            role = (node.get("role") or {}).get("value", "")
            name = (node.get("name") or {}).get("value", "")
            found.append((role, name if isinstance(name, str) else ""))
    return found


def accessibility_names(browser):
    nodes = []
    for frame in frame_ids(browser):
        nodes += browser.send("Accessibility.getFullAXTree", frameId=frame)["nodes"]
    names = []
    for node in nodes:
        for key in ("name", "value", "description"):
            value = (node.get(key) or {}).get("value")
            if isinstance(value, str) and value.strip():
                names.append(value)
    return names


def enable_screen_reader(screen, browser):
    """Qt's button that turns its accessibility layer on, pressed as a screen reader's user does:
    it lies hidden under the window, reached by its name."""
    wait_page(screen, "Qt's screen-reader button", """(() => {
      const host = document.getElementById('screen').contentDocument
        .querySelector('#qt-shadow-container');
      return !![...host.shadowRoot.querySelectorAll('button')]
        .find(b => b.innerText === 'Enable Screen Reader'); })()""")
    screen.driver.evaluate("""(() => {
      const host = document.getElementById('screen').contentDocument
        .querySelector('#qt-shadow-container');
      [...host.shadowRoot.querySelectorAll('button')]
        .find(b => b.innerText === 'Enable Screen Reader').click(); return true; })()""")
    time.sleep(0.5)
    browser.send("Accessibility.enable")


def problem_in_tree(browser):
    """The problem's numbers as the tree's static texts show them, and the answer box's names."""
    names = accessibility_names(browser)
    digits = [n for n in names if n.isdigit()]
    words = [n for n in names if " たす " in n and n.endswith(" は")]
    return digits, words, names


def check_round_names(screen, browser, window, when):
    """The answer box named by the problem in words, now and after a right answer, and the error
    text once a letter is typed. Catches a box a screen reader's user cannot tell the sum of."""
    missing = []
    digits, words, names = problem_in_tree(browser)
    if len(digits) < 2 or "+" not in names or "=" not in names:
        missing.append("the problem's numbers and signs")
    elif f"{digits[0]} たす {digits[1]} は" not in words:
        missing.append(f"the problem in words, {digits[0]} たす {digits[1]} は (it has {words})")
    if not missing:
        for digit in str(int(digits[0]) + int(digits[1])):
            screen.key(digit)
        time.sleep(1.0)
        shown, words, _ = problem_in_tree(browser)
        if len(shown) < 2 or f"{shown[0]} たす {shown[1]} は" not in words:
            missing.append(f"the next problem in words (numbers {shown[:2]}, words {words})")
    screen.key("q")
    box = screen.wait_window("fuwariko")  # the error box, titled as on the desktops
    time.sleep(0.5)
    error = [n for n in accessibility_names(browser) if "は整数ではありません" in n]
    if not error:
        missing.append("the error text")
    screen.key("Return")
    screen.wait_window(box["title"], present=False)
    screen.key("BackSpace")
    if missing:
        raise Failure(f"with the screen reader's button pressed {when}, the accessibility tree "
                      f"lacks {', '.join(missing)}")
    log(f"accessibility, the button pressed {when}: the problem's numbers {digits[:2]} and words, "
        f"the next problem's words {words} and the error {error[0]!r} are in the tree")


SPEAKER_NAME = "おと"  # the speaker switch's accessible name (widgets/speakerswitch.cpp)


def check_named_controls(browser, where):
    """Every radio item and check box (the speaker switch) in the tree has a name; returns their
    names."""
    nodes = accessibility_nodes(browser)
    unnamed = [role for role, name in nodes if role in ("radio", "checkbox") and not name.strip()]
    if unnamed:
        raise Failure(f"{where}: {len(unnamed)} unnamed items in the tree ({unnamed})")
    return [(role, name) for role, name in nodes if role in ("radio", "checkbox")]


def page_warnings(browser, text):
    """The console's and the browser's log entries that contain `text`."""
    found = []
    for event in browser.events:
        if event["method"] == "Log.entryAdded":
            message = event["params"]["entry"].get("text", "")
        elif event["method"] == "Runtime.consoleAPICalled":
            message = " ".join(str(a.get("value", a.get("description", "")))
                               for a in event["params"]["args"])
        else:
            continue
        if text in message:
            found.append(message)
    return found


def check_accessibility(screen, browser, main, url):
    """What a screen reader (ChromeVox) can read of the windows once its user has pressed Qt's
    button that turns the accessibility layer on, before a round and during one: every radio item
    and the speaker switch named, the problem in words and the error text; the title bars'
    pictures with their alternative texts and the hidden text input with a label; and no warning
    of a focus hidden from screen readers."""
    enable_screen_reader(screen, browser)
    named = check_named_controls(browser, "the main window")
    radios = [name for role, name in named if role == "radio"]
    if len(radios) < 16 or ("checkbox", SPEAKER_NAME) not in named:
        raise Failure(f"the main window's radio items {radios} and switches {named}: not the "
                      f"16 radio items and the speaker switch {SPEAKER_NAME!r}")
    log(f"main window: {len(radios)} radio items named ({radios[:4]}...) and the speaker switch")
    screen.key("Return")
    window = screen.wait_window(ROUND[0])
    time.sleep(1.0)
    check_named_controls(browser, "the round")
    check_round_names(screen, browser, window, "before the round")
    unlabelled = screen.driver.evaluate("""(() => {
      const doc = document.getElementById('screen').contentDocument;
      const root = doc.querySelector('#qt-shadow-container').shadowRoot;
      return [...[...root.querySelectorAll('.title-bar img')].filter(i => !i.hasAttribute('alt'))
                .map(i => 'a title-bar picture'),
              ...[...document.querySelectorAll('body > input')]
                .filter(i => !i.getAttribute('aria-label')).map(i => 'the text input')]; })()""")
    if unlabelled:
        raise Failure(f"without an alternative text or a label: {unlabelled}")
    screen.click(window, places.centre(ROUND[0], "Panel2"))
    screen.wait_window(ROUND[0], present=False)

    # Pressed during a round: a fresh page, the round opened first.
    screen, main = open_page(browser, url)
    screen.key("Return")
    window = screen.wait_window(ROUND[0])
    time.sleep(0.5)
    enable_screen_reader(screen, browser)
    time.sleep(0.5)
    check_named_controls(browser, "the round, the button pressed during it")
    check_round_names(screen, browser, window, "during the round")
    screen.click(window, places.centre(ROUND[0], "Panel2"))
    screen.wait_window(ROUND[0], present=False)
    hidden = page_warnings(browser, "aria-hidden")
    if hidden:
        raise Failure(f"the browser warned of a focus hidden from screen readers: {hidden[:2]}")
    log("no warning of aria-hidden over the focus")


def check_one_download(screen, server):
    """The worker, asking the server again for what the page has downloaded, is told it has not
    changed. Catches a first visit that downloads the program twice."""
    wait_page(screen, "the service worker to control the page",
              "navigator.serviceWorker.controller !== null", seconds=60)
    program = [path for path, _ in server.answers
               if re.fullmatch(r"/fuwariko\.[0-9a-f]{16}\.wasm", path)]
    if len(set(program)) != 1:
        raise Failure(f"the page asked for the program under {sorted(set(program))}")
    answers = [status for path, status in server.answers if path == program[0]]
    if answers.count(200) != 1:
        raise Failure(f"{program[0]} was asked for {len(answers)} times, answered {answers}")
    log(f"{program[0]} sent once in a first visit (answers {answers})")


def check_source_link(browser):
    """The licence page's way to the program's source: its link serves the zip, and the zip holds
    the README that says how to build it. Catches a site that names a source it does not carry."""
    found = browser.evaluate("""(async () => {
      const page = await (await fetch('licence.html')).text();
      const link = new DOMParser().parseFromString(page, 'text/html')
        .querySelector('a[href^="source/"]');
      if (!link) return null;
      const response = await fetch(link.getAttribute('href'));
      const bytes = new Uint8Array(await response.arrayBuffer());
      const text = new TextDecoder('latin1').decode(bytes);
      return { href: link.getAttribute('href'), status: response.status, size: bytes.length,
               zip: text.startsWith('PK\\x03\\x04'), readme: /\\/README\\.md/.test(text) };
    })()""")
    if not found or found["status"] != 200 or not found["zip"] or not found["readme"]:
        raise Failure(f"the licence page's source link: {found}")
    # The notices speak of the site's own files: not of the Windows package's.
    page = browser.evaluate("fetch('licence.html').then(r => r.text())")
    foreign = [name for name in ("fuwariko.exe", "licences/", "fonts フォルダー", 'folder "fonts"')
               if name in page]
    if foreign:
        raise Failure(f"the licence page speaks of files the site does not have: {foreign}")
    log(f"the licence page links {found['href']} ({found['size']} bytes, a zip with the README)")


def failure_screenshot(outdir, engine):
    try:
        path = os.path.join(outdir, f"web-{engine}-failure.png")
        PageScreen.last.screenshot(path)
        log(f"screenshot: {path}")
    except Exception as error:
        log(f"no screenshot: {error}")


def device_crop(screen, window, area):
    """The page's own device pixels of `area` in `window`, and their number per CSS pixel."""
    image = Image.open(io.BytesIO(screen.driver.png())).convert("RGB")
    scale = image.width / screen.driver.evaluate("window.innerWidth")
    window = screen.fresh(window)
    x, y, w, h = area
    left, top = round((window["x"] + x) * scale), round((window["y"] + y) * scale)
    return image.crop((left, top, left + round(w * scale), top + round(h * scale))), scale


def picture_distance(shown, picture):
    """Mean difference of `shown` from `picture` stretched to its size, over the picture's own
    pixels (its white is drawn transparently)."""
    picture = picture.convert("RGB").resize(shown.size, Image.BILINEAR)
    total = counted = 0
    for a, b in zip(shown.getdata(), picture.getdata()):
        if min(b) < 235:
            total += sum(abs(p - q) for p, q in zip(a, b))
            counted += 1
    return total / max(1, counted)


def check_high_density(browser, url, outdir):
    """At two device pixels to the CSS pixel the counting pictures come from their larger forms:
    the round's first picture is nearer counting@2x.png than counting.png stretched."""
    browser.send("Emulation.setDeviceMetricsOverride", width=1280, height=900,
                 deviceScaleFactor=2, mobile=False)
    screen, main = open_page(browser, url)
    screen.key("Return")
    window = screen.wait_window(ROUND[0])
    time.sleep(0.8)
    screen.screenshot(os.path.join(outdir, "web-chromium-round-2x.png"))
    assets = os.path.join(HERE, "..", "..", "assets")
    small = Image.open(os.path.join(assets, "counting.png"))
    large = Image.open(os.path.join(assets, "counting@2x.png"))
    for n in range(11, 21):
        shown, scale = device_crop(screen, window, places.box(ROUND[0], f"Image{n}"))
        if count([list(shown.getdata())], lambda p: p[0] > 200 and p[2] < 100) < 100:
            continue
        near_large, near_small = picture_distance(shown, large), picture_distance(shown, small)
        log(f"at {scale:.0f}x, Image{n} differs by {near_large:.1f} from counting@2x.png and "
            f"{near_small:.1f} from counting.png")
        if scale != 2 or near_large >= near_small:
            raise Failure("the counting picture at twice the pixels is not its larger form")
        break
    else:
        raise Failure("no counting picture in the round at twice the pixels")
    screen.click(window, places.centre(ROUND[0], "Panel2"))
    screen.wait_window(ROUND[0], present=False)
    browser.send("Emulation.clearDeviceMetricsOverride")


# The shapes a school's screens take during one round, each as the protocol emulates it: the name
# of the screenshot, width, height, a mobile browser (whose page is laid out at the device's
# width), and the least side of a key on the screen after the page's scale, in CSS pixels, where
# the view has room for keys of 12 mm on an iPad. An iPad turned both ways and back; Safari's
# bars shown in landscape; a phone held upright (three keys to a row below the window) and
# sideways, where the keys cannot reach that; a Chromebook's split view, where they cannot
# either; a short window (zoomed, or the shelf and the bars shown).
TURNS = [("ipad-upright", 768, 1024, True, PAGE_KEY_SIDE),
         ("ipad-landscape", 1024, 768, True, PAGE_KEY_SIDE),
         ("ipad-upright-again", 768, 1024, True, PAGE_KEY_SIDE),
         ("ipad-landscape-bars", 1024, 694, True, PAGE_KEY_SIDE)]
SHAPES = [("phone-upright", 390, 844, True, PAGE_KEY_SIDE), ("phone-sideways", 844, 390, True, None),
          ("split-view", 683, 633, False, None), ("short-window", 1366, 560, False, PAGE_KEY_SIDE)]


def take_shape(browser, width, height, mobile):
    upright = height > width
    browser.send("Emulation.setDeviceMetricsOverride", width=width, height=height,
                 deviceScaleFactor=2 if mobile else 1, mobile=mobile,
                 screenWidth=width, screenHeight=height,
                 screenOrientation={"type": "portraitPrimary" if upright else "landscapePrimary",
                                    "angle": 0 if upright else 90})


def whole_and_centred(screen, title):
    """The window `title` whole in the view with its frame centred in it, and every other window
    of the program whole in the view: the page refitted and the program's windows placed again."""
    page_width, page_height, _ = screen.driver.evaluate(VIEW_JS)
    windows = screen.windows()
    if title not in windows:
        return None
    for window in windows.values():
        x, y, w, h = window["frame"]
        if x < -0.5 or y < -0.5 or x + w > page_width + 0.5 or y + h > page_height + 0.5:
            return None
    # By its frame; or by its client area, where the window first showed in this shape, before
    # its frame was known (check_client).
    window = windows[title]
    x, y, w, h = window["frame"]
    if abs(x + w / 2 - page_width / 2) > 3 or (
            abs(y + h / 2 - page_height / 2) > 3 and
            abs(window["y"] + window["height"] / 2 - page_height / 2) > 3):
        return None
    return window


def settle_shape(screen, title, typist, name, outdir, least_shown=None):
    """Waits for the windows to stand whole and centred in the new view and the pad whole beside
    its window (PadTypist.keys), with keys of at least `least_shown` CSS pixels on the screen where
    given, then keeps a screenshot of the shape."""
    window = wait_until(f"{title} whole and centred in the {name} view",
                        lambda: whole_and_centred(screen, title))
    wait_until(f"the number pad whole and clear of {title} in the {name} view",
               lambda: keys_or_none(typist))
    if least_shown is not None:
        try:
            wait_until(f"keys of {least_shown} CSS px in the {name} view",
                       lambda: keys_or_none(typist) and typist.side_shown >= least_shown - 0.01,
                       seconds=5)
        except Failure:
            raise Failure(f"the pad's keys are {typist.side_shown:.2f} CSS px in the {name} view, "
                          f"under {least_shown} (12 mm on an iPad)")
    time.sleep(0.3)  # the last frame drawn
    window = whole_and_centred(screen, title) or window
    path = os.path.join(outdir, f"web-chromium-{name}.png")
    screen.screenshot(path)
    page_width, page_height, _ = screen.driver.evaluate(VIEW_JS)
    log(f"{name} ({page_width}x{page_height}): {title} at {window['scale']:.3f} of its size, "
        f"frame {[round(v) for v in window['frame']]}, keys of {typist.side_shown:.1f} CSS px; "
        f"{path}")
    return window


def keys_or_none(typist):
    try:
        return typist.keys()
    except Failure:
        return None


def answer_by_taps(screen, window, typist):
    """Answers the round's problem now shown by taps on the pad alone, each sum from 2 up tried
    as in play_round: taken when the progress bar moves on; wrong ones erased by the erase key."""
    empty = screen.grab(window, ROUND_BOX)
    fill = count(screen.grab(window, ROUND_BAR), is_blue_fill)
    for answer in range(2, 10):
        typist.type(str(answer))
        started = time.monotonic()
        while time.monotonic() - started < 1.5:
            if count(screen.grab(window, ROUND_BAR), is_blue_fill) > fill:
                wait_until("the answer box to empty",
                           lambda: screen.grab(window, ROUND_BOX) == empty, seconds=3)
                return answer
            if time.monotonic() - started > 0.4 and screen.grab(window, ROUND_BOX) != empty:
                break
            time.sleep(POLL)
        typist.key("BackSpace")
        wait_until("the wrong answer to go", lambda: screen.grab(window, ROUND_BOX) == empty)
    raise Failure("no answer from 2 to 9 tapped on the pad was taken")


def check_turns(browser, url, outdir):
    """A repeat round at the easiest level on an iPad (a touch screen at twice the pixels), turned
    during the round both ways and back, then with Safari's bars, then on a phone upright and
    sideways, in a split view and a short window: after each change the windows stand whole and
    centred in the view, the pad whole and clear of its window with keys of 12 mm on an iPad
    where the shape has room for them, and the next problem is answered by taps on the pad. Then
    the test sheet in the short window. Catches windows and pads left where the old shape had
    them, cut off or under one another, keys that the page's scale shrinks under a child's
    finger, and a round that a turn breaks."""
    take_shape(browser, *TURNS[0][1:4])
    browser.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
    screen, main = open_page(browser, url)
    screen.key("Return")
    window = screen.wait_window(ROUND[0])
    typist = PadTypist(screen, ROUND[0])
    for name, width, height, mobile, least_shown in TURNS + SHAPES:
        take_shape(browser, width, height, mobile)
        window = settle_shape(screen, ROUND[0], typist, name, outdir, least_shown)
        log(f"{name}: the next problem answered {answer_by_taps(screen, window, typist)} by taps")
    typist.click(window, places.centre(ROUND[0], "Panel2"))
    screen.wait_window(ROUND[0], present=False)
    main = wait_until("the main window whole and centred in the short window",
                      lambda: whole_and_centred(screen, MAIN[0]))
    typist.click(main, TEST_START)
    sheet = PadTypist(screen, SHEET[0])
    settle_shape(screen, SHEET[0], sheet, "short-window-sheet", outdir, SHAPES[-1][4])
    typist.click(screen.wait_window(SHEET[0]), SHEET_CLOSE)
    screen.wait_window(SHEET[0], present=False)
    browser.send("Emulation.setTouchEmulationEnabled", enabled=False)
    browser.send("Emulation.clearDeviceMetricsOverride")


def play_chromium(site, outdir):
    server = cdp.Server(site)
    url = server.start()
    browser = cdp.Chromium(width=1280, height=900)
    try:
        browser.send("Page.enable")
        browser.send("Runtime.enable")
        browser.send("Log.enable")
        # A laptop-sized page on a device with a touch screen: the number pad comes with the
        # exercise windows, the round is played by keys and the sheet by taps on the pad.
        browser.send("Emulation.setDeviceMetricsOverride", width=1280, height=900,
                     deviceScaleFactor=1, mobile=False)
        browser.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        started = time.monotonic()
        screen, main = open_page(browser, url)
        log(f"main window {time.monotonic() - started:.1f} s after navigation")
        check_start_focus(screen, main)
        play_windows(screen, outdir, lambda w, e: check_client(screen, w, e),
                     prefix="web-chromium", sheet_typist=PadTypist(screen, SHEET[0]))
        log("the sheet was answered wholly by taps on the number pad")
        check_keyboard(screen, main, touch=True, typist=PadTypist(screen, SHEET[0]))
        browser.send("Emulation.setTouchEmulationEnabled", enabled=False)
        browser.send("Emulation.clearDeviceMetricsOverride")
        close_and_start_again(screen, outdir, "web-chromium")
        errors = console_errors(browser)
        if errors:
            raise Failure(f"the console reported: {errors}")
        log("the console stayed clean")
        check_one_download(screen, server)
        check_source_link(browser)
        check_accessibility(screen, browser, main, url)
        check_high_density(browser, url, outdir)
        check_turns(browser, url, outdir)

        # A second visit with nothing served: the worker keeps every file.
        wait_page(screen, "the service worker to control the page",
                  "navigator.serviceWorker.controller !== null", seconds=30)
        server.stop()
        browser.send("Page.reload", ignoreCache=False)
        screen, main = open_page(browser, url)
        screen.screenshot(os.path.join(outdir, "web-chromium-offline.png"))
        log("second visit with the server stopped: the main window from the service worker")
    except Failure:
        failure_screenshot(outdir, "chromium")
        raise
    finally:
        browser.close()


def play_webkit(site, outdir):
    server = cdp.Server(site)
    url = server.start()
    driver = WebKitDriver()
    try:
        driver.driver.get(url)
        screen = PageScreen(driver)
        screen.wait_window(MAIN[0], seconds=120)
        wait_page(screen, "the loading view to go", "document.getElementById('loading').hidden")
        time.sleep(0.5)
        play_windows(screen, outdir, lambda w, e: check_client(screen, w, e), prefix="web-webkit")
        main = close_and_start_again(screen, outdir, "web-webkit")
        # Last, and the menu once: after a menu, WebKitGTK's driver's clicks and right clicks no
        # longer reached the program (no second menu, the sheet's 閉じる not taken).
        check_keyboard(screen, main, touch=False, toggles=1, close=False)
    except Failure:
        failure_screenshot(outdir, "webkit")
        raise
    finally:
        driver.close()
        server.stop()


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("chromium", "webkit"):
        print(__doc__, file=sys.stderr)
        return 2
    engine, site, outdir = sys.argv[1], os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3])
    os.makedirs(outdir, exist_ok=True)
    return run_within(
        PLAY_SECONDS, lambda: (play_chromium if engine == "chromium" else play_webkit)(site, outdir),
        f"{engine}: the whole play passed")


if __name__ == "__main__":
    sys.exit(main())
