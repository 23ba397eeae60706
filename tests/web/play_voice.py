# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Hears the web page: a browser plays into a PulseAudio server of the play's own
(tests/lib/heard.py), whose null sink's monitor is recorded while a repeat round at the easiest
level is played by keys, each problem answered from what the voice said. Debian's Chromium runs
headless over the DevTools protocol; WebKitGTK's MiniBrowser through its WebDriver, in the X
server that the caller gives it (xvfb-run), playing through GStreamer's pulsesink.

usage: play_voice.py chromium|webkit SITE_DIR BUILD_DIR

BUILD_DIR is the web build's folder: its voice/clips holds the clips (the index and the block of
samples) and the chunk table, what the page's voice is made of. The play checks, from what the
page reports (its resource timing, and each start of an audio source, which the play watches) and
what the sink hears:
  - before the first key, the page has fetched the chunks of the three start texts and no other,
    and has made no audio context (one made before a gesture stays suspended, and Chromium warns
    on its console that it "was not allowed to start"; headless, it does not warn);
  - the round's opening and each new problem are heard: of the easiest level's sixteen sums (after
    the start text at the opening) the one whose clip matches the recording best must match it as
    the other real-audio plays judge (heard.py), and its sum, typed, must be taken as the right
    answer; the opening, its start text played at once and its problem after it, is heard as the
    one clip of both with the pause between; each problem starts one more sounding source in the
    page's audio context, which runs; each chunk the utterance's words need has been fetched
    once, not again;
  - with the speaker switch clicked off, two problems are silent and start no source; clicked on
    again, the next problem is heard;
  - in Chromium, every chunk fetched is in the service worker's cache of chunks; with the server
    stopped, the page opened again says the round's opening when its chunks are all kept, its
    start text alone when only the start texts' were, and nothing otherwise; a chunk fetched
    before comes whole from the worker, one never wanted not at all (the worker keeps none
    ahead).
It also prints the first word, from the keydown of the Enter that opens the round reaching the
page to the opening's first sound, and from each answer's key release to its problem's first sound
(measured, not judged: bench/web_first_word.py is the benchmark).

Screenshots go to OUTPUT_DIR (BUILD_DIR) as web-voice-*.png (web-webkit-voice-*.png in WebKit);
a failure leaves its -failure.png and the recording as its -recording.raw (16 kHz mono s16le).
"""

import os
import shutil
import signal
import statistics
import sys
import tempfile
import time

import heard
from pixelplay import (
    MAIN, ROUND, ROUND_BAR, ROUND_BOX, Failure, count, is_blue_fill, log, wait_until)
import cdp
from play_browser import PageScreen, WebKitDriver, open_page, wait_page

PLAY_SECONDS = 300
KEY_HOLD = 0.12
START_TEXT = "くりかえし練習をはじめます"
START_TEXTS = [START_TEXT, "くみあわせ基本練習をはじめます", "テストをはじめます"]
EASIEST = [(a, b) for a in range(1, 5) for b in range(1, 5)]  # the easiest level's sums
SPEAKER_SWITCH = 32  # its centre from the window's right and bottom edges (app/speakerswitch.h)
QUIET = 0.7  # seconds of silence after its sound by which an utterance has ended


def sum_words(a, b):
    return f"{a} たす {b} は"


class ChunkTable:
    """The page's chunks of samples (voice/split_chunks.py's chunks.txt)."""

    def __init__(self, path):
        self.chunks = []
        with open(path, encoding="utf-8") as table:
            for line in table:
                place, name = line.rstrip("\n").split("\t")
                start, length = (int(n) for n in place.split("+"))
                self.chunks.append((start, start + length, name))

    def names(self, segments):
        """The chunk files that the segments lie in."""
        return {name for start, end, name in self.chunks
                for segment in segments if segment is not None
                if start < segment[0] + segment[1] and segment[0] < end}


# Watches the page's audio: each start of a source that sounds (the page's silence that opens the
# device at the first gesture is left out) and its context's state then; and when each keydown
# reaches the page or the program's frame (Qt's hidden text input, which takes the keys, is in the
# page), on the page's clock.
WATCH_JS = """(() => {
  if (globalThis.voiceMarks) return true;
  const marks = globalThis.voiceMarks = { sounding: 0, states: [], keys: [] };
  const frame = document.getElementById('screen').contentWindow;
  for (const view of [window, frame]) {
    const shift = view.performance.timeOrigin - performance.timeOrigin;
    view.addEventListener('keydown', () => marks.keys.push(view.performance.now() + shift), true);
  }
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (...args) {
    const samples = this.buffer ? this.buffer.getChannelData(0) : [];
    if (samples.some(sample => sample !== 0)) {
      marks.sounding += 1;
      marks.states.push(this.context.state);
      marks.started = [...(marks.started || []), performance.now()];
    }
    return start.apply(this, args);
  };
  return true;
})()"""
PAGE_JS = """(() => {
  const marks = globalThis.voiceMarks || { sounding: 0, states: [] };
  const voice = globalThis.fuwarikoVoice;
  return { requests: performance.getEntriesByType('resource').map(e => e.name)
             .filter(name => name.includes('/voice/')).map(name => name.split('/').pop()),
           sources: marks.sounding, states: marks.states, keys: marks.keys || [],
           context: voice && voice.context ? voice.context.state : null };
})()"""


class Page:
    """What the page reports of its voice: the chunk files fetched, in order (its resource
    timing), the sounding sources started, and its audio context's state."""

    def __init__(self, driver):
        self.driver = driver
        driver.evaluate(WATCH_JS)
        self.requests = []
        self.sources = 0
        self.states = []
        self.context = None

    def update(self):
        found = self.driver.evaluate(PAGE_JS)
        self.requests = found["requests"]
        self.sources = found["sources"]
        self.states = found["states"] + ([found["context"]] if found["context"] else [])
        self.context = found["context"]
        self.keys = found["keys"]
        return self


