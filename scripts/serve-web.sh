#!/usr/bin/env bash
# Serves the web build for a person to try, on this machine only:
#   scripts/serve-web.sh [build dir] [port]     (build-web, 8000)
# then open http://127.0.0.1:8000/ in a browser. It sends what a real host
# must (see the README's web section): wasm as application/wasm, the
# precompressed .br/.gz copies with their Content-Encoding when the browser
# takes them, and revalidation for the page and its service worker.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-web}
port=${2:-8000}
site="$build/app/web"
if [ ! -f "$site/pedalosaur.html" ]; then
  echo "no web build in $build: scripts/build-web.sh first" >&2
  exit 1
fi
exec python3 - "$site" "$port" <<'PY'
import http.server
import os
import sys

site, port = sys.argv[1], int(sys.argv[2])
TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
    ".otf": "font/otf",
    ".txt": "text/plain; charset=utf-8",
}


class Handler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=site, **kwargs)

    def send_head(self):
        path = self.path.split("?", 1)[0].split("#", 1)[0]
        if path == "/":
            path = "/pedalosaur.html"
        name = os.path.normpath(path).lstrip("/")
        full = os.path.join(site, name)
        ext = os.path.splitext(name)[1]
        if name.startswith("..") or ext not in TYPES or not os.path.isfile(full):
            self.send_error(404)
            return None
        accepted = self.headers.get("Accept-Encoding", "")
        encoding = None
        for enc, suffix in (("br", ".br"), ("gzip", ".gz")):
            if enc in accepted and os.path.isfile(full + suffix):
                encoding, full = enc, full + suffix
                break
        f = open(full, "rb")
        self.send_response(200)
        self.send_header("Content-Type", TYPES[ext])
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        # The page names its build's files; everything revalidates, so a new
        # build is seen at once and an unchanged one costs a 304-sized trip.
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
        self.end_headers()
        return f

    def log_message(self, format, *args):
        if os.environ.get("SERVE_WEB_QUIET") != "1":
            super().log_message(format, *args)


http.server.ThreadingHTTPServer.allow_reuse_address = True
server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
print(f"serving {site} at http://127.0.0.1:{server.server_address[1]}/", flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
PY
