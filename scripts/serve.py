"""The page's local server (scripts/serve): build/web on 127.0.0.1, compressed, with types."""
import argparse
import gzip
import hashlib
import http.server
import os
import sys
import threading
from pathlib import Path

try:
    import brotli
except ImportError:  # gzip alone
    brotli = None

TYPES = {
    ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm", ".data": "application/octet-stream", ".png": "image/png",
    ".webmanifest": "application/manifest+json", ".json": "application/json", ".txt": "text/plain; charset=utf-8",
}
# Already compressed: sent as they are.
PACKED = {".png"}


class Page:
    """The files of one folder, each compressed once per version of it."""

    def __init__(self, folder):
        self.folder = folder.resolve()
        self.lock = threading.Lock()
        self.cache = {}

    def file(self, address):
        name = address.split("?", 1)[0].split("#", 1)[0].lstrip("/") or "index.html"
        path = (self.folder / name).resolve()
        if self.folder not in path.parents or not path.is_file():
            return None
        return path

    def body(self, path, encoding):
        stat = path.stat()
        key = (path, stat.st_mtime_ns, stat.st_size, encoding)
        with self.lock:
            if key not in self.cache:
                raw = path.read_bytes()
                if encoding == "br":
                    data = brotli.compress(raw, quality=11)
                elif encoding == "gzip":
                    data = gzip.compress(raw, compresslevel=9, mtime=0)
                else:
                    data = raw
                tag = '"%s"' % hashlib.sha256(raw).hexdigest()[:20]
                self.cache[key] = (data, tag)
            return self.cache[key]


def handler(page):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def do_HEAD(self):
            self.answer(head=True)

        def do_GET(self):
            self.answer(head=False)

        def answer(self, head):
            path = page.file(self.path)
            if path is None:
                self.send_error(404, "no such file in the page")
                return
            accepted = [e.split(";")[0].strip() for e in self.headers.get("Accept-Encoding", "").split(",")]
            encoding = None
            if path.suffix not in PACKED:
                if brotli is not None and "br" in accepted:
                    encoding = "br"
                elif "gzip" in accepted:
                    encoding = "gzip"
            data, tag = page.body(path, encoding)
            if self.headers.get("If-None-Match") == tag:
                self.send_response(304)
                self.send_header("ETag", tag)
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            self.send_response(200)
            self.send_header("Content-Type", TYPES.get(path.suffix, "application/octet-stream"))
            self.send_header("Content-Length", str(len(data)))
            self.send_header("Cache-Control", "no-cache")
            self.send_header("ETag", tag)
            self.send_header("Vary", "Accept-Encoding")
            if encoding:
                self.send_header("Content-Encoding", encoding)
            self.end_headers()
            if not head:
                self.wfile.write(data)

        def log_message(self, format, *args):
            pass

    return Handler


def main():
    root = Path(__file__).resolve().parent.parent
    parser = argparse.ArgumentParser(prog="scripts/serve", description="Serves the built page on 127.0.0.1.")
    parser.add_argument("--port", type=int, default=8000, help="the port (0: any free one; default 8000)")
    parser.add_argument("folder", nargs="?", default=str(root / "build" / "web"), help="the page (default build/web)")
    args = parser.parse_args()
    folder = Path(args.folder)
    if not (folder / "index.html").is_file():
        print(f"serve: {folder} holds no page (index.html); build it with scripts/web", file=sys.stderr)
        return 2
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler(Page(folder)))
    except OSError as error:
        print(f"serve: cannot listen on 127.0.0.1:{args.port}: {error.strerror}", file=sys.stderr)
        return 2
    print(f"Serving {folder} at http://127.0.0.1:{server.server_address[1]}/ "
          f"({'brotli or gzip' if brotli else 'gzip'}); Ctrl-C stops", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