def release(screen, key):
    """Presses and releases `key`; the recording's place at the release."""
    name, code, number, text = key
    params = {"key": name, "code": code, "windowsVirtualKeyCode": number, "modifiers": 0}
    screen.driver.key(True, dict(params, text=text))
    time.sleep(KEY_HOLD)
    screen.driver.key(False, params)
    return screen.recorder.now()


def press_opening(screen, page):
    """Enter, which opens the repeat practice from the main window: the recording's places at the
    release and at the keydown's arrival in the page. The arrival is placed by the page's clock
    from a moment just before the press, so that a slow driver (WebKit's takes a few hundred ms
    for the press and the release) does not count; it may fall a few ms early, never late."""
    before = screen.recorder.now()
    clock = screen.driver.evaluate("performance.now()")
    moment = release(screen, ENTER)
    keys = [key for key in page.update().keys if key >= clock]
    if not keys:
        raise Failure("the Enter's keydown never reached the page")
    return moment, before + round((keys[0] - clock) / 1000 * heard.RATE)


def digit_key(digit):
    return str(digit), f"Digit{digit}", ord(str(digit)), str(digit)


ENTER = ("Enter", "Enter", 13, "\r")


def wait_utterance(recorder, moment, seconds=8.0):
    """Waits until the recording after `moment` has had its sound and QUIET seconds of silence
    after it, or `seconds` have gone; the recording then."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        recording = recorder.samples()
        span = heard.sound_span(recording, moment)
        if span is not None and recording.size - span[1] > QUIET * heard.RATE:
            return recording
        time.sleep(0.1)
    return recorder.samples()


def hear(screen, clips, candidates, moment, what):
    """The candidate (a list of phrases) heard from `moment` on, judged as heard.py judges; its
    delay from `moment` to its first sound."""
    recording = wait_utterance(screen.recorder, moment)
    # A pause longer than QUIET inside the utterance (its second part late) ends the wait early:
    # the recording is then waited for until the longest candidate could have ended.
    longest = moment + max(clips.audio(words).size for words in candidates) + heard.RATE // 2
    wait_until("the recording to reach the utterance's end",
               lambda: screen.recorder.now() >= longest, seconds=10)
    recording = screen.recorder.samples()
    best = None
    for words in candidates:
        found = heard.heard_as(recording, clips.audio(words), moment)
        if found is not None and (best is None or found[0] > best[1][0]):
            best = (words, found)
    if best is None:
        raise Failure(f"{what}: nothing heard")
    words, (ncc, length, expected, delay) = best
    log(f"{what}: heard {' / '.join(words)!r}, correlation {ncc:.3f}, sound {length:.3f} s for "
        f"the clip's {expected:.3f} s, first sound {delay * 1000:.0f} ms after the key")
    if ncc < heard.MIN_CORRELATION:
        raise Failure(f"{what}: the best clip correlates {ncc:.3f}, under "
                      f"{heard.MIN_CORRELATION}")
    if abs(length - expected) > heard.LENGTH_TOLERANCE:
        raise Failure(f"{what}: sound of {length:.3f} s, the clip's {expected:.3f} s")
    return words, delay


def silent(screen, moment, what, seconds=2.5):
    time.sleep(seconds)
    stretch = screen.recorder.samples()[moment:]
    peak = float(abs(stretch).max()) if stretch.size else 0.0
    log(f"{what}: peak {peak:.0f} over {stretch.size / heard.RATE:.1f} s")
    if stretch.size < heard.RATE or peak > heard.SOUND:
        raise Failure(f"{what}: sound (peak {peak:.0f}) where there must be silence")


def bar(screen, window):
    return count(screen.grab(window, ROUND_BAR), is_blue_fill)


def answer(screen, window, value, what):
    """Types `value`, which must be taken: the progress bar moves on (the tenth answer hides it).
    The recording's place at the release of its last key."""
    before = bar(screen, window)
    for digit in str(value)[:-1]:
        release(screen, digit_key(digit))
    moment = release(screen, digit_key(str(value)[-1]))
    wait_until(f"{what}: {value} taken", lambda: bar(screen, window) != before, seconds=3)
    return moment


