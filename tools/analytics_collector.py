#!/usr/bin/env python3
"""Reference collector for the game's analytics uploads (Python standard library only).

Receives the batches that the game POSTs, checks each one's signature (HMAC-SHA256 of the body
under the account's secret, header X-Twofold-Signature: sha256=<hex>) and game key, drops a batch
whose key (header Idempotency-Key) it has stored before, and appends the events of a new batch to
a SQLite file, batch and events in one transaction. A repeated batch is answered 200 like the
first, so a game that lost the first answer marks its events sent.

    tools/analytics_collector.py --keys data/analytics.json --db collected.sqlite --port 8087

--keys names a file of the game's settings form {"gameKey": ..., "secretKey": ...}, so the secret
never appears on a command line. --port 0 picks a free port; the line "listening on HOST:PORT"
(and --port-file) tell which. For tests: --delay-ms answers late (after storing), --fail-first N
answers 500 to the first N requests.

Answers: 200 {"stored": n} or {"duplicate": true}; 400 a body that is not a batch; 401 a wrong or
missing signature or game key; 413 a body over 16 MiB.
"""

import argparse
import hashlib
import hmac
import json
import os
import sqlite3
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

MAX_BODY = 16 << 20

SCHEMA = """
CREATE TABLE IF NOT EXISTS batches(key TEXT PRIMARY KEY, game_key TEXT NOT NULL, received REAL NOT NULL,
                                   events INTEGER NOT NULL, repeats INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS events(batch TEXT NOT NULL, event_id INTEGER NOT NULL, session TEXT NOT NULL,
                                  seq INTEGER NOT NULL, game_time REAL NOT NULL, kind TEXT NOT NULL,
                                  fields TEXT NOT NULL);
"""


class Collector:
    def __init__(self, db_path, game_key, secret, delay_ms=0, fail_first=0):
        self.db_path = db_path
        self.game_key = game_key
        self.secret = secret.encode("utf-8")
        self.delay = delay_ms / 1000.0
        self.fail_left = fail_first
        self.lock = threading.Lock()  # one writer at a time: the duplicate check and the insert are one step
        self.requests = 0
        db = self.connect()
        db.executescript(SCHEMA)
        db.close()

    def connect(self):
        db = sqlite3.connect(self.db_path, timeout=30, isolation_level=None)
        db.execute("PRAGMA journal_mode=WAL")
        db.execute("PRAGMA synchronous=FULL")
        return db

    def handle(self, headers, body):
        """(status, answer object) for one POST."""
        with self.lock:
            self.requests += 1
            if self.fail_left > 0:
                self.fail_left -= 1
                return 500, {"error": "failing on purpose"}
        signature = headers.get("X-Twofold-Signature", "")
        expected = "sha256=" + hmac.new(self.secret, body, hashlib.sha256).hexdigest()
        if not hmac.compare_digest(signature.encode("utf-8"), expected.encode("utf-8")):
            return 401, {"error": "bad signature"}
        if headers.get("X-Twofold-Game-Key", "") != self.game_key:
            return 401, {"error": "unknown game key"}
        try:
            doc = json.loads(body.decode("utf-8"))
            key = headers.get("Idempotency-Key", "")
            if not key or doc.get("batch") != key or not isinstance(doc.get("events"), list):
                raise ValueError("not a batch")
            rows = [(key, int(e["id"]), str(e["session"]), int(e["seq"]), float(e["gameTime"]), str(e["kind"]),
                     json.dumps(e["fields"], separators=(",", ":"))) for e in doc["events"]]
        except (ValueError, KeyError, TypeError, UnicodeDecodeError) as e:
            return 400, {"error": "not a batch: %s" % e}
        with self.lock:
            db = self.connect()
            try:
                db.execute("BEGIN IMMEDIATE")
                if db.execute("SELECT 1 FROM batches WHERE key = ?", (key,)).fetchone():
                    db.execute("UPDATE batches SET repeats = repeats + 1 WHERE key = ?", (key,))
                    db.execute("COMMIT")
                    answer = (200, {"duplicate": True})
                else:
                    db.execute("INSERT INTO batches(key, game_key, received, events) VALUES(?, ?, ?, ?)",
                               (key, self.game_key, time.time(), len(rows)))
                    db.executemany("INSERT INTO events VALUES(?, ?, ?, ?, ?, ?, ?)", rows)
                    db.execute("COMMIT")
                    answer = (200, {"stored": len(rows)})
            except sqlite3.Error:
                if db.in_transaction:
                    db.execute("ROLLBACK")
                raise
            finally:
                db.close()
        if self.delay:
            time.sleep(self.delay)
        return answer


class Server(ThreadingHTTPServer):
    """Threads per connection; a client that went away mid-exchange is not an error worth a trace."""

    daemon_threads = True

    def handle_error(self, request, client_address):
        if isinstance(sys.exc_info()[1], (ConnectionResetError, BrokenPipeError)):
            return
        super().handle_error(request, client_address)


def make_handler(collector, quiet):
    class Handler(BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def answer(self, status, doc):
            data = json.dumps(doc).encode("utf-8")
            try:
                self.send_response(status)
                self.send_header("Content-Type", "application/json")
                self.send_header("Content-Length", str(len(data)))
                self.end_headers()
                self.wfile.write(data)
            except (BrokenPipeError, ConnectionResetError):
                # The game went before the answer came (killed, timed out): it sends the batch
                # again under the same key, and that copy is dropped.
                self.close_connection = True

        def do_POST(self):
            length = int(self.headers.get("Content-Length", "0") or 0)
            if length < 0 or length > MAX_BODY:
                self.close_connection = True
                return self.answer(413, {"error": "body too large"})
            body = self.rfile.read(length)
            try:
                status, doc = collector.handle(self.headers, body)
            except sqlite3.Error as e:
                status, doc = 500, {"error": "store: %s" % e}
            self.answer(status, doc)

        def do_GET(self):
            self.answer(405, {"error": "POST batches here"})

        def log_message(self, fmt, *args):
            if not quiet:
                sys.stderr.write("collector: " + (fmt % args) + "\n")

    return Handler


def main(argv=None):
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--keys", required=True, help='settings file {"gameKey": ..., "secretKey": ...}')
    p.add_argument("--db", required=True, help="SQLite file the events are appended to")
    p.add_argument("--host", default="127.0.0.1")
    p.add_argument("--port", type=int, default=8087, help="0: a free port")
    p.add_argument("--port-file", help="write the port here once listening")
    p.add_argument("--delay-ms", type=int, default=0, help="answer this late, after storing")
    p.add_argument("--fail-first", type=int, default=0, help="answer 500 to the first N requests")
    p.add_argument("--quiet", action="store_true", help="no line per request")
    a = p.parse_args(argv)
    try:
        with open(a.keys, encoding="utf-8") as f:
            keys = json.load(f)
        game_key, secret = keys["gameKey"], keys["secretKey"]
        if not isinstance(game_key, str) or not isinstance(secret, str):
            raise TypeError
    except (OSError, ValueError, KeyError, TypeError):
        sys.stderr.write('collector: %s is not {"gameKey": text, "secretKey": text}\n' % a.keys)
        return 2
    collector = Collector(a.db, game_key, secret, a.delay_ms, a.fail_first)
    server = Server((a.host, a.port), make_handler(collector, a.quiet))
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
