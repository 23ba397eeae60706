# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""A new version of the site, served while the page is open, as a teacher puts one on the
school's server, in Debian's Chromium (headless, over the DevTools protocol).

usage: play_update.py SITE_DIR OUTPUT_DIR

The page of build A is opened and a repeat round started; then build B is served (a copy of A with
its own build name, one changed file under its new hash name and the page marked B), first as if
copied halfway (B's worker with A's page: it must keep nothing), then whole. B's worker
fetches B while the round goes on: the page must stay A, the round open and answered, until the
round is closed; then the page must load itself again as B, with B's files only, and drop A's
cache once it runs. Build C, served while only the main window shows, must be taken at once.
No request may be answered 404 (a page asking for files of another build). Screenshots go to
OUTPUT_DIR as web-update-*.png; a failure leaves web-update-failure.png.
"""

import hashlib
import os
import pathlib
import re
import shutil
import sys
import tempfile
import time

import cdp
import places
from pixelplay import MAIN, ROUND, Failure, log, run_within
from play_browser import PageScreen, answer_by_taps, open_page, wait_page

PLAY_SECONDS = 300

VARIANT_JS = ("(document.querySelector('meta[name=\"fuwariko-variant\"]') || {}).content"
              " || 'A'")


# The caches, the build the page runs and the state of each of the registration's workers.
WORKERS_JS = """navigator.serviceWorker.getRegistration().then(r => caches.keys().then(names => ({
  caches: names, variant: %s,
  ...Object.fromEntries(['installing', 'waiting', 'active']
    .map(key => [key, r[key] && r[key].state]))
})))""" % VARIANT_JS


def wait_js(screen, what, js, seconds):
    """wait_page across the page's own reloads, when the protocol answers that its context went."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            value = screen.driver.evaluate(js)
        except RuntimeError:
            value = None
        if value:
            return value
        time.sleep(0.1)
    raise Failure(f"{what}: not within {seconds} s")


def build_of(site):
    found = re.search(r"^const version = '([^']+)';$", (site / "sw.js").read_text(), flags=re.M)
    return found.group(1)


def next_build(site, into, letter):
    """A copy of `site` as the next build would be: the loader changed (one line more), under the
    name of its new hash, the page and the worker naming it, both with a build name of their own,
    and the page marked `letter`. The old loader is gone, as from a server given the new site."""
    shutil.copytree(site, into)
    build = build_of(site)
    old = next(into.glob("qtloader.*.js"))
    data = old.read_bytes() + f"\n// build {letter}\n".encode()
    new = f"qtloader.{hashlib.sha256(data).hexdigest()[:16]}.js"
    (into / new).write_bytes(data)
    for path in into.glob(old.name + "*"):
        path.unlink()
    for page in ("index.html", "sw.js"):
        text = (into / page).read_text(encoding="utf-8")
        text = text.replace(old.name, new).replace(build, f"{build}-{letter}")
        if page == "index.html":
            text = text.replace("</title>",
                                f'</title>\n<meta name="fuwariko-variant" content="{letter}">', 1)
        (into / page).write_text(text, encoding="utf-8")
        for packed in into.glob(page + ".*"):
            packed.unlink()
    # Dated an hour after the build it follows: the server's "not modified" goes by the second,
    # and the copies are made within one.
    for name in ("index.html", "sw.js", new):
        later = (site / "sw.js").stat().st_mtime + 3600
        os.utime(into / name, (later, later))
    return f"{build}-{letter}", new


def serve(server, site):
    """The server's folder changed to `site`, on the same port."""
    server.stop()
    server.folder = str(site)
    server.start()


def ask_update(screen):
    """The server asked for the worker again, as the page does when it is shown again; done once
    the check (and any install it starts) has ended."""
    screen.driver.evaluate("navigator.serviceWorker.getRegistration().then(r => r.update())"
                           ".then(() => true, () => true)")


def fetched_new_version(screen):
    """Once the new version's worker waits, or the page has left build A (taken too early)."""
    ask_update(screen)
    wait_js(screen, "the new version fetched and waiting",
            "navigator.serviceWorker.getRegistration().then(r => !!r.waiting || "
            f"({VARIANT_JS}) !== 'A')", seconds=90)


def running(screen, letter, build, loader):
    """The page loaded as build `letter`: its loader the build's, the main window shown."""
    wait_js(screen, f"the page loaded again as build {letter}",
            f"document.readyState === 'complete' && ({VARIANT_JS}) === '{letter}'", seconds=60)
    main = screen.wait_window(MAIN[0], seconds=90)
    scripts = screen.driver.evaluate("[...document.scripts].map(s => s.src).filter(s => s)")
    if not any(src.endswith("/" + loader) for src in scripts):
        raise Failure(f"build {letter}'s page runs with the scripts {scripts}")
    wait_page(screen, f"only build {letter}'s cache kept once it runs", f"""caches.keys().then(
      names => names.filter(name => name !== 'fuwariko-voice').join() === '{build}')""",
              seconds=30)
    log(f"build {letter} runs with {loader}; the caches: "
        f"{screen.driver.evaluate('caches.keys()')}")
    return main


