#!/usr/bin/env python3
"""The display wrapper of the tests (tests/common/with-display.sh) and its
hang guard: a command is run on an X server of its own and its exit status,
standard input and signal dispositions pass through; the server goes when the
command ends or the wrapper is stopped; a hung test program is shown with its
threads' backtraces, stopped before the limit it is given, names the
function that hung and fails.

Usage: test_hang_guard.py <with-display.sh> <tst_hang_fixture> <ampliq_qmltest> <qml folder>
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import unittest

WRAPPER = FIXTURE = QMLTEST = QML_FOLDER = None
# The limit a hung case is given: the guard acts 30 s before it, which
# leaves the fixture ample time to reach its hang on a loaded machine.
LIMIT = 120
GUARD_AT = LIMIT - 30


def alive(pid):
    """A process that exists and has not ended (a zombie has ended)."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


class Run:
    """One run of the wrapper. The command first tells which X server the
    wrapper started for it (its parent's child Xvfb), then becomes itself."""

    def __init__(self, case, command, limit=None, stdin=subprocess.DEVNULL):
        env = dict(os.environ, TMPDIR=case.tmp)
        env.pop("AMPLIQ_TEST_TIMEOUT", None)
        if limit:
            env["AMPLIQ_TEST_TIMEOUT"] = str(limit)
        report = 'echo "xvfb $(pgrep -P "$PPID" -x Xvfb)" >&2; exec "$@"'
        self.proc = subprocess.Popen(["bash", WRAPPER, "sh", "-c", report, "sh", *command], env=env, stdin=stdin,
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)

    def finish(self, input_text=None, timeout=LIMIT + 60):
        self.out, self.err = self.proc.communicate(input_text, timeout=timeout)
        found = re.search(r"^xvfb (\d+)$", self.err, re.M)
        self.xvfb = int(found.group(1)) if found else None
        return self.proc.returncode


class DisplayWrapperTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="ampliq-guard-")

    def tearDown(self):
        shutil.rmtree(self.tmp, ignore_errors=True)

    def assert_cleaned_up(self, run):
        self.assertIsNotNone(run.xvfb, run.err)
        self.assertFalse(alive(run.xvfb), "the X server is still running")
        self.assertEqual([n for n in os.listdir(self.tmp) if n.startswith("ampliq-x-")], [])

    def test_exit_status_passes_through(self):
        for status in (0, 3, 77):
            with self.subTest(status=status):
                run = Run(self, ["sh", "-c", "exit %d" % status])
                self.assertEqual(run.finish(), status, run.err)
                self.assert_cleaned_up(run)

    def test_command_runs_on_its_own_display(self):
        run = Run(self, ["sh", "-c", 'echo "$DISPLAY"; test -S "/tmp/.X11-unix/X${DISPLAY#:}"'])
        self.assertEqual(run.finish(), 0, run.err)
        self.assertRegex(run.out, r"^:\d+\n$")
        self.assert_cleaned_up(run)

    def test_stdin_and_signal_dispositions_pass_through(self):
        run = Run(self, ["sh", "-c", "cat; grep '^SigIgn:' /proc/self/status"], stdin=subprocess.PIPE)
        self.assertEqual(run.finish("hello\n"), 0, run.err)
        lines = run.out.splitlines()
        self.assertEqual(lines[0], "hello")
        ignored = int(lines[1].split()[1], 16)
        # SIGINT and SIGQUIT as in the foreground: not ignored.
        self.assertEqual(ignored & ((1 << (signal.SIGINT - 1)) | (1 << (signal.SIGQUIT - 1))), 0, lines[1])

    def test_guarded_command_that_ends_is_not_held(self):
        # The guard's pending wait must neither hold the output open nor
        # change the status.
        run = Run(self, ["sh", "-c", "echo done; exit 5"], limit=LIMIT)
        self.assertEqual(run.finish(timeout=GUARD_AT - 10), 5, run.err)
        self.assertEqual(run.out, "done\n")
        self.assertNotIn("with-display:", run.err)
        self.assertNotIn("hang guard", run.err)
        self.assert_cleaned_up(run)

    def test_stopped_wrapper_takes_command_and_server_along(self):
        run = Run(self, ["sh", "-c", "echo $$; exec sleep 600"])
        command = int(run.proc.stdout.readline())
        self.assertTrue(alive(command))
        run.proc.send_signal(signal.SIGTERM)
        self.assertEqual(run.finish(timeout=60), 128 + signal.SIGTERM, run.err)
        self.assertFalse(alive(command), "the command is still running")
        self.assert_cleaned_up(run)


