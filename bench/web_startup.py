# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The web page's start in headless Chromium: the time from navigation to the first frame that
shows the main window complete, against a page with one label built with the same Qt, in turn;
the first visit's download; and the renderer's memory then.

usage: web_startup.py SITE_DIR YARDSTICK_DIR [RUNS]

Each run is a fresh browser profile (nothing cached), the page served from a loopback port. The
page's frames come from the DevTools screencast, each with its time; the first complete frame is
the first one equal to the frame the page settles on (once a window is shown, 1.5 s without
change). Prints, for each page, the median and the range over RUNS (default 7), and the bytes the
first visit fetched.
"""

import base64
import io
import os
import statistics
import sys
import time

from PIL import Image, ImageChops

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "lib"))
import cdp  # noqa: E402

SETTLE = 1.5  # seconds without a new frame that count as settled, once a window is there

# Whether the page shows a window of the program yet, painted: Qt puts each window in the shadow
# root of the container it is given, drawn on a canvas of its own. Until then a page may stay
# unchanged for longer than SETTLE (a blank page while the code compiles on a loaded machine)
# without having settled. The program's page gives that container in a frame of its own (its
# screen), the one-label page in the page itself.
HAS_WINDOW = """[document, ...Array.from(document.querySelectorAll('iframe'),
                                          f => f.contentDocument).filter(d => d)]
  .some(doc => Array.from(doc.querySelectorAll('div')).some(d => d.shadowRoot &&
    Array.from(d.shadowRoot.querySelectorAll('.qt-window canvas')).some(c => c.width > 0 &&
      c.getContext('2d').getImageData(c.width >> 1, c.height >> 1, 1, 1).data[3] > 0)))"""


def frames_until_settled(browser, seconds=60):
    """The screencast's frames, (time, image), from now until the page has shown a window and then
    stayed the same for SETTLE seconds."""
    frames = []
    deadline = time.monotonic() + seconds
    last_new = time.monotonic()
    asked = None  # the id of the window question not yet answered
    has_window = False
    browser.socket.settimeout(0.2)
    while time.monotonic() < deadline:
        try:
            message = cdp.json.loads(browser.socket.recv())
        except Exception:
            if frames and time.monotonic() - last_new > SETTLE:
                if has_window:
                    break
                if asked is None:
                    browser.next_id += 1
                    asked = browser.next_id
                    browser.socket.send(cdp.json.dumps({
                        "id": asked, "method": "Runtime.evaluate",
                        "params": {"expression": HAS_WINDOW, "returnByValue": True}}))
            continue
        if asked is not None and message.get("id") == asked:
            asked = None
            has_window = bool(message.get("result", {}).get("result", {}).get("value"))
            if not has_window:
                last_new = time.monotonic()  # wait another SETTLE before asking again
        elif message.get("method") == "Page.screencastFrame":
            params = message["params"]
            browser.socket.send(cdp.json.dumps({"id": 0, "method": "Page.screencastFrameAck",
                                                "params": {"sessionId": params["sessionId"]}}))
            image = Image.open(io.BytesIO(base64.b64decode(params["data"]))).convert("RGB")
            frames.append((params["metadata"]["timestamp"], image))
            last_new = time.monotonic()
        elif message.get("method") == "Network.loadingFinished":
            browser.events.append(message)
        elif message.get("method") == "Page.frameStartedLoading":
            browser.events.append(message)
    browser.socket.settimeout(120)
    if not has_window:
        raise RuntimeError("the page showed no window within %d s" % seconds)
    return frames


def renderer_memory(browser):
    """Resident memory of the browser's renderer processes (its descendants), bytes."""
    parents = {}
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/stat") as file:
                parents[int(pid)] = int(file.read().rsplit(")", 1)[1].split()[1])
        except OSError:
            continue

    def descends(pid):
        while pid > 1:
            if pid == browser.process.pid:
                return True
            pid = parents.get(pid, 0)
        return False

    total = 0
    for pid in parents:
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as file:
                if b"--type=renderer" not in file.read() or not descends(pid):
                    continue
            with open(f"/proc/{pid}/status") as file:
                total += next(int(line.split()[1]) * 1024 for line in file
                              if line.startswith("VmRSS:"))
        except (OSError, StopIteration):
            continue
    return total


def one_run(url):
    browser = cdp.Chromium(width=1280, height=900)
    try:
        browser.send("Page.enable")
        browser.send("Network.enable")
        browser.send("Page.startScreencast", format="png", everyNthFrame=1)
        started = time.time()
        browser.send("Page.navigate", url=url)
        frames = frames_until_settled(browser)
        final = frames[-1][1]
        first = next(stamp for stamp, image in frames
                     if ImageChops.difference(image, final).getbbox() is None)
        fetched = sum(event["params"].get("encodedDataLength", 0) for event in browser.events
                      if event["method"] == "Network.loadingFinished")
        return first - started, fetched, renderer_memory(browser)
    finally:
        browser.close()


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__, file=sys.stderr)
        return 2
    runs = int(sys.argv[3]) if len(sys.argv) == 4 else 7
    pages = {"program": sys.argv[1], "one label": sys.argv[2]}
    servers = {name: cdp.Server(folder) for name, folder in pages.items()}
    urls = {name: server.start() for name, server in servers.items()}
    results = {name: [] for name in pages}
    for _ in range(runs):
        for name in pages:
            results[name].append(one_run(urls[name]))
    for name, values in results.items():
        times = [v[0] * 1000 for v in values]
        print(f"{name}: first complete frame {statistics.median(times):.0f} ms "
              f"({min(times):.0f}–{max(times):.0f}), fetched {values[0][1] / 1e6:.2f} MB, "
              f"renderer memory {statistics.median(v[2] for v in values) / 2**20:.0f} MiB")
    ratio = (statistics.median(v[0] for v in results["program"]) /
             statistics.median(v[0] for v in results["one label"]))
    print(f"program / one label: {ratio:.2f}")
    for server in servers.values():
        server.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
