#!/usr/bin/env python3
"""Kills the game's analytics upload at random moments and checks that the collector still ends
with every event exactly once (Python standard library only).

A data folder gets an event store of --events design events (the store is made by one short
headless run, the events are then added to it) and the account settings; the reference
collector (tools/analytics_collector.py) listens on a free loopback port and answers each batch
--delay-ms late, after storing it, so that many kills land between the collector's commit and
the game's mark. Then, --kills times: an upload starts (alternately `twofold analytics upload`
and a headless game run whose background uploader sends the store), and is killed with SIGKILL
after a random wait. A last `twofold analytics upload` sends what is left. The collector's file
must then hold every event of the store once, and nothing else.

    tools/upload_kill_check.py --bin build/debug/bin/twofold --kills 50

Prints the figures and exits 0 when exactly-once holds, 1 when it does not.
"""

import argparse
import json
import os
import random
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def start_collector(work, keys, extra=()):
    port_file = os.path.join(work, "collector.port")
    if os.path.exists(port_file):
        os.remove(port_file)
    db = os.path.join(work, "collected.sqlite")
    proc = subprocess.Popen([sys.executable, os.path.join(HERE, "analytics_collector.py"), "--keys", keys, "--db", db,
                             "--port", "0", "--port-file", port_file, "--quiet", *extra],
                            stdout=subprocess.DEVNULL)
    deadline = time.time() + 10
    while not os.path.exists(port_file):
        if time.time() > deadline or proc.poll() is not None:
            proc.kill()
            raise RuntimeError("the collector did not start")
        time.sleep(0.02)
    with open(port_file) as f:
        port = int(f.read())
    return proc, "http://127.0.0.1:%d/events" % port, db


def make_data(twofold, data, events, secret="kill-check-secret"):
    os.makedirs(data, exist_ok=True)
    keys = os.path.join(data, "analytics.json")
    with open(keys, "w") as f:
        json.dump({"gameKey": "kill-check", "secretKey": secret}, f)
    # One short run makes the store in the game's own format.
    subprocess.run([twofold, "--headless", "--seed", "1", "--frames", "30", "--data-dir", data],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    store = os.path.join(data, "analytics.sqlite")
    db = sqlite3.connect(store)
    db.executemany("INSERT INTO events(session, seq, game_time, kind, fields) VALUES(?, ?, ?, ?, ?)",
                   [("kill-check", i, i * 0.01, "design", json.dumps({"event": "design", "id": "kill:%d" % i}))
                    for i in range(1, events + 1)])
    db.commit()
    db.close()
    return keys, store


def store_events(store):
    db = sqlite3.connect(store)
    rows = db.execute("SELECT session, seq FROM events").fetchall()
    db.close()
    return rows


def collected(db_path):
    db = sqlite3.connect(db_path)
    rows = db.execute("SELECT session, seq FROM events").fetchall()
    batches = db.execute("SELECT count(*) FROM batches").fetchone()[0]
    db.close()
    return rows, batches


def repeats(db_path):
    db = sqlite3.connect(db_path)
    n = db.execute("SELECT coalesce(sum(repeats), 0) FROM batches").fetchone()[0]
    db.close()
    return n


def run_check(twofold, kills, events, delay_ms, seed, work, log=print):
    rng = random.Random(seed)
    data = os.path.join(work, "data")
    keys, store = make_data(twofold, data, events)
    collector, url, db_path = start_collector(work, keys, ["--delay-ms", str(delay_ms)])
    try:
        killed_mid_batch = 0
        for k in range(kills):
            if k % 2 == 0:
                cmd = [twofold, "analytics", "upload", "--data-dir", data, "--analytics-url", url]
            else:
                cmd = [twofold, "--headless", "--frames", "100000000", "--data-dir", data, "--analytics-url", url]
            before = len(collected(db_path)[0])
            proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(rng.uniform(0.05, 0.2 + delay_ms / 1000.0 * 3))
            proc.send_signal(signal.SIGKILL)
            proc.wait()
            if len(collected(db_path)[0]) > before:
                killed_mid_batch += 1
        final = subprocess.run([twofold, "analytics", "upload", "--data-dir", data, "--analytics-url", url],
                               capture_output=True, text=True)
        if final.returncode != 0:
            log("final upload failed: " + final.stderr.strip())
            return False, {}
        mine = store_events(store)
        got, batches = collected(db_path)
        figures = {
            "kills": kills,
            "kills_after_some_progress": killed_mid_batch,
            "events_in_store": len(mine),
            "events_collected": len(got),
            "distinct_collected": len(set(got)),
            "batches_collected": batches,
            "repeated_batches_dropped": repeats(db_path),
            "missing": len(set(mine) - set(got)),
            "unknown": len(set(got) - set(mine)),
            "final_upload": final.stdout.strip(),
        }
        ok = len(got) == len(set(got)) == len(mine) and set(got) == set(mine)
        return ok, figures
    finally:
        collector.kill()
        collector.wait()


def main(argv=None):
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--bin", required=True, help="the built twofold program")
    p.add_argument("--kills", type=int, default=50)
    p.add_argument("--events", type=int, default=3000, help="events added to the store")
    p.add_argument("--delay-ms", type=int, default=40, help="the collector's answer delay")
    p.add_argument("--seed", type=int, default=1, help="of the kill moments")
    p.add_argument("--work", help="scratch folder (default: a temporary one)")
    a = p.parse_args(argv)
    work = a.work or tempfile.mkdtemp(prefix="twofold-kill-check-")
    ok, figures = run_check(os.path.abspath(a.bin), a.kills, a.events, a.delay_ms, a.seed, work)
    for name, value in figures.items():
        print("%s: %s" % (name, value))
    print("exactly once: %s" % ("yes" if ok else "NO"))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
