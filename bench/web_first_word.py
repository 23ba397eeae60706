# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The web page's first word: the time from the Enter that opens the repeat practice to the first
sound of its opening ("くりかえし練習をはじめます", then the first problem), in Chromium (headless,
over the DevTools protocol) and in WebKitGTK (MiniBrowser through its WebDriver, in an X server
of its own: run it under xvfb-run), each playing into a PulseAudio null sink whose monitor is
recorded, as the voice plays hear the page (tests/web/play_voice.py, whose helpers this uses).

usage: web_first_word.py SITE_DIR BUILD_DIR [RUNS] [chromium|webkit|both] [--idle SECONDS]

Each run is a fresh browser with a fresh profile, the site served from a loopback port; the
browsers take turns, so that the machine's load falls on both alike. Once the main window shows
and the page has its start texts' chunks, it is left alone for --idle seconds (default 2: a child
finds the key), then Enter is pressed, held 120 ms and released. The time counts from the
keydown's arrival in the page (placed on the recording by the page's clock, never late) to the
first sound in the recording; each clip starts with 50 ms of silence, which is counted. The
opening must match its clip as the plays judge it, or the run counts as lost (a stutter). Also
printed for each run, on the page's clock from the keydown: when the opening's sources started,
and when any chunk fetched after the key came.
"""

import os
import statistics
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "lib"))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "web"))
import cdp  # noqa: E402
import heard  # noqa: E402
from pixelplay import ROUND, Failure, log, wait_until  # noqa: E402
from play_voice import (  # noqa: E402
    EASIEST, START_TEXT, START_TEXTS, ChunkTable, Page, hear, open_browser, press_opening,
    sum_words)

CHUNKS_JS = """performance.getEntriesByType('resource').filter(e => e.name.includes('/voice/'))
  .map(e => [e.name.split('/').pop(), e.startTime, e.responseEnd])"""


def opening(engine, site, clips, table, recorder, idle):
    """One opening in a fresh browser: (seconds from the keydown to the first sound, or None when
    lost; notes)."""
    server = cdp.Server(site)
    url = server.start()
    try:
        browser, screen = open_browser(engine, url, recorder)
    except Exception:
        server.stop()
        raise
    try:
        page = Page(screen.driver)
        starts = table.names(clips.segments(START_TEXTS))
        try:
            wait_until("the start texts' chunks", lambda: starts <= set(page.update().requests),
                       seconds=10)
        except Failure:
            log("the page fetched no chunk ahead")  # as before it did
        time.sleep(idle)
        moment, pressed = press_opening(screen, page)
        keydown = page.keys[-1]
        screen.wait_window(ROUND[0])
        try:
            _, delay = hear(screen, clips, [[START_TEXT, sum_words(*s)] for s in EASIEST], moment,
                            f"{engine}: the opening")
            delay += (moment - pressed) / heard.RATE
        except Failure as error:
            delay, lost = None, str(error)
        marks = screen.driver.evaluate("globalThis.voiceMarks") or {}
        notes = ", ".join(f"source at {at - keydown:.0f} ms" for at in marks.get("started", []))
        for name, start, end in screen.driver.evaluate(CHUNKS_JS) or []:
            if start > keydown:
                notes += f", {name} fetched {start - keydown:.0f}-{end - keydown:.0f} ms"
        return delay, notes if delay is not None else f"{lost}; {notes}"
    finally:
        (browser or screen.driver).close()
        server.stop()


def main():
    args = list(sys.argv[1:])
    idle = 2.0
    if "--idle" in args:
        at = args.index("--idle")
        idle = float(args[at + 1])
        del args[at:at + 2]
    if len(args) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    site, build = os.path.abspath(args[0]), os.path.abspath(args[1])
    runs = int(args[2]) if len(args) > 2 else 5
    which = args[3] if len(args) > 3 else "both"
    engines = ["chromium", "webkit"] if which == "both" else [which]
    clips = heard.Clips(os.path.join(build, "voice", "clips"))
    table = ChunkTable(os.path.join(build, "voice", "clips", "chunks", "chunks.txt"))
    times = {engine: [] for engine in engines}
    lost = {engine: 0 for engine in engines}
    loads = []
    with tempfile.TemporaryDirectory(prefix="fuwariko-first-word-") as folder:
        recorder = heard.Recorder(folder, log)
        try:
            for run in range(runs):
                for engine in engines:
                    try:
                        delay, notes = opening(engine, site, clips, table, recorder, idle)
                    except Exception as error:  # a driver's fault, not the page's: not counted
                        log(f"{engine} run {run + 1}: not run: {error}")
                        continue
                    load = os.getloadavg()[0]
                    loads.append(load)
                    if delay is None:
                        lost[engine] += 1
                        log(f"{engine} run {run + 1}: lost (load {load:.1f}): {notes}")
                    else:
                        times[engine].append(delay)
                        log(f"{engine} run {run + 1}: first sound {delay * 1000:.0f} ms after the "
                            f"keydown (load {load:.1f}): {notes}")
        finally:
            recorder.stop()
    for engine in engines:
        found = times[engine]
        if found:
            print(f"{engine}: first word median {statistics.median(found) * 1000:.0f} ms, range "
                  f"{min(found) * 1000:.0f}-{max(found) * 1000:.0f} ms over {len(found)} runs, "
                  f"{lost[engine]} lost (load {min(loads):.0f}-{max(loads):.0f})", flush=True)
        else:
            print(f"{engine}: every run lost", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
