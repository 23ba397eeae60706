# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The site served as a school's server serves it: Debian's nginx and Apache, each with its sample
site (packaging/web/nginx.conf, apache.conf), over TLS with a certificate made for the test, on
free loopback ports.

usage: serve_school.py SITE_DIR NGINX_SITE APACHE_SITE OUTPUT_DIR

Each server runs as an ordinary account (as `nobody` on a copy of the site when the tests run as
root). Each file kind is asked for with each Accept-Encoding a browser sends: the type, the
encoding (the .br or .gz beside the file, byte for byte, or the file itself), Vary and
Cache-Control must be what the sample promises; plain HTTP must send the browser on to HTTPS.
Then, through nginx, Chromium, trusting the test's certificate by its key's hash, visits the page:
the program must come brotli-encoded and the service worker take control, and with nginx stopped
the page must open again offline.
"""

import base64
import gzip
import hashlib
import http.client
import os
import pathlib
import pwd
import re
import shutil
import signal
import socket
import ssl
import subprocess
import sys
import tempfile
import time

import cdp
from pixelplay import Failure, log, run_within
from play_browser import PageScreen, open_page, wait_page

PLAY_SECONDS = 240
KEPT = "public, max-age=31536000, immutable"
FRESH = "no-cache"


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def certificate(folder):
    """A certificate for 127.0.0.1 and its key, and the base64 SHA-256 of its public key, by which
    Chromium is told to trust it."""
    key, cert = folder / "key.pem", folder / "cert.pem"
    subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                    "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2", "-subj",
                    "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                    "-keyout", str(key), "-out", str(cert)],
                   check=True, capture_output=True)
    public = subprocess.run(["openssl", "x509", "-in", str(cert), "-pubkey", "-noout"],
                            check=True, capture_output=True).stdout
    der = subprocess.run(["openssl", "pkey", "-pubin", "-outform", "DER"], input=public,
                         check=True, capture_output=True).stdout
    return key, cert, base64.b64encode(hashlib.sha256(der).digest()).decode()


def site_for_test(sample, site, key, cert, tls_port, plain_port):
    """The sample site with the test's ports (IPv4 loopback only), folder and certificate."""
    text = sample.read_text(encoding="utf-8")
    text = re.sub(r"^\s*listen \[::\]:\d+[^;]*;\n", "", text, flags=re.M)
    text = re.sub(r"listen 443 ssl;", f"listen 127.0.0.1:{tls_port} ssl;", text)
    text = re.sub(r"listen 80;", f"listen 127.0.0.1:{plain_port};", text)
    text = re.sub(r"root [^;]+;", f"root {site};", text)
    text = re.sub(r"ssl_certificate [^;]+;", f"ssl_certificate {cert};", text)
    text = re.sub(r"ssl_certificate_key [^;]+;", f"ssl_certificate_key {key};", text)
    for wanted in (f"listen 127.0.0.1:{tls_port} ssl;", f"listen 127.0.0.1:{plain_port};",
                   f"root {site};", f"ssl_certificate {cert};"):
        if wanted not in text:
            raise Failure(f"the sample site has no line to make {wanted!r} of")
    return text


class Nginx:
    """Debian's nginx with one site, in a folder of its own, in the foreground."""

    def __init__(self, folder, site_text, account):
        self.folder = folder
        (folder / "site.conf").write_text(site_text, encoding="utf-8")
        # The sample includes nginx's list of types by the name Debian's configuration uses.
        (folder / "mime.types").symlink_to("/etc/nginx/mime.types")
        (folder / "nginx.conf").write_text(f"""
daemon off;
pid {folder}/nginx.pid;
error_log {folder}/error.log;
include /etc/nginx/modules-enabled/*.conf;
events {{ worker_connections 64; }}
http {{
    access_log {folder}/access.log;
    client_body_temp_path {folder}/body;
    proxy_temp_path {folder}/proxy;
    fastcgi_temp_path {folder}/fastcgi;
    uwsgi_temp_path {folder}/uwsgi;
    scgi_temp_path {folder}/scgi;
    default_type application/octet-stream;
    include {folder}/site.conf;
}}
""", encoding="utf-8")
        self.command = ["nginx", "-e", str(folder / "error.log"), "-c", str(folder / "nginx.conf")]
        if account:
            self.command = ["setpriv", f"--reuid={account.pw_uid}", f"--regid={account.pw_gid}",
                            "--clear-groups", "--"] + self.command
        self.process = None

    def start(self, port):
        check = subprocess.run(self.command + ["-t"], capture_output=True, text=True)
        if check.returncode != 0:
            raise Failure(f"nginx -t: {check.stderr.strip()}")
        self.process = subprocess.Popen(self.command, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.PIPE, text=True)
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise Failure(f"nginx ended: {self.process.stderr.read()}")
            try:
                socket.create_connection(("127.0.0.1", port), timeout=1).close()
                return
            except OSError:
                time.sleep(0.1)
        raise Failure("nginx did not listen within 20 s")

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.send_signal(signal.SIGQUIT)
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