class HangGuardTest(unittest.TestCase):
    """Each hung case runs beside the others: each waits for its guard."""

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="ampliq-guard-")
        # command, the function QtTest names (None: not a QtTest program),
        # a frame of the hung thread's backtrace
        cls.cases = {
            "event loop": ([FIXTURE, "finishes", "waitsInTheEventLoop"], "HangFixture::waitsInTheEventLoop()",
                           "HangFixture::waitsInTheEventLoop"),
            "blocked": ([FIXTURE, "finishes", "blocksOnALock"], "HangFixture::blocksOnALock()",
                        "HangFixture::blocksOnALock"),
            "qt quick": ([QMLTEST, "-input", QML_FOLDER], "HangFixture::test_waits_forever()",
                         # gdb does not unwind through the script engine's compiled code
                         "QTest::qWait"),
            # Not a test program, with a child of its own: both are traced
            # and stopped with SIGABRT.
            "plain": (["sh", "-c", "sleep 1000 & echo $!; exec sleep 1001"], None, "nanosleep"),
        }
        cls.results = {}

        def run(name, command):
            r = Run(cls, command, limit=LIMIT)
            r.finish()
            cls.results[name] = r

        threads = [threading.Thread(target=run, args=(name, case[0])) for name, case in cls.cases.items()]
        for t in threads:
            t.start()
        for t in threads:
            t.join()

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def test_hung_command_is_traced_stopped_and_fails(self):
        for name, (_, function, frame) in self.cases.items():
            with self.subTest(case=name):
                r = self.results[name]
                log = r.out + r.err
                self.assertNotEqual(r.proc.returncode, 0, log)
                self.assertIn("with-display: still running after %d s (the limit is %d s)" % (GUARD_AT, LIMIT), r.err)
                self.assertIn("with-display: the hang guard stopped the command", r.err)
                if function:
                    # The answer to the guard's SIGTERM (QtTest's handler, or
                    # the Qt Quick runner's) names the function.
                    self.assertRegex(log, r"QFATAL *: *(\S+::)?" + re.escape(function) + r" Received signal 15")
                    self.assertNotRegex(log, r"PASS *: *(\S+::)?" + re.escape(function))
                else:
                    self.assertEqual(r.proc.returncode, 128 + signal.SIGABRT, log)
                if shutil.which("gdb"):
                    # The guard's own backtraces, on its standard error.
                    traces = r.err.split("with-display: threads of")[1:]
                    self.assertEqual(len(traces), 2 if name == "plain" else 1, r.err)
                    self.assertRegex(traces[-1], r"Thread 1 .*\n#0 ")
                    self.assertIn(frame, "".join(traces))
                self.assertIsNotNone(r.xvfb, r.err)
                self.assertFalse(alive(r.xvfb), "the X server is still running")
        self.assertIn("PASS   : HangFixture::finishes()", self.results["blocked"].out)
        self.assertFalse(alive(int(self.results["plain"].out.split()[0])), "the plain command's child is still running")
        self.assertEqual([n for n in os.listdir(self.tmp) if n.startswith("ampliq-x-")], [])


if __name__ == "__main__":
    WRAPPER, FIXTURE, QMLTEST, QML_FOLDER = sys.argv[1:5]
    del sys.argv[1:5]
    unittest.main(verbosity=2)
