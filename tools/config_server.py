#!/usr/bin/env python3
"""A tiny server for the game's remote configuration (Python standard library only).

Serves one JSON document (an object of key -> text, e.g. the ad order texts) at every GET path,
with an ETag (the SHA-256 of the file's bytes); a request whose If-None-Match names the current
ETag gets 304 and no body. The file is read again on every request, so editing it changes what
the next fetch gets.

    tools/config_server.py --file remote.json --port 8088
    twofold --remote-config-url http://127.0.0.1:8088/config.json

--port 0 picks a free port ("listening on HOST:PORT" and --port-file tell which). --throttle S
answers 429 with Retry-After: S, for trying the game's throttled path.
"""

import argparse
import hashlib
import json
import os
import sys
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


class Server(ThreadingHTTPServer):
    """Threads per connection; a client that went away mid-exchange is not an error worth a trace."""

    daemon_threads = True

    def handle_error(self, request, client_address):
        if isinstance(sys.exc_info()[1], (ConnectionResetError, BrokenPipeError)):
            return
        super().handle_error(request, client_address)


def make_handler(path, throttle, quiet):
    class Handler(BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def plain(self, status, text, extra=()):
            data = text.encode("utf-8")
            self.send_response(status)
            for name, value in extra:
                self.send_header(name, value)
            self.send_header("Content-Type", "text/plain; charset=utf-8")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)

        def do_GET(self):
            if throttle is not None:
                return self.plain(429, "slow down\n", [("Retry-After", str(throttle))])
            try:
                with open(path, "rb") as f:
                    data = f.read()
                json.loads(data.decode("utf-8"))
            except (OSError, ValueError) as e:
                return self.plain(500, "the document cannot be served: %s\n" % e)
            etag = '"%s"' % hashlib.sha256(data).hexdigest()
            if etag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]:
                self.send_response(304)
                self.send_header("ETag", etag)
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            self.send_response(200)
            self.send_header("ETag", etag)
            self.send_header("Cache-Control", "no-cache")
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)

        def log_message(self, fmt, *args):
            if not quiet:
                sys.stderr.write("config server: " + (fmt % args) + "\n")

    return Handler


def main(argv=None):
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--file", required=True, help="the JSON document to serve")
    p.add_argument("--host", default="127.0.0.1")
    p.add_argument("--port", type=int, default=8088, help="0: a free port")
    p.add_argument("--port-file", help="write the port here once listening")
    p.add_argument("--throttle", type=int, help="answer 429 with Retry-After: S to every request")
    p.add_argument("--quiet", action="store_true", help="no line per request")
    a = p.parse_args(argv)
    server = Server((a.host, a.port), make_handler(a.file, a.throttle, a.quiet))
    host, port = server.server_address[:2]
    if a.port_file:
        with open(a.port_file + ".tmp", "w") as f:
            f.write("%d\n" % port)
        os.replace(a.port_file + ".tmp", a.port_file)
    print("listening on %s:%d" % (host, port), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
