#!/usr/bin/python3
"""Serves the browser version's site on this machine, with the headers a host
should send (README.md, "In the browser"): the strict Content-Security-Policy,
a year's caching for the files whose names carry their content's hash,
no-cache for index.html and the service worker, and the right types. make
web-serve runs it; the browser tests import serve() from it.

    serve_web.py [SITE_DIR [PORT]]    SITE_DIR: build-web/site of this tree;
                                      PORT: the PORT variable, or 8000
"""
import functools
import gzip
import http.server
import io
import os
import re
import socket
import sys
import threading

CSP = ("default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; img-src 'self'; "
       "connect-src 'self'; object-src 'none'; base-uri 'none'; frame-ancestors 'none'")
HASHED = re.compile(r"\.[0-9a-f]{10}\.")  # name.0123456789.ext: publish.py's hashed names
TYPES = {".wasm": "application/wasm", ".webmanifest": "application/manifest+json", ".js": "text/javascript",
         ".ttf": "font/ttf", ".ogg": "audio/ogg", ".copyright": "text/plain; charset=utf-8"}


COMPRESSED = (".html", ".js", ".css", ".wasm", ".webmanifest", ".ttf", ".copyright")


@functools.lru_cache(maxsize=256)
def gzipped_once(path, mtime_ns, size):
    with open(path, "rb") as f:
        return gzip.compress(f.read(), mtime=0)


def gzipped(path):
    """A file's gzip, made once for each version of the file, as a host keeps it ready."""
    stat = os.stat(path)
    return gzipped_once(path, stat.st_mtime_ns, stat.st_size)


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    # As hosts serve: connections kept open from file to file, and each
    # answer sent at once (no Nagle wait for the body behind its headers).
    protocol_version = "HTTP/1.1"
    disable_nagle_algorithm = True
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def send_head(self):
        # Text, the module and the font go out gzipped to a browser that takes it, as hosts do.
        path = self.translate_path(self.path)
        if os.path.isdir(path) and self.path.split("?", 1)[0].endswith("/"):
            path = os.path.join(path, "index.html")
        if (not path.endswith(COMPRESSED) or not os.path.isfile(path)
                or "gzip" not in self.headers.get("Accept-Encoding", "")):
            return super().send_head()
        body = gzipped(path)
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        return io.BytesIO(body)

    def guess_type(self, path):
        # The tests play a host that types a file otherwise (types, by extension).
        return getattr(self.server, "types", {}).get(os.path.splitext(path)[1]) or super().guess_type(path)

    def end_headers(self):
        self.send_header("Content-Security-Policy", getattr(self.server, "csp", CSP))
        self.send_header("X-Content-Type-Options", "nosniff")
        self.send_header("Referrer-Policy", "no-referrer")
        name = os.path.basename(self.path.split("?", 1)[0])
        if not 200 <= self.status < 400:
            # A hashed file that is not there yet must not be remembered as missing.
            self.send_header("Cache-Control", "no-store")
        elif HASHED.search(name):
            self.send_header("Cache-Control", "public, max-age=31536000, immutable")
        else:
            self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def send_response(self, code, message=None):
        self.status = code
        super().send_response(code, message)

    def log_message(self, *args):
        if not getattr(self.server, "quiet", False):
            super().log_message(*args)


class SiteServer(http.server.ThreadingHTTPServer):
    """Closing the server closes the connections it keeps open too: a page
    that goes offline then finds nothing still answering."""

    def __init__(self, *args):
        self.connections = set()
        self.connections_lock = threading.Lock()
        super().__init__(*args)

    def process_request(self, request, client_address):
        with self.connections_lock:
            self.connections.add(request)
        super().process_request(request, client_address)

    def shutdown_request(self, request):
        with self.connections_lock:
            self.connections.discard(request)
        super().shutdown_request(request)

    def handle_error(self, request, client_address):
        # A browser that closes a connection it no longer wants is not a fault.
        if isinstance(sys.exc_info()[1], (ConnectionResetError, BrokenPipeError)):
            return
        super().handle_error(request, client_address)

    def server_close(self):
        super().server_close()
        with self.connections_lock:
            for connection in self.connections:
                try:
                    connection.shutdown(socket.SHUT_RDWR)
                except OSError:
                    pass


def make_server(site, port=0, quiet=True, csp=None):
    """A server for site on 127.0.0.1; csp replaces the policy (the tests try a host's stricter one)."""
    server = SiteServer(("127.0.0.1", port), functools.partial(SiteHandler, directory=site))
    server.quiet = quiet
    server.csp = csp or CSP
    return server


def serve(site, port=0, quiet=True, csp=None):
    """Starts make_server's server in a thread and returns it."""
    server = make_server(site, port, quiet, csp)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def main(site, port):
    if not os.path.isfile(os.path.join(site, "index.html")):
        raise SystemExit(f"serve_web: no site in {site}; build it first (make web)")
    server = make_server(site, port, quiet=False)
    print(f"GLIMMORA is served at http://127.0.0.1:{server.server_address[1]}/ (Ctrl+C stops it)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    if len(sys.argv) > 3:
        raise SystemExit(__doc__)
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../build-web/site"),
         int(sys.argv[2] if len(sys.argv) > 2 else os.environ.get("PORT", "8000")))
