#!/usr/bin/env python3
"""Kills the headless game at random moments while it saves, and checks the save after each kill.

Each round starts a new game in a fresh save folder and plays a script that opens the settings
board's volume page and steps the music volume up and down (every step is a save), killing the
process with SIGKILL after a random delay (start-up to the title included). A watcher counts the completed saves (each rename of a
new file onto tollenmark_0.json, seen through inotify) and notes whether a write was under way at
the kill (its temporary file still in the folder). Then the game is started again on that folder:
it must reach the world map (or, when no save had completed, the new-game hero choice) without a
notice that the save could not be read or was repaired, and the save file must be the one the last
completed save put there.

    bench/kill_during_play.py [--exe build/tollenmark] [--rounds 200] [--seed 1] [--keep DIR] [--no-hard-links]

--no-hard-links plays on a file system without hard links: a small preloaded library makes every
link() and linkat() fail with EPERM (it needs a C compiler, `cc`).

Prints one line per failed round and a summary:
    kills N, inside a write W, completed saves C, rounds that lost a completed save L,
    rounds failed (lost, missing file or a notice at restart) F
"""
import argparse
import ctypes
import os
import random
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

IN_CREATE = 0x100
IN_MOVED_TO = 0x80
SAVE = "tollenmark_0.json"
NOTICES = ["could not be read", "were damaged", "was damaged", "is missing", "not allowed to read",
           "previous save was loaded", "could not be saved", "older version"]

# Reads a first-time tutorial to its end: a tap on its text per page, then a
# frame or two for the box to go.
def read_tutorial(pages):
    return "click board_text\nframes 1\n" * (pages - 1) + "click board_text\nframes 2\n"


PLAY_PREFIX = ("until btn_start 2000\nclick btn_start\nuntil sp_ok 200\nclick sp_ok\n"
               "until location_00 48\nframes 12\n" + read_tutorial(5) +
               "click location_00\nuntil Board_hero_mc 10\nuntil board_text 10\n" + read_tutorial(7) +
               "click part_5\nuntil Board_setting_mc 10\nuntil sort_1 2\nclick sort_2\nuntil music_num 2\n")
STEP = "click music_adj_up\nframes 1\nclick music_adj_down\nframes 1\n"

CHECK_SAVED = "until btn_start 2000\nclick btn_start\nuntil location_00 200\nframes 24\n" + "".join(
    f"expect-no-text {t}\n" for t in NOTICES)
CHECK_NEW = "until btn_start 2000\nclick btn_start\nuntil sp_ok 200\nframes 24\n" + "".join(
    f"expect-no-text {t}\n" for t in NOTICES)


NO_LINKS_C = r"""
#include <errno.h>
int link(const char* a, const char* b) { (void)a; (void)b; errno = EPERM; return -1; }
int linkat(int fa, const char* a, int fb, const char* b, int f) {
  (void)fa; (void)a; (void)fb; (void)b; (void)f; errno = EPERM; return -1;
}
"""


def no_links_library(work):
    src, lib = os.path.join(work, "no_links.c"), os.path.join(work, "no_links.so")
    with open(src, "w") as f:
        f.write(NO_LINKS_C)
    subprocess.run(["cc", "-shared", "-fPIC", "-O2", "-o", lib, src], check=True)
    return lib


class Watcher:
    """Counts renames onto the save and keeps a hard link to the file each one put there."""

    def __init__(self, folder, snapshot):
        self.libc = ctypes.CDLL("libc.so.6", use_errno=True)
        self.fd = self.libc.inotify_init1(os.O_NONBLOCK | os.O_CLOEXEC)
        if self.fd < 0:
            raise OSError(ctypes.get_errno(), "inotify_init1")
        if self.libc.inotify_add_watch(self.fd, folder.encode(), IN_MOVED_TO | IN_CREATE) < 0:
            raise OSError(ctypes.get_errno(), "inotify_add_watch")
        self.folder, self.snapshot = folder, snapshot
        self.completed = 0

    def drain(self, timeout):
        ready, _, _ = select.select([self.fd], [], [], timeout)
        if not ready:
            return
        try:
            data = os.read(self.fd, 65536)
        except BlockingIOError:
            return
        at = 0
        while at + 16 <= len(data):
            _, mask, _, length = struct.unpack_from("iIII", data, at)
            name = data[at + 16:at + 16 + length].rstrip(b"\0").decode()
            at += 16 + length
            if mask & IN_MOVED_TO and name == SAVE:
                self.completed += 1
                self.snap()

    def snap(self):
        tmp = self.snapshot + ".new"
        try:
            if os.path.lexists(tmp):
                os.unlink(tmp)
            os.link(os.path.join(self.folder, SAVE), tmp)
            os.replace(tmp, self.snapshot)
        except FileNotFoundError:
            pass

    def close(self):
        os.close(self.fd)