def apache_site_for_test(sample, site, key, cert, tls_port, plain_port):
    """The sample site with the test's ports, folder and certificate."""
    text = sample.read_text(encoding="utf-8")
    text = text.replace("<VirtualHost *:443>", f"<VirtualHost 127.0.0.1:{tls_port}>")
    text = text.replace("<VirtualHost *:80>", f"<VirtualHost 127.0.0.1:{plain_port}>")
    text = text.replace("/var/www/fuwariko", str(site))
    text = re.sub(r"SSLCertificateFile \S+", f"SSLCertificateFile {cert}", text)
    text = re.sub(r"SSLCertificateKeyFile \S+", f"SSLCertificateKeyFile {key}", text)
    for wanted in (f"<VirtualHost 127.0.0.1:{tls_port}>", f"<VirtualHost 127.0.0.1:{plain_port}>",
                   f"DocumentRoot {site}", f"SSLCertificateFile {cert}"):
        if wanted not in text:
            raise Failure(f"the sample site has no line to make {wanted!r} of")
    return text


# The modules of Debian's Apache that the sample needs (a2enmod ssl rewrite headers) and those its
# default configuration loads that bear on it (mime, dir, deflate, alias for Redirect).
APACHE_MODULES = ["mpm_event", "authz_core", "mime", "dir", "alias", "filter", "deflate",
                  "rewrite", "headers", "ssl", "socache_shmcb"]


class Apache(Nginx):
    """Debian's Apache with one site and Debian's own type and compression settings, in a folder
    of its own, in the foreground."""

    def __init__(self, folder, site_text, account, ports):
        self.folder = folder
        modules = [f"LoadModule {name}_module /usr/lib/apache2/modules/mod_{name}.so"
                   for name in APACHE_MODULES]
        (folder / "apache2.conf").write_text("\n".join(modules + [
            "ServerName localhost", *(f"Listen 127.0.0.1:{port}" for port in ports),
            f"PidFile {folder}/apache2.pid", f"ErrorLog {folder}/error.log",
            f"DefaultRuntimeDir {folder}", "Mutex file:" + str(folder),
            "Include /etc/apache2/mods-available/mime.conf",
            "Include /etc/apache2/mods-available/deflate.conf",
            site_text]) + "\n", encoding="utf-8")
        self.command = ["apache2", "-f", str(folder / "apache2.conf")]
        if account:
            self.command = ["setpriv", f"--reuid={account.pw_uid}", f"--regid={account.pw_gid}",
                            "--clear-groups", "--"] + self.command
        self.process = None

    def start(self, port):
        self.command.append("-DFOREGROUND")
        super().start(port)

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


def get(port, path, encoding, context=None):
    connection = (http.client.HTTPSConnection("127.0.0.1", port, context=context, timeout=30)
                  if context else http.client.HTTPConnection("127.0.0.1", port, timeout=30))
    headers = {"Accept-Encoding": encoding} if encoding else {}
    connection.request("GET", path, headers=headers)
    response = connection.getresponse()
    body = response.read()
    connection.close()
    return response.status, {k.lower(): v for k, v in response.getheaders()}, body


def header_cases(site):
    """(path, Accept-Encoding, file, its type, the encoding expected, Cache-Control): each kind of
    file with what Chromium sends, what a browser without brotli sends, and nothing."""
    def one(pattern):
        return next(p for p in sorted(site.glob(pattern)) if not p.name.endswith((".br", ".gz")))
    wasm, script, icon = one("fuwariko.*.wasm"), one("fuwariko.*.js"), one("icon-192.*.png")
    chunk = one("voice/*.pcm")
    chromium, older = "gzip, deflate, br, zstd", "gzip, deflate"
    javascript = ("application/javascript", "text/javascript")
    return [
        ("/", chromium, site / "index.html", ("text/html",), "br", FRESH),
        ("/", older, site / "index.html", ("text/html",), "gzip", FRESH),
        ("/index.html", None, site / "index.html", ("text/html",), None, FRESH),
        ("/sw.js", chromium, site / "sw.js", javascript, "br", FRESH),
        ("/manifest.webmanifest", chromium, site / "manifest.webmanifest",
         ("application/manifest+json",), "br", FRESH),
        ("/licence.html", older, site / "licence.html", ("text/html",), "gzip", FRESH),
        (f"/{wasm.name}", chromium, wasm, ("application/wasm",), "br", KEPT),
        (f"/{wasm.name}", older, wasm, ("application/wasm",), "gzip", KEPT),
        (f"/{wasm.name}", None, wasm, ("application/wasm",), None, KEPT),
        (f"/{script.name}", chromium, script, javascript, "br", KEPT),
        (f"/{icon.name}", chromium, icon, ("image/png",), None, KEPT),
        (f"/voice/{chunk.name}", chromium, chunk, ("application/octet-stream",), None, KEPT),
    ]


