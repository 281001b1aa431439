#!/usr/bin/env python3
"""Starts the real program under the test's X display and checks the
single-instance guard and start-up with bad settings.

Usage: test_single_instance.py <path to ampliq>
Needs DISPLAY (the test command runs everything under xvfb-run) and xdotool.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../common"))
from waits import wait_until  # noqa: E402

PROGRAM = None
GUARD = "org.Ampliq.SingleInstance"


def visible_windows(pid, name="Ampliq"):
    out = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid), "--name", "^%s$" % name],
                         capture_output=True, text=True)
    return [w for w in out.stdout.split() if w]


def window_width(window):
    out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], capture_output=True, text=True).stdout
    for line in out.splitlines():
        if line.startswith("WIDTH="):
            return int(line.split("=", 1)[1])
    return 0


def has_main_window(pid):
    # The warning box is a small dialog; the main window is hundreds of pixels wide.
    return any(window_width(w) >= 400 for w in visible_windows(pid))


class Instance:
    """One run of the program with its own home and runtime folders."""

    def __init__(self, env):
        self.log = tempfile.TemporaryFile()
        self.proc = subprocess.Popen([PROGRAM], env=env, stdout=self.log, stderr=subprocess.STDOUT)

    def alive(self):
        return self.proc.poll() is None

    def output(self):
        self.log.seek(0)
        return self.log.read().decode("utf-8", "replace")

    def stop(self):
        if self.alive():
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.log.close()


class SingleInstanceTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="ampliq-si-")
        self.home = os.path.join(self.root, "home")
        self.runtime = os.path.join(self.root, "runtime")
        os.makedirs(os.path.join(self.home, "Documents"))
        os.makedirs(self.runtime, mode=0o700)
        self.env = dict(os.environ, HOME=self.home, XDG_RUNTIME_DIR=self.runtime,
                        XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                        XDG_DATA_HOME=os.path.join(self.home, ".local/share"),
                        XDG_CACHE_HOME=os.path.join(self.home, ".cache"))
        self.instances = []
        self.guard = os.path.join(self.runtime, GUARD)

    def tearDown(self):
        for inst in self.instances:
            inst.stop()
        shutil.rmtree(self.root, ignore_errors=True)

    def start(self):
        inst = Instance(self.env)
        self.instances.append(inst)
        return inst

    def start_main(self):
        inst = self.start()
        wait_until(lambda: os.path.exists(self.guard) or not inst.alive(), 20, "the guard of the first instance")
        wait_until(lambda: visible_windows(inst.proc.pid) or not inst.alive(), 20, "the main window")
        self.assertTrue(inst.alive(), inst.output())
        return inst

    def test_second_start_warns_once_and_exits_0(self):
        first = self.start_main()
        second = self.start()
        wait_until(lambda: visible_windows(second.proc.pid) or not second.alive(), 20, "the warning box")
        boxes = visible_windows(second.proc.pid)
        self.assertEqual(len(boxes), 1, "exactly one window (the warning) from the second start")
        self.assertFalse(has_main_window(second.proc.pid), "the second start must not open a main window")
        # The box has a single OK button with focus; space presses it.
        subprocess.run(["xdotool", "windowfocus", "--sync", boxes[0]], check=True)
        subprocess.run(["xdotool", "key", "space"], check=True)
        self.assertEqual(second.proc.wait(20), 0)
        self.assertTrue(first.alive())
        self.assertTrue(os.path.exists(self.guard), "the first instance still owns the name")
        # A third start still meets the guard: the second did not remove it.
        third = self.start()
        wait_until(lambda: visible_windows(third.proc.pid) or not third.alive(), 20, "the warning box")
        self.assertTrue(third.alive())
        third.stop()

    def test_start_after_sigkill_clears_the_stale_guard(self):
        first = self.start_main()
        first.proc.kill()
        first.proc.wait()
        self.assertTrue(os.path.exists(self.guard), "a killed instance leaves its socket behind")
        again = self.start_main()
        # The new instance runs with its main window, not with the warning.
        wait_until(lambda: has_main_window(again.proc.pid), 20, "the main window of the new instance")
        self.assertTrue(again.alive(), again.output())

    def test_guard_is_per_user_runtime_folder(self):
        self.start_main()
        st = os.stat(self.runtime)
        self.assertEqual(st.st_mode & 0o077, 0, "runtime folder must be private")
        self.assertTrue(os.path.exists(self.guard))

    def test_bad_settings_file_starts_with_defaults(self):
        folder = os.path.join(self.home, "Documents", "Ampliq")
        os.makedirs(folder)
        with open(os.path.join(folder, "Ampliq.ini"), "wb") as f:
            f.write(b"[system\x00\xff\nlanguage==\n" + bytes(range(256)) * 8)
        inst = self.start_main()
        self.assertTrue(inst.alive())

    def test_documents_folder_that_cannot_be_made(self):
        # A plain file where the folder must go: even root cannot create it.
        with open(os.path.join(self.home, "Documents", "Ampliq"), "w") as f:
            f.write("not a folder")
        inst = self.start_main()
        self.assertTrue(inst.alive())
        self.assertIn("make dir", inst.output())


class SimultaneousStartTest(unittest.TestCase):
    """Two copies started at the same moment with one home: exactly one main
    window and one warning, every time."""

    ROUNDS = 20

    def setUp(self):
        SingleInstanceTest.setUp(self)
        library = os.environ.get("SLOW_PROBE_LIBRARY")
        if not library:
            self.skipTest("needs SLOW_PROBE_LIBRARY (the test command sets it)")
        self.env["LD_PRELOAD"] = library

    def tearDown(self):
        SingleInstanceTest.tearDown(self)

    def start(self):
        return SingleInstanceTest.start(self)

    @staticmethod
    def classify(pair):
        """(copies with a main window, copies showing only the warning, ended copies)."""
        mains, boxes, ended = [], [], []
        for inst in pair:
            if not inst.alive():
                ended.append(inst)
            elif has_main_window(inst.proc.pid):
                mains.append(inst)
            elif visible_windows(inst.proc.pid):
                boxes.append(inst)
        return mains, boxes, ended

    def test_two_copies_at_once(self):
        for round_no in range(self.ROUNDS):
            pair = [self.start(), self.start()]

            seen = []

            def decided():
                # A window just mapped may not report its size yet: wait
                # until both copies are accounted for, or one has ended.
                seen[:] = self.classify(pair)
                mains, boxes, ended = seen
                return ended or len(mains) == 2 or (len(mains) == 1 and len(boxes) == 1)

            wait_until(decided, 30, "both copies of round %d" % round_no)
            mains, boxes, ended = seen
            report = "round %d: exit codes %s, windows %s\n%s" % (
                round_no, [i.proc.poll() for i in pair],
                [[(w, window_width(w)) for w in visible_windows(i.proc.pid)] for i in pair],
                "\n---\n".join(i.output() for i in pair))
            self.assertEqual(ended, [], "no copy may end on its own; " + report)
            self.assertEqual(len(mains), 1, "exactly one main window; " + report)
            self.assertEqual(len(boxes), 1, "exactly one warning; " + report)
            # On a busy machine xdotool may briefly list nothing: ask again.
            box_windows = []
            wait_until(lambda: box_windows.extend(visible_windows(boxes[0].proc.pid)) or box_windows, 10,
                       "the warning's window")
            self.assertEqual(len(box_windows), 1, report)
            subprocess.run(["xdotool", "windowfocus", "--sync", box_windows[0]], check=True)
            subprocess.run(["xdotool", "key", "space"], check=True)
            self.assertEqual(boxes[0].proc.wait(20), 0, report)
            self.assertTrue(mains[0].alive(), report)
            for inst in pair:
                inst.stop()
            self.instances.clear()


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    if not shutil.which("xdotool") or not os.environ.get("DISPLAY"):
        print("SKIP: needs xdotool and an X display")
        sys.exit(77)
    unittest.main(verbosity=2)
