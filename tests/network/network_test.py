#!/usr/bin/env python3
"""End-to-end checks of the remote configuration over HTTP and the analytics upload, on the
loopback address: the built program, the reference collector and the config server."""

import argparse
import hashlib
import hmac
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.error
import urllib.request

ARGS = None


def post(url, body, headers):
    req = urllib.request.Request(url, data=body, headers=headers, method="POST")
    try:
        with urllib.request.urlopen(req, timeout=10) as r:
            return r.status, json.loads(r.read() or b"{}")
    except urllib.error.HTTPError as e:
        return e.code, json.loads(e.read() or b"{}")


def get(url, headers=None):
    req = urllib.request.Request(url, headers=headers or {})
    try:
        with urllib.request.urlopen(req, timeout=10) as r:
            return r.status, dict(r.headers), r.read()
    except urllib.error.HTTPError as e:
        return e.code, dict(e.headers), e.read()


class NetworkTest(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="twofold-network-")
        sys.path.insert(0, ARGS.tools)
        import upload_kill_check  # noqa: E402  (the tools folder is known only now)
        self.kc = upload_kill_check
        self.procs = []

    def tearDown(self):
        for p in self.procs:
            p.kill()
            p.wait()
        shutil.rmtree(self.work, ignore_errors=True)

    def start_config_server(self, document, extra=()):
        port_file = os.path.join(self.work, "config.port")
        proc = subprocess.Popen([sys.executable, os.path.join(ARGS.tools, "config_server.py"), "--file", document,
                                 "--port", "0", "--port-file", port_file, "--quiet", *extra],
                                stdout=subprocess.DEVNULL)
        self.procs.append(proc)
        deadline = time.time() + 10
        while not os.path.exists(port_file):
            self.assertLess(time.time(), deadline, "the config server did not start")
            time.sleep(0.02)
        with open(port_file) as f:
            return proc, "http://127.0.0.1:%d/config.json" % int(f.read())

    def test_CollectorSignatureAndDuplicates(self):
        keys = os.path.join(self.work, "analytics.json")
        with open(keys, "w") as f:
            json.dump({"gameKey": "gk", "secretKey": "the-secret"}, f)
        proc, url, db = self.kc.start_collector(self.work, keys)
        self.procs.append(proc)
        batch = {"batch": "k1", "gameKey": "gk", "events": [
            {"id": 1, "session": "s", "seq": 1, "gameTime": 0.5, "kind": "design", "fields": {"id": "a"}},
            {"id": 2, "session": "s", "seq": 2, "gameTime": 0.7, "kind": "design", "fields": {"id": "b"}}]}
        body = json.dumps(batch).encode()

        def headers(secret="the-secret", key="k1", game="gk", data=body):
            sig = "sha256=" + hmac.new(secret.encode(), data, hashlib.sha256).hexdigest()
            return {"Content-Type": "application/json", "Idempotency-Key": key, "X-Twofold-Game-Key": game,
                    "X-Twofold-Signature": sig}

        self.assertEqual(post(url, body, headers(secret="wrong")), (401, {"error": "bad signature"}))
        self.assertEqual(post(url, body, {"Idempotency-Key": "k1"})[0], 401)
        self.assertEqual(post(url, body, headers(game="other"))[0], 401)
        tampered = body.replace(b'"a"', b'"z"')
        self.assertEqual(post(url, tampered, headers())[0], 401)  # signed for the other body
        self.assertEqual(self.kc.collected(db), ([], 0))
        self.assertEqual(post(url, body, headers()), (200, {"stored": 2}))
        self.assertEqual(post(url, body, headers()), (200, {"duplicate": True}))
        self.assertEqual(post(url, body, headers(key="other-key"))[0], 400)  # key and body disagree
        junk = b"not json"
        self.assertEqual(post(url, junk, headers(data=junk))[0], 400)
        rows, batches = self.kc.collected(db)
        self.assertEqual(sorted(rows), [("s", 1), ("s", 2)])
        self.assertEqual(batches, 1)

    def test_ConfigServerEtag(self):
        doc = os.path.join(self.work, "remote.json")
        with open(doc, "w") as f:
            json.dump({"ad_banner": "{\"default\": \"a2\"}"}, f)
        _, url = self.start_config_server(doc)
        status, headers, body = get(url)
        self.assertEqual(status, 200)
        etag = headers["ETag"]
        self.assertEqual(json.loads(body), {"ad_banner": "{\"default\": \"a2\"}"})
        status, _, body = get(url, {"If-None-Match": etag})
        self.assertEqual((status, body), (304, b""))
        with open(doc, "w") as f:
            json.dump({"ad_banner": "{\"default\": \"u\"}"}, f)
        status, headers, _ = get(url, {"If-None-Match": etag})
        self.assertEqual(status, 200)
        self.assertNotEqual(headers["ETag"], etag)

    def test_GameFetchesAndCachesTheConfiguration(self):
        doc = os.path.join(self.work, "remote.json")
        with open(doc, "w") as f:
            json.dump({"ad_banner": "{\"default\": \"a2,a1,f1,f2,u\"}"}, f)
        server, url = self.start_config_server(doc)
        data = os.path.join(self.work, "data")
        trace = os.path.join(self.work, "run.jsonl")
        # Real time passes by the frame: 600 frames at 1/60 s leave the fetch time to answer.
        run = subprocess.run([ARGS.bin, "--headless", "--frames", "600", "--data-dir", data, "--remote-config-url",
                              url, "--trace", trace], capture_output=True, text=True, timeout=60)
        self.assertEqual(run.returncode, 0, run.stderr)
        with open(trace) as f:
            text = f.read()
        self.assertIn("remote config: fetched 1 values from " + url, text)
        with open(os.path.join(data, "remote_config.cache.json")) as f:
            cache = json.load(f)
        self.assertEqual(cache["values"]["ad_banner"], "{\"default\": \"a2,a1,f1,f2,u\"}")
        self.assertTrue(cache["etag"])
        # Offline: the server is gone; the cached values serve the start and the failure is a line.
        server.kill()
        server.wait()
        run = subprocess.run([ARGS.bin, "--headless", "--frames", "600", "--data-dir", data, "--remote-config-url",
                              url, "--trace", trace], capture_output=True, text=True, timeout=60)
        self.assertEqual(run.returncode, 0, run.stderr)
        with open(trace) as f:
            text = f.read()
        self.assertIn("values from the cached document", text)
        self.assertIn("the last values stay", text)

    def test_GameUploadsInTheBackground(self):
        data = os.path.join(self.work, "data")
        keys, store = self.kc.make_data(ARGS.bin, data, 250)
        before = set(self.kc.store_events(store))
        proc, url, db = self.kc.start_collector(self.work, keys)
        self.procs.append(proc)
        trace = os.path.join(self.work, "run.jsonl")
        run = subprocess.run([ARGS.bin, "--headless", "--frames", "600", "--data-dir", data, "--analytics-url",
                              url + "?token=hidden", "--trace", trace], capture_output=True, text=True, timeout=60)
        self.assertEqual(run.returncode, 0, run.stderr)
        with open(trace) as f:
            text = f.read()
        self.assertIn("analytics: uploading events to " + url, text)
        got, _ = self.kc.collected(db)
        # What the store held at the start went while the run played; the run's own events wait
        # for the next look (or the next start) and are not lost.
        self.assertTrue(before <= set(got), "%d of %d sent" % (len(before & set(got)), len(before)))
        self.assertEqual(len(got), len(set(got)))
        for seen in (run.stdout, run.stderr, text):
            self.assertNotIn("kill-check-secret", seen)
            self.assertNotIn("token=hidden", seen)

    def test_UploadKilledMidBatchResumesExactlyOnce(self):
        # A small smoke of tools/upload_kill_check.py (the 50-kill figure is that tool's run).
        ok, figures = self.kc.run_check(ARGS.bin, kills=4, events=400, delay_ms=60, seed=7, work=self.work,
                                        log=lambda line: sys.stderr.write(line + "\n"))
        self.assertTrue(ok, figures)
        self.assertGreater(figures["batches_collected"], 1)


if __name__ == "__main__":
    p = argparse.ArgumentParser()
    p.add_argument("--bin", required=True)
    p.add_argument("--tools", required=True)
    ARGS, rest = p.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest)