def check_headers(site, port, plain_port, context):
    for path, encoding, file, types, coded, cache in header_cases(site):
        status, headers, body = get(port, path, encoding, context)
        kind = headers.get("content-type", "").split(";")[0]
        sent = headers.get("content-encoding")
        original = file.read_bytes()
        if coded == "br":
            same = body == file.with_name(file.name + ".br").read_bytes()
        elif coded == "gzip":
            same = gzip.decompress(body) == original
        else:
            same = body == original
        cache_sent = headers.get("cache-control")
        faults = [fault for fault, bad in [
            (f"status {status}", status != 200),
            (f"type {kind}", kind not in types),
            (f"encoding {sent}", sent != coded),
            (f"Cache-Control {cache_sent}", cache_sent != cache),
            ("no Vary: Accept-Encoding", coded and "accept-encoding" not in
             headers.get("vary", "").lower()),
            ("a body that is not the file's", not same)] if bad]
        if faults:
            raise Failure(f"{path} with Accept-Encoding {encoding}: {', '.join(faults)}")
        log(f"{path} ({encoding or 'no Accept-Encoding'}): {kind}, {sent or 'as it is'}, "
            f"{len(body):,} bytes, Cache-Control {cache}")
    status, headers, _ = get(plain_port, "/licence.html", None)
    if status != 301 or not headers.get("location", "").startswith("https://"):
        raise Failure(f"plain HTTP answered {status}, Location {headers.get('location')}")
    log(f"plain HTTP: 301 to {headers['location']}")


def check_offline(url, spki, server, outdir):
    browser = cdp.Chromium(width=1280, height=900,
                           extra_args=[f"--ignore-certificate-errors-spki-list={spki}"])
    try:
        browser.send("Network.enable")
        browser.send("Page.enable")
        screen, _ = open_page(browser, url)
        wait_page(screen, "the service worker to control the page",
                  "navigator.serviceWorker.controller !== null", seconds=60)
        program = [event["params"]["response"] for event in browser.events
                   if event.get("method") == "Network.responseReceived" and
                   re.search(r"/fuwariko\.[0-9a-f]{16}\.wasm$", event["params"]["response"]["url"])]
        codings = {{k.lower(): v for k, v in response["headers"].items()}.get("content-encoding")
                   for response in program}
        if "br" not in codings:
            raise Failure(f"the program came to Chromium with Content-Encoding {codings}")
        log("Chromium over TLS: the program brotli-encoded, the worker in control")
        server.stop()
        browser.send("Page.reload", ignoreCache=False)
        screen, _ = open_page(browser, url)
        screen.screenshot(os.path.join(outdir, "web-school-offline.png"))
        log("with nginx stopped: the main window again, from the service worker")
    finally:
        browser.close()


def play(site, sample, apache, outdir):
    scratch = pathlib.Path(tempfile.mkdtemp(prefix="fuwariko-school-"))
    server = None
    try:
        account = pwd.getpwnam("nobody") if os.geteuid() == 0 else None
        if account:
            # nobody reaches neither root's home nor what it holds: a copy in a folder of its own.
            os.chmod(scratch, 0o755)
            shutil.copytree(site, scratch / "site")
            site = scratch / "site"
            subprocess.run(["chmod", "-R", "a+rX", str(site)], check=True)
        key, cert, spki = certificate(scratch)
        run = scratch / "nginx"
        run.mkdir()
        if account:
            os.chown(run, account.pw_uid, account.pw_gid)
            os.chmod(key, 0o644)
        context = ssl.create_default_context(cafile=str(cert))
        who = account.pw_name if account else "this account"

        tls_port, plain_port = free_port(), free_port()
        server = Apache(run, apache_site_for_test(apache, site, key, cert, tls_port, plain_port),
                        account, (tls_port, plain_port))
        server.start(tls_port)
        log(f"Apache as {who} on https://127.0.0.1:{tls_port}/")
        check_headers(site, tls_port, plain_port, context)
        server.stop()

        for path in run.iterdir():
            path.unlink()
        tls_port, plain_port = free_port(), free_port()
        server = Nginx(run, site_for_test(sample, site, key, cert, tls_port, plain_port), account)
        server.start(tls_port)
        log(f"nginx as {who} on https://127.0.0.1:{tls_port}/")
        check_headers(site, tls_port, plain_port, context)
        check_offline(f"https://127.0.0.1:{tls_port}/", spki, server, outdir)
    except Failure:
        try:
            PageScreen.last.screenshot(os.path.join(outdir, "web-school-failure.png"))
        except Exception as error:  # noqa: BLE001 (the failure itself matters more)
            log(f"no screenshot: {error}")
        if server and (server.folder / "error.log").exists():
            log("the server's error log: " + (server.folder / "error.log").read_text()[-2000:])
        raise
    finally:
        if server:
            server.stop()
        shutil.rmtree(scratch, ignore_errors=True)


def main():
    if len(sys.argv) != 5:
        print(__doc__, file=sys.stderr)
        return 2
    os.makedirs(sys.argv[4], exist_ok=True)
    return run_within(PLAY_SECONDS, lambda: play(
        pathlib.Path(sys.argv[1]).resolve(), pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3]),
        os.path.abspath(sys.argv[4])), "the school's server passed")


if __name__ == "__main__":
    sys.exit(main())
