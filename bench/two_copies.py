#!/usr/bin/env python3
"""Two copies of the game on one save folder.

Copy A plays a new game to the settings board and steps the music volume up and down (every step a
save), then checks that no save failed. While it plays, copy B is started again and again on the
same folder with a script that would save too; each B must be refused (status 1, the reason on
stderr) before it writes anything. A watcher counts A's completed saves (renames onto the save);
then the game is started on the folder once more and must load A's last save without a notice.

    bench/two_copies.py [--exe build/tollenmark] [--tries 12] [--steps 300]

Prints: B refused R of T, A's completed saves C, A's status, restart status.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kill_during_play import CHECK_SAVED, PLAY_PREFIX, STEP, Watcher, run_check  # noqa: E402


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--exe", default="build/tollenmark")
    ap.add_argument("--tries", type=int, default=12)
    ap.add_argument("--steps", type=int, default=300)
    a = ap.parse_args()
    exe = os.path.abspath(a.exe)
    work = tempfile.mkdtemp(prefix="tm-two-")
    folder = os.path.join(work, "save")
    os.makedirs(folder)
    env = dict(os.environ)
    play = os.path.join(work, "play.txt")
    with open(play, "w") as f:
        f.write(PLAY_PREFIX + STEP * a.steps + "frames 2\nexpect-no-text could not be saved\n")
    second = os.path.join(work, "second.txt")
    with open(second, "w") as f:
        f.write(PLAY_PREFIX + STEP * 5)
    args = ["--headless", "--fake-clock", "--lang", "en", "--save-dir", folder, "--script"]
    w = Watcher(folder, os.path.join(work, "last_completed"))
    first = subprocess.Popen([exe] + args + [play], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env)
    refused = tries = 0
    while tries < a.tries and first.poll() is None:
        w.drain(0.1)
        tries += 1
        r = subprocess.run([exe] + args + [second], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env,
                           timeout=60)
        why = r.stderr.decode(errors="replace")
        if r.returncode == 1 and "another copy of the game" in why:
            refused += 1
        else:
            print(f"try {tries}: status {r.returncode}: {why.strip()[-300:]}", flush=True)
    while first.poll() is None:
        w.drain(0.05)
    w.drain(0.05)
    w.close()
    first_err = first.stderr.read().decode(errors="replace")
    rc, out = run_check(exe, folder, CHECK_SAVED, work, env)
    shutil.rmtree(work, ignore_errors=True)
    print(f"B refused {refused} of {tries}; A's completed saves {w.completed}; A's status {first.returncode}"
          f"{' (' + first_err.strip()[-300:] + ')' if first.returncode else ''}; restart status {rc}"
          f"{' (' + out.strip()[-300:] + ')' if rc else ''}")
    return 0 if refused == tries and first.returncode == 0 and rc == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
