# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A small client of the DevTools protocol for the page's plays: starts Debian's Chromium headless
with a profile of its own, opens one page and sends it commands; events are kept until asked for.
Also a static server of the site on a free loopback port, which can be stopped and started again
on the same port (a second visit offline)."""

import base64
import functools
import http.server
import json
import os
import re
import shutil
import subprocess
import tempfile
import threading
import time
import urllib.request

import websocket


class Server:
    """Serves `folder` on 127.0.0.1 at a free port, as `python3 -m http.server` does. `answers`
    keeps each request's path and the status it was answered with (200 with the file, 304 when
    the browser's own copy was still good), in order."""

    def __init__(self, folder):
        self.folder = folder
        self.port = 0
        self.httpd = None
        self.answers = []

    def start(self):
        handler = functools.partial(_QuietHandler, directory=self.folder)
        self.httpd = http.server.ThreadingHTTPServer(('127.0.0.1', self.port), handler)
        self.httpd.answers = self.answers
        self.port = self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()
        return f'http://127.0.0.1:{self.port}/'

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json'}

    def log_message(self, *args):
        pass

    def log_request(self, code='-', size='-'):
        self.server.answers.append((self.path, int(code)))


class Chromium:
    """One headless Chromium with one page, driven over its DevTools socket."""

    def __init__(self, width=1280, height=900, sound_server=None, extra_args=()):
        """Muted, unless `sound_server` names the PulseAudio server that it is to play into;
        `extra_args` go on its command line."""
        self.profile = tempfile.mkdtemp(prefix='fuwariko-chromium-')
        binary = shutil.which('chromium') or '/usr/bin/chromium'
        env = dict(os.environ)
        sound = ['--mute-audio']
        if sound_server:
            env['PULSE_SERVER'] = sound_server
            sound = []
        self.process = subprocess.Popen(
            [binary, '--headless=new', '--no-sandbox', '--no-first-run',
             '--no-default-browser-check', '--disable-extensions', '--disable-background-networking',
             '--disable-component-update', *sound, '--remote-debugging-port=0',
             f'--user-data-dir={self.profile}', f'--window-size={width},{height}',
             *extra_args, 'about:blank'],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
            env=env)
        port = None
        deadline = time.monotonic() + 60
        for line in self.process.stderr:
            found = re.search(r'DevTools listening on ws://[^:]+:(\d+)/', line)
            if found:
                port = int(found.group(1))
                break
            if time.monotonic() > deadline:
                break
        if port is None:
            raise RuntimeError('Chromium did not open its DevTools port')
        threading.Thread(target=self._drain, daemon=True).start()
        with urllib.request.urlopen(f'http://127.0.0.1:{port}/json/list') as answer:
            pages = [target for target in json.load(answer) if target['type'] == 'page']
        self.socket = websocket.create_connection(pages[0]['webSocketDebuggerUrl'],
                                                  timeout=120, suppress_origin=True)
        self.next_id = 0
        self.events = []

    def _drain(self):
        for _ in self.process.stderr:
            pass

    def send(self, method, **params):
        self.next_id += 1
        sent = self.next_id
        self.socket.send(json.dumps({'id': sent, 'method': method, 'params': params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get('id') == sent:
                if 'error' in message:
                    raise RuntimeError(f'{method}: {message["error"]}')
                return message.get('result', {})
            if 'method' in message:
                self.events.append(message)

    def evaluate(self, expression):
        """The value of a JavaScript expression in the page (awaited when it is a promise)."""
        result = self.send('Runtime.evaluate', expression=expression, returnByValue=True,
                           awaitPromise=True)
        if 'exceptionDetails' in result:
            raise RuntimeError(f'{expression}: {result["exceptionDetails"]}')
        return result['result'].get('value')

    def screenshot(self, path):
        data = self.send('Page.captureScreenshot', format='png')['data']
        with open(path, 'wb') as file:
            file.write(base64.b64decode(data))

    def close(self):
        try:
            self.socket.close()
        finally:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
            shutil.rmtree(self.profile, ignore_errors=True)
