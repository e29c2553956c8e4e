#!/usr/bin/env python3
"""Builds both trees and runs every test, side by side, telling as it goes.

Run by ./test.sh. The default tree (the game's compiler and flags) builds and
runs the whole suite; the sanitizer tree (clang with AddressSanitizer, UBSan
and libFuzzer) builds the programs it runs and puts every other program's
sources through clang's checks, then runs the platform, shell and whole-game
tests (label sanitize) and the fuzz targets (corpus replays, then a bounded
run of each). Each tree's tests start as soon as that tree is built.

It prints each phase's start and result, each test label as its last test
ends, each failing test at once, and a progress line at least every
PROGRESS_SECONDS; at the end the output of every failing test, a table of
the phases and, last, ctest's own closing lines (a failing run's last).
Every phase's whole output is kept in build/test-logs/.
"""
import json
import os
import re
import subprocess
import sys
import threading
import time
import xml.etree.ElementTree as ET

PROGRESS_SECONDS = 20
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LOGS = os.path.join(ROOT, "build", "test-logs")
JOBS = os.cpu_count() or 4
START = time.monotonic()

lock = threading.Lock()
last_print = [START]


def say(text):
    with lock:
        print(f"{time.monotonic() - START:6.0f} s  {text}", flush=True)
        last_print[0] = time.monotonic()


class Phase:
    """One command of the run: its log, its progress and its result."""

    def __init__(self, name, command, after=(), ctest_tree=None):
        self.name = name
        self.command = command
        self.after = list(after)
        self.ctest_tree = ctest_tree  # build folder when the command is ctest
        self.state = "waiting"  # running, passed, FAILED, not run
        self.started = self.ended = None
        self.progress = ""
        self.tests = self.passed = self.failed = 0
        self.failed_names = []
        self.closing = []  # ctest's closing lines
        self.log = os.path.join(LOGS, name.replace(" ", "-") + ".log")
        self.done = threading.Event()

    def seconds(self):
        if self.started is None:
            return 0.0
        return (self.ended or time.monotonic()) - self.started

    def run(self):
        for p in self.after:
            p.done.wait()
        if any(p.state != "passed" for p in self.after):
            self.state = "not run"
            say(f"{self.name}: not run ({', '.join(p.name for p in self.after if p.state != 'passed')} did not pass)")
            self.done.set()
            return
        self.started = time.monotonic()
        self.state = "running"
        say(f"{self.name}: started ({' '.join(self.command)})")
        if self.ctest_tree:
            self.prepare_ctest()
        with open(self.log, "w") as log:
            proc = subprocess.Popen(self.command, cwd=ROOT, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                    text=True, errors="replace", bufsize=1)
            for line in proc.stdout:
                log.write(line)
                self.read(line.rstrip("\n"))
            status = proc.wait()
        self.ended = time.monotonic()
        self.state = "passed" if status == 0 else "FAILED"
        self.finish(status)
        self.done.set()

    # ---- builds -------------------------------------------------------------
    warnings = 0

    def read(self, line):
        if self.ctest_tree:
            self.read_ctest(line)
            return
        m = re.match(r"\[(\d+)/(\d+)\]", line)
        if m:
            self.progress = f"{m.group(1)}/{m.group(2)} steps"
        if "warning:" in line:
            self.warnings += 1

    def finish(self, status):
        if self.ctest_tree:
            self.finish_ctest()
            return
        extra = f", {self.warnings} warning lines" if self.warnings else ""
        say(f"{self.name}: {self.state} in {self.seconds():.0f} s{extra}")
        if status != 0:
            with open(self.log) as log:
                lines = log.read().splitlines()
            errors = [l for l in lines if re.search(r"error|Error|FAILED:|undefined reference", l)]
            say(f"{self.name}: the errors (whole log: {self.log}):")
            print("\n".join((errors or lines)[-60:]), flush=True)

    # ---- tests --------------------------------------------------------------
    def prepare_ctest(self):
        """Reads which tests the run holds, to tell when each program's or label's last one ends."""
        self.junit = os.path.join(LOGS, self.name.replace(" ", "-") + ".xml")
        self.command = self.command + ["--output-junit", self.junit]
        listing = subprocess.run(self.command[:3] + ["--show-only=json-v1"], cwd=ROOT, capture_output=True, text=True)
        self.group_of = {}
        self.group_left = {}
        self.group_tests = {}
        self.group_failed = {}
        try:
            for t in json.loads(listing.stdout).get("tests", []):
                labels = []
                for prop in t.get("properties", []):
                    if prop.get("name") == "LABELS":
                        labels = prop.get("value", [])
                # a test program's cases by the program, others by label or by name
                program = os.path.basename((t.get("command") or [""])[0])
                if program.startswith(("test_", "fuzz_")):
                    group = program
                else:
                    group = labels[0] if labels else re.split(r"[_.]", t["name"])[0]
                self.group_of[t["name"]] = group
                self.group_left[group] = self.group_left.get(group, 0) + 1
                self.group_tests[group] = self.group_tests.get(group, 0) + 1
        except (ValueError, KeyError):
            pass
        self.total = len(self.group_of)
        self.progress = f"0/{self.total}"

    def read_ctest(self, line):
        m = re.match(r"\s*(\d+)/(\d+) Test\s+#\d+: (.*)\s+([\d.]+) sec$", line)
        if m:
            done, total, rest = int(m.group(1)), int(m.group(2)), m.group(3)
            name = re.split(r"\s\.{2,}|\s+\*\*\*|\s+Passed\s*$", rest)[0].strip()
            result = rest[len(name):].strip(" .")
            self.tests += 1
            ok = result.startswith("Passed") or result.startswith("***Skipped")
            if ok:
                self.passed += 1
            else:
                self.failed += 1
                self.failed_names.append(name)
                say(f"{self.name}: FAILED {name} ({result.strip('* ')}, {m.group(4)} s)")
            self.progress = f"{done}/{total}" + (f", {self.failed} failed" if self.failed else "")
            group = self.group_of.get(name)
            if group:
                if not ok:
                    self.group_failed[group] = self.group_failed.get(group, 0) + 1
                self.group_left[group] -= 1
                if self.group_left[group] == 0:
                    n, f = self.group_tests[group], self.group_failed.get(group, 0)
                    say(f"{self.name}: {group}: {n} tests, {n - f} passed, {f} failed, done at {self.seconds():.0f} s")
            return
        if re.match(r"\d+% tests passed", line) or self.closing:
            self.closing.append(line)

    def finish_ctest(self):
        say(f"{self.name}: {self.state} in {self.seconds():.0f} s: {self.tests} tests, {self.passed} passed, "
            f"{self.failed} failed")

    def failure_output(self):
        """The output of each failing test, from ctest's JUnit file."""
        out = []
        try:
            root = ET.parse(self.junit).getroot()
        except (OSError, ET.ParseError, AttributeError):
            return out
        for case in root.iter("testcase"):
            if case.get("status") == "fail" or case.find("failure") is not None:
                text = case.findtext("system-out") or ""
                out.append((case.get("name"), text))
        return out