def answer_by_trying(screen, window, empty_box, what):
    """The problem's answer found by typing the easiest level's totals in turn (the voice being
    off); the recording's place at the release of the right one."""
    for value in range(2, 9):
        before = bar(screen, window)
        moment = release(screen, digit_key(value))
        try:
            wait_until("the bar", lambda: bar(screen, window) > before, seconds=0.6)
            log(f"{what}: {value}")
            return moment
        except Failure:
            screen.key("BackSpace")
            wait_until("the box to empty", lambda: screen.grab(window, ROUND_BOX) == empty_box)
    raise Failure(f"{what}: no total of the easiest level was taken")


def click_switch(screen, window):
    screen.click(window, (ROUND[1] - SPEAKER_SWITCH, ROUND[2] - SPEAKER_SWITCH))


def check_fetched(page, table, clips, words, what):
    """Every chunk of `words` fetched by now, and no chunk fetched twice."""
    needed = table.names(clips.segments(words))
    missing = needed - set(page.requests)
    if missing:
        raise Failure(f"{what}: the chunks {sorted(missing)} of its words were never fetched")
    twice = {name for name in page.requests if page.requests.count(name) > 1}
    if twice:
        raise Failure(f"{what}: chunks fetched more than once: {sorted(twice)}")


def open_browser(engine, url, recorder):
    """The browser playing into the recorder's sink, the page open at `url`: (browser or None,
    screen)."""
    if engine == "chromium":
        browser = cdp.Chromium(width=1280, height=900, sound_server=recorder.server)
        for domain in ("Page", "Runtime"):
            browser.send(f"{domain}.enable")
        screen, _ = open_page(browser, url)
    else:
        os.environ["PULSE_SERVER"] = recorder.server
        driver = WebKitDriver()
        browser = None
        screen = PageScreen(driver)
        try:
            driver.driver.get(url)
            screen.wait_window(MAIN[0], seconds=120)
            wait_page(screen, "the loading view to go", "document.getElementById('loading').hidden")
        except Exception:
            driver.close()
            raise
        time.sleep(0.5)
    screen.recorder = recorder
    return browser, screen