def run_check(exe, folder, script_text, work, env):
    path = os.path.join(work, "check.txt")
    with open(path, "w") as f:
        f.write(script_text)
    r = subprocess.run([exe, "--headless", "--fake-clock", "--lang", "en", "--save-dir", folder, "--script", path],
                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60, env=env)
    return r.returncode, r.stdout.decode(errors="replace")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--exe", default="build/tollenmark")
    ap.add_argument("--rounds", type=int, default=200)
    ap.add_argument("--steps", type=int, default=5000, help="volume steps (two saves each) in the play script")
    ap.add_argument("--max-delay", type=float, default=4.0, help="kills fall between 0.2 s and this after the start")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--keep", help="copy the folders of failed rounds here")
    ap.add_argument("--no-hard-links", action="store_true", help="every link() of the game fails")
    a = ap.parse_args()
    exe = os.path.abspath(a.exe)
    rng = random.Random(a.seed)
    work = tempfile.mkdtemp(prefix="tm-kill-")
    env = dict(os.environ)
    if a.no_hard_links:
        env["LD_PRELOAD"] = no_links_library(work)
    play = os.path.join(work, "play.txt")
    with open(play, "w") as f:
        f.write(PLAY_PREFIX + STEP * a.steps)

    # The play is far longer than any delay, so that every round ends in a kill.
    folder = os.path.join(work, "save")
    kills = inside = completed = lost = failed = 0
    rnd = 0
    while kills < a.rounds and rnd < 2 * a.rounds:
        rnd += 1
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        snapshot = os.path.join(work, "last_completed")
        if os.path.lexists(snapshot):
            os.unlink(snapshot)
        w = Watcher(folder, snapshot)
        delay = rng.uniform(0.2, a.max_delay)
        p = subprocess.Popen([exe, "--headless", "--fake-clock", "--lang", "en", "--save-dir", folder, "--script", play],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
        end = time.monotonic() + delay
        while time.monotonic() < end and p.poll() is None:
            w.drain(min(0.005, max(0.0, end - time.monotonic())))
        killed = p.poll() is None
        if killed:
            p.send_signal(signal.SIGKILL)
        p.wait()
        if not killed:
            print(f"round {rnd}: the play ended before the kill; not counted", flush=True)
            w.close()
            continue
        kills += 1
        in_write = any(n.startswith(SAVE + ".") and n.endswith(".tmp") for n in os.listdir(folder))
        inside += in_write
        w.drain(0.05)
        w.drain(0.0)
        w.close()
        completed += w.completed

        problems = []
        main_path, bak_path = os.path.join(folder, SAVE), os.path.join(folder, SAVE + ".bak")
        was_lost = False
        if w.completed:
            last = os.stat(snapshot).st_ino
            if not os.path.exists(main_path):
                problems.append("no save file")
                # The last completed save may still sit under the backup's name (then only the notice is wrong).
                was_lost = not (os.path.exists(bak_path) and os.stat(bak_path).st_ino == last)
            elif os.stat(main_path).st_ino != last:
                problems.append("the save file is not the one the last completed save wrote")
                was_lost = True
        rc, out = run_check(exe, folder, CHECK_SAVED if w.completed else CHECK_NEW, work, env)
        if rc != 0:
            problems.append("restart: " + " | ".join(l for l in out.splitlines() if l.strip())[-400:])
        if problems:
            failed += 1
            lost += was_lost
            print(f"round {rnd}: delay {delay:.3f} s, {w.completed} saves, "
                  f"{'inside a write' if in_write else 'between writes'}: " + "; ".join(problems), flush=True)
            if a.keep:
                shutil.copytree(folder, os.path.join(a.keep, f"round-{rnd}"), symlinks=True)
    shutil.rmtree(work, ignore_errors=True)
    print(f"kills {kills}, inside a write {inside}, completed saves {completed}, rounds that lost a completed save {lost}, "
          f"rounds failed (lost, missing file or a notice at restart) {failed}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
