# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The web page's first word: the time from the Enter that opens the repeat practice to the first
sound of its opening ("くりかえし練習をはじめます", then the first problem), in Chromium (headless,
over the DevTools protocol) and in WebKitGTK (MiniBrowser through its WebDriver, in an X server
of its own: run it under xvfb-run), each playing into a PulseAudio null sink whose monitor is
recorded (tests/lib/heard.py), as the voice plays hear the page.

usage: web_first_word.py SITE_DIR BUILD_DIR [RUNS] [chromium|webkit|both] [--idle SECONDS]

Each run is a fresh browser with a fresh profile, the site served from a loopback port. Once the
main window shows, the page is left alone for --idle seconds (default 3: a child finds the key),
then Enter is pressed, held 120 ms and released. The time counts from just before the press, the
hold included, to the first sound in the recording; each clip starts with 50 ms of silence, which
is counted too. The utterance must match its clip (heard.py's judgement), or the run counts as
lost. Also printed, from the page's own clock: when the keydown reached the program's frame, when
the utterance's source was started, the audio context's state and latencies, and the chunks the
page had fetched before the key (with their bytes).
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
from pixelplay import MAIN, ROUND, log  # noqa: E402
from play_browser import ChromiumDriver, PageScreen, WebKitDriver, wait_page  # noqa: E402

START_TEXT = "くりかえし練習をはじめます"
EASIEST = [(a, b) for a in range(1, 5) for b in range(1, 5)]
KEY_HOLD = 0.12
ENTER = {"key": "Enter", "code": "Enter", "windowsVirtualKeyCode": 13, "modifiers": 0}

# Marks in the page, on the top window's clock: each keydown that reaches the program's frame, and
# each start of an audio source with its context's state and latencies.
WATCH_JS = """(() => {
  const marks = globalThis.firstWordMarks = { keys: [], starts: [] };
  // Qt's hidden text input, which takes the keys, is in the page; the touches go to the frame.
  const frame = document.getElementById('screen').contentWindow;
  for (const win of [window, frame]) {
    const shift = win.performance.timeOrigin - performance.timeOrigin;
    win.addEventListener('keydown', () => marks.keys.push(win.performance.now() + shift), true);
  }
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (...args) {
    const c = this.context;
    marks.starts.push({ at: performance.now(), state: c.state, base: c.baseLatency,
                        output: c.outputLatency, length: this.buffer ? this.buffer.length : 0 });
    return start.apply(this, args);
  };
  return true;
})()"""
CHUNKS_JS = """performance.getEntriesByType('resource').filter(e => e.name.includes('/voice/'))
  .map(e => [e.name.split('/').pop(), e.startTime, e.responseEnd])"""
MARKS_JS = "globalThis.firstWordMarks"
NOW_JS = "performance.now()"


def opening(driver, recorder, clips, site, idle):
    """One opening: (seconds from the press to the first sound, or None when lost; notes)."""
    screen = PageScreen(driver)
    screen.wait_window(MAIN[0], seconds=120)
    wait_page(screen, "the loading view to go", "document.getElementById('loading').hidden")
    time.sleep(idle)
    driver.evaluate(WATCH_JS)
    before = driver.evaluate(CHUNKS_JS) or []
    fetched = sorted({name for name, _, _ in before})
    size = sum(os.path.getsize(os.path.join(site, "voice", name)) for name in fetched)
    moment = recorder.now()
    pressed = driver.evaluate(NOW_JS)
    driver.key(True, dict(ENTER, text="\r"))
    time.sleep(KEY_HOLD)
    driver.key(False, ENTER)
    screen.wait_window(ROUND[0], seconds=20)
    time.sleep(4.5)
    recording = recorder.samples()
    best = None
    for s in EASIEST:
        found = heard.heard_as(recording, clips.audio([START_TEXT, f"{s[0]} たす {s[1]} は"]),
                               moment)
        if found is not None and (best is None or found[0] > best[0]):
            best = found
    marks = driver.evaluate(MARKS_JS) or {}
    after = driver.evaluate(CHUNKS_JS) or []
    keys = [(k - pressed) / 1000 for k in marks.get("keys", [])]  # the page's clock is in ms
    starts = marks.get("starts", [])
    notes = (f"{len(fetched)} chunks ({size} bytes) fetched before the key; keydown in the frame "
             f"{keys[0] * 1000:.0f} ms" if keys else "no keydown seen")
    for start in starts:
        notes += (f"; source {start['length']} samples started {start['at'] - pressed:.0f}"
                  f" ms, context {start['state']}, latency {1000 * (start['base'] or 0):.0f} + "
                  f"{1000 * (start['output'] or 0):.0f} ms")
    late = [(n, s - pressed, e - pressed) for n, s, e in after if s > pressed]
    for name, s, e in late:
        notes += f"; {name} fetched {s:.0f}-{e:.0f} ms"
    if best is None or best[0] < heard.MIN_CORRELATION or \
            abs(best[1] - best[2]) > heard.LENGTH_TOLERANCE:
        return None, notes + (f"; heard badly {best}" if best else "; nothing heard")
    return best[3], notes + f"; correlation {best[0]:.3f}"


def run_chromium(site, clips, recorder, idle):
    server = cdp.Server(site)
    url = server.start()
    browser = cdp.Chromium(width=1280, height=900, sound_server=recorder.server)
    try:
        browser.send("Page.enable")
        browser.send("Page.navigate", url=url)
        return opening(ChromiumDriver(browser), recorder, clips, site, idle)
    finally:
        browser.close()
        server.stop()


def run_webkit(site, clips, recorder, idle):
    server = cdp.Server(site)
    url = server.start()
    os.environ["PULSE_SERVER"] = recorder.server
    driver = WebKitDriver()
    try:
        driver.driver.get(url)
        return opening(driver, recorder, clips, site, idle)
    finally:
        driver.close()
        server.stop()


def main():
    args = [a for a in sys.argv[1:]]
    idle = 3.0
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
    times = {engine: [] for engine in engines}
    lost = {engine: 0 for engine in engines}
    with tempfile.TemporaryDirectory(prefix="fuwariko-first-word-") as folder:
        recorder = heard.Recorder(folder, log)
        try:
            for run in range(runs):
                for engine in engines:  # in turn, so that the load falls on both alike
                    play = run_chromium if engine == "chromium" else run_webkit
                    delay, notes = play(site, clips, recorder, idle)
                    load = os.getloadavg()[0]
                    if delay is None:
                        lost[engine] += 1
                        log(f"{engine} run {run + 1}: lost (load {load:.1f}): {notes}")
                    else:
                        times[engine].append(delay)
                        log(f"{engine} run {run + 1}: first sound {delay * 1000:.0f} ms after the "
                            f"press (load {load:.1f}): {notes}")
        finally:
            recorder.stop()
    for engine in engines:
        found = times[engine]
        if found:
            print(f"{engine}: first word median {statistics.median(found) * 1000:.0f} ms, range "
                  f"{min(found) * 1000:.0f}-{max(found) * 1000:.0f} ms over {len(found)} runs, "
                  f"{lost[engine]} lost", flush=True)
        else:
            print(f"{engine}: every run lost", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