def play(engine, site, build, outdir, recorder):
    clips = heard.Clips(os.path.join(build, "voice", "clips"))
    table = ChunkTable(os.path.join(build, "voice", "clips", "chunks", "chunks.txt"))
    server = cdp.Server(site)
    url = server.start()
    browser, screen = open_browser(engine, url, recorder)
    prefix = "web-voice" if engine == "chromium" else "web-webkit-voice"
    try:
        page = Page(screen.driver)
        starts = table.names(clips.segments(START_TEXTS))
        # The start texts' chunks are asked for at idle after the first frame.
        wait_until("the start texts' chunks", lambda: starts <= set(page.update().requests),
                   seconds=20)
        if set(page.requests) != starts:
            raise Failure(f"before any word was wanted the page fetched {sorted(page.requests)}, "
                          f"not the start texts' {sorted(starts)}")
        if page.context is not None:
            raise Failure(f"an audio context made before the first gesture ({page.context})")
        log(f"main window up; the start texts' {len(starts)} chunks fetched, no other; no audio "
            "context yet")

        delays = []
        moment, pressed = press_opening(screen, page)
        window = screen.wait_window(ROUND[0])
        words, delay = hear(screen, clips, [[START_TEXT, sum_words(*s)] for s in EASIEST], moment,
                            "the opening")
        log(f"the first word: the opening's first sound "
            f"{delay * 1000 + (moment - pressed) / heard.RATE * 1000:.0f} ms after the Enter's "
            "keydown reached the page")
        delays.append(delay)
        time.sleep(0.3)
        empty_box = screen.grab(window, ROUND_BOX)
        screen.screenshot(os.path.join(outdir, f"{prefix}-round.png"))
        # The start text plays at once and its problem after it; the two play as one source
        # where the problem's chunks had come with the start texts'.
        opening_sources = 1 if table.names(clips.segments(words[1:])) <= starts else 2
        sources = opening_sources - 1
        for problem in range(1, 11):
            what = f"problem {problem}"
            page.update()
            if problem in (8, 9):
                if page.sources != sources:
                    raise Failure(f"{what}: {page.sources - sources} sources started with the "
                                  "switch off")
            else:
                if page.sources != sources + 1:
                    raise Failure(f"{what}: {page.sources - sources} sources started, not one")
                if "running" not in page.states:
                    raise Failure(f"{what}: the page's AudioContext never ran: {page.states}")
                check_fetched(page, table, clips, words, what)
            sources = page.sources
            if problem == 7:
                click_switch(screen, window)
                log("speaker switch clicked off")
                time.sleep(0.3)
                screen.screenshot(os.path.join(outdir, f"{prefix}-switch-off.png"))
            if problem == 9:
                click_switch(screen, window)
                log("speaker switch clicked on")
            if problem in (8, 9):
                moment = answer_by_trying(screen, window, empty_box, what)
            else:
                moment = answer(screen, window, sum(int(w) for w in words[-1].split()[::2]), what)
            if problem == 10:
                break
            if problem in (7, 8):
                silent(screen, moment, f"problem {problem + 1} with the switch off")
                continue
            words, delay = hear(screen, clips, [[sum_words(*s)] for s in EASIEST], moment,
                                f"problem {problem + 1}")
            delays.append(delay)
        log(f"first sound after the key's release: median {statistics.median(delays) * 1000:.0f} "
            f"ms, range {min(delays) * 1000:.0f}-{max(delays) * 1000:.0f} ms over "
            f"{len(delays)} utterances")

        if engine == "webkit":
            return
        page.update()
        fetched = set(page.requests)
        kept = set(wait_until("the worker's cache of chunks", lambda: browser.evaluate("""
            caches.open('fuwariko-voice').then(cache => cache.keys())
              .then(keys => keys.map(r => r.url.split('/').pop()))""") or None, seconds=10))
        log(f"{len(fetched)} chunks fetched ({', '.join(sorted(fetched))}); "
            f"{len(kept)} in the worker's cache")
        if kept != fetched:
            raise Failure(f"the worker's cache of chunks {sorted(kept)} is not what was fetched")

        # Offline: the opening is said where all its chunks are kept.
        wait_until("the service worker to control the page", lambda: browser.evaluate(
            "navigator.serviceWorker.controller !== null"), seconds=30)
        server.stop()
        browser.send("Page.reload", ignoreCache=False)
        screen, main = open_page(browser, url)
        screen.recorder = recorder
        Page(screen.driver)
        moment = release(screen, ENTER)
        screen.wait_window(ROUND[0])
        wait_utterance(recorder, moment, seconds=5)
        # Long enough for the whole opening, where only its start text was kept and said.
        time.sleep(2)
        recording = recorder.samples()
        scored = [(heard.heard_as(recording, clips.audio([START_TEXT, sum_words(*s)]), moment),
                   s) for s in EASIEST]
        scored = [(found[0], s) for found, s in scored if found is not None]
        best = max(scored) if scored else None
        start_alone = heard.heard_as(recording, clips.audio([START_TEXT]), moment)
        if best is not None and best[0] >= heard.MIN_CORRELATION:
            words = [START_TEXT, sum_words(*best[1])]
            if not table.names(clips.segments(words)) <= kept:
                raise Failure(f"offline, {words} was heard without its chunks in the cache")
            log(f"offline: the opening {' / '.join(words)!r} heard from the worker's cache "
                f"(correlation {best[0]:.3f})")
        elif start_alone is not None and start_alone[0] >= heard.MIN_CORRELATION and \
                abs(start_alone[1] - start_alone[2]) <= heard.LENGTH_TOLERANCE:
            # The start text, fetched ahead and kept, plays; the problem's chunks were not.
            log("offline: the start text heard from the worker's cache, the problem's chunks not "
                f"kept (correlation {start_alone[0]:.3f})")
        else:
            peak = float(abs(recording[moment:]).max()) if recording.size > moment else 0.0
            if peak > heard.SOUND:
                raise Failure("offline: an opening was heard that matches no clip")
            log("offline: the opening was not kept: silence")
        # What was heard once comes from the worker offline; what was not was never fetched
        # ahead, at install or since.
        heard_once = sorted(fetched)[0]
        never = sorted({name for _, _, name in table.chunks} - fetched)[0]
        sizes = {name: browser.evaluate(f"""fetch('voice/{name}').then(r => r.ok ?
            r.arrayBuffer().then(b => b.byteLength) : -r.status, () => 'failed')""")
                 for name in (heard_once, never)}
        on_disk = os.path.getsize(os.path.join(site, "voice", heard_once))
        log(f"offline fetches: {sizes} ({heard_once} is {on_disk} bytes)")
        if sizes[heard_once] != on_disk:
            raise Failure(f"offline, the chunk {heard_once} heard before is not served whole")
        if sizes[never] != "failed":
            raise Failure(f"offline, the chunk {never} never wanted was served: kept ahead")
        screen.screenshot(os.path.join(outdir, f"{prefix}-offline.png"))
    except Failure:
        try:
            PageScreen.last.screenshot(os.path.join(outdir, f"{prefix}-failure.png"))
        except Exception as error:
            log(f"no screenshot: {error}")
        raise
    finally:
        (browser or screen.driver).close()
        server.stop()


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("chromium", "webkit"):
        print(__doc__, file=sys.stderr)
        return 2
    engine = sys.argv[1]
    site, build = os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3])

    def stop(signum, frame):
        raise Failure("out of time")

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGALRM, stop)
    signal.alarm(PLAY_SECONDS)
    folder = tempfile.mkdtemp(prefix="fuwariko-voice-")
    recorder = heard.Recorder(folder, log)
    try:
        play(engine, site, build, build, recorder)
        log("PASS")
        return 0
    except Failure as error:
        log(f"FAIL: {error}")
        name = "web-voice" if engine == "chromium" else "web-webkit-voice"
        shutil.copyfile(recorder.path, os.path.join(build, f"{name}-recording.raw"))
        return 1
    finally:
        recorder.stop()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