def closing_lines(phase):
    """ctest's closing lines without the label time table (the summary table says it)."""
    out, skip = [], False
    for line in phase.closing:
        if line.startswith("Label Time Summary"):
            skip = True
            continue
        if skip:
            if line.strip() == "":
                skip = False
            continue
        out.append(line)
    while out and not out[-1].strip():
        out.pop()
    return out


def main():
    os.makedirs(LOGS, exist_ok=True)
    j = str(JOBS)
    configure = Phase("configure", ["bash", "-c", "cmake --preset default >/dev/null && cmake --preset asan >/dev/null"])
    build_default = Phase("build default", ["cmake", "--build", "--preset", "default", "-j", j], [configure])
    # The default tree's build is the longer one; the other takes two thirds
    # of the cores, which also keeps the compilers' memory in bounds.
    build_asan = Phase("build sanitizer", ["cmake", "--build", "--preset", "asan", "-j", str(max(2, JOBS * 2 // 3))],
                       [configure])
    suite = Phase("suite", ["ctest", "--preset", "default", "-j", j], [build_default], "build")
    sanitize = Phase("sanitize", ["ctest", "--preset", "asan", "-j", j], [build_asan], "build-asan")
    fuzz = Phase("fuzz", ["ctest", "--preset", "fuzz", "-j", "8"], [build_asan], "build-asan")
    phases = [configure, build_default, build_asan, suite, sanitize, fuzz]
    say(f"test.sh: {len(phases)} phases on {JOBS} cores; logs in {os.path.relpath(LOGS, ROOT)}/")

    threads = [threading.Thread(target=p.run, daemon=True) for p in phases]
    for t in threads:
        t.start()
    while any(t.is_alive() for t in threads):
        time.sleep(1)
        if time.monotonic() - last_print[0] >= PROGRESS_SECONDS:
            running = [f"{p.name} {p.progress}".strip() for p in phases if p.state == "running"]
            say("working: " + " · ".join(running))

    # The failing tests' output first, then the table, then ctest's closing lines.
    tests = [fuzz, sanitize, suite]  # the suite's closing lines last
    for p in tests:
        if p.state == "FAILED":
            for name, text in p.failure_output():
                print(f"\n==== {p.name}: {name} failed; its output:", flush=True)
                print(text.rstrip())
            if p.failed_names and not p.failure_output():
                print(f"\n==== {p.name}: failed {', '.join(p.failed_names)}; whole output in {p.log}")
    print()
    print(f"{'phase':<16} {'tests':>6} {'passed':>7} {'failed':>7} {'seconds':>8}  result")
    for p in phases:
        n = [str(p.tests), str(p.passed), str(p.failed)] if p.ctest_tree else ["-", "-", "-"]
        print(f"{p.name:<16} {n[0]:>6} {n[1]:>7} {n[2]:>7} {p.seconds():>8.0f}  {p.state}")
    total = sum(p.tests for p in tests), sum(p.passed for p in tests), sum(p.failed for p in tests)
    print(f"{'all':<16} {total[0]:>6} {total[1]:>7} {total[2]:>7} {time.monotonic() - START:>8.0f}")
    ok = all(p.state == "passed" for p in phases)
    # A failing tree's closing lines come last, so the last line tells the run.
    for p in sorted(tests, key=lambda p: p.state != "passed"):
        print(f"\nctest, {p.name} ({p.ctest_tree}):")
        if p.closing:
            print("\n".join(closing_lines(p)), flush=True)
        else:
            print(f"{p.name}: {p.state}; its whole output: {p.log}", flush=True)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