def play(site, outdir):
    site = pathlib.Path(site).resolve()
    scratch = pathlib.Path(tempfile.mkdtemp(prefix="fuwariko-update-"))
    server = cdp.Server(str(site))
    url = server.start()
    browser = cdp.Chromium(width=1280, height=900)
    try:
        b_build, b_loader = next_build(site, scratch / "b", "B")
        c_build, c_loader = next_build(scratch / "b", scratch / "c", "C")
        browser.send("Page.enable")
        browser.send("Runtime.enable")
        screen, main = open_page(browser, url)
        wait_page(screen, "the service worker to control the page",
                  "navigator.serviceWorker.controller !== null", seconds=60)
        screen.key("Return")
        window = screen.wait_window(ROUND[0])
        log("build A: the repeat round open")

        # B copied halfway over A: B's worker and loader beside A's page. B's worker must keep
        # nothing of it, rather than a cache of B with A's page in it.
        half = scratch / "half"
        shutil.copytree(scratch / "b", half)
        for page in ("index.html", "index.html.br", "index.html.gz"):
            shutil.copy2(site / page, half / page)
        asked = len(server.answers)
        serve(server, half)
        ask_update(screen)
        found = wait_js(screen, "B's worker to have tried the half-copied site", f"""
          ({WORKERS_JS}).then(found => !found.installing && found)""", seconds=60)
        if (f"/{b_loader}", 200) not in server.answers[asked:]:
            raise Failure("build B's worker never tried the half-copied site: "
                          f"{server.answers[asked:]}")
        if found["waiting"] or b_build in found["caches"]:
            raise Failure(f"build B's worker took a half-copied site: {found}")
        log("B's worker, beside A's page, kept nothing")

        serve(server, scratch / "b")
        fetched_new_version(screen)
        log("build B fetched by its worker during the round")
        # The round goes on in build A: answered, not cut by a reload.
        time.sleep(1.5)
        if wait_js(screen, "the page", VARIANT_JS, seconds=30) != "A" or \
                ROUND[0] not in screen.windows():
            raise Failure("the page did not stay build A with the round open")
        for _ in range(2):
            answer = answer_by_taps(screen, window, screen)
            log(f"during the round: the next problem answered {answer} by keys")
        if screen.driver.evaluate(VARIANT_JS) != "A":
            raise Failure("the page changed its build during the round")
        screen.screenshot(os.path.join(outdir, "web-update-round-kept.png"))

        # Closing the round is the first free moment.
        screen.click(window, places.centre(ROUND[0], "Panel2"))
        running(screen, "B", b_build, b_loader)
        screen.screenshot(os.path.join(outdir, "web-update-b.png"))

        # Only the main window shows: build C is taken as soon as it has come. (The update asked
        # for first joins any check the page's own start still runs, against build B.)
        ask_update(screen)
        serve(server, scratch / "c")
        ask_update(screen)
        running(screen, "C", c_build, c_loader)
        screen.screenshot(os.path.join(outdir, "web-update-c.png"))

        missing = sorted({path for path, status in server.answers if status == 404})
        if missing:
            raise Failure(f"asked for files the server does not have: {missing}")
        log("no request for a file of another build")
    except Failure:
        try:
            log("the worker then: " + str(screen.driver.evaluate(WORKERS_JS)))
        except Exception as error:  # noqa: BLE001
            log(f"no worker state: {error}")
        log(f"the last requests: {server.answers[-12:]}")
        try:
            log("the server's worker: " + screen.driver.evaluate(
                "fetch('sw.js', {cache: 'no-store'}).then(r => r.text()).then(t => "
                "t.match(/const version = .*/)[0])"))
        except Exception as error:  # noqa: BLE001
            log(f"no sw.js: {error}")
        for event in browser.events:
            if event.get("method") == "Runtime.consoleAPICalled":
                log("console: " + " ".join(str(arg.get("value", arg.get("description")))
                                           for arg in event["params"]["args"]))
        try:
            PageScreen.last.screenshot(os.path.join(outdir, "web-update-failure.png"))
        except Exception as error:  # noqa: BLE001 (the failure itself matters more)
            log(f"no screenshot: {error}")
        raise
    finally:
        browser.close()
        server.stop()
        shutil.rmtree(scratch, ignore_errors=True)


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    os.makedirs(sys.argv[2], exist_ok=True)
    return run_within(PLAY_SECONDS, lambda: play(sys.argv[1], os.path.abspath(sys.argv[2])),
                      "the update play passed")


if __name__ == "__main__":
    sys.exit(main())
