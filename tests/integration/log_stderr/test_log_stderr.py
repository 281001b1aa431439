#!/usr/bin/env python3
"""ampliq-demo with diagnostic logging on, its standard error a file: with
--log-stderr the system and link logs' lines go there too, with the files'
stamps; with JOURNAL_STREAM naming that file (as systemd names the journal's
stream) they go there without the option and without stamps; otherwise not
at all. Every line on standard error is one of the daily files'.

Usage: test_log_stderr.py <ampliq-demo>
"""
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../common"))
from waits import stop, wait_until  # noqa: E402

PROGRAM = None
STAMP = r"\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}\] "


def file_lines(pattern):
    lines = []
    for path in glob.glob(pattern):
        with open(path, encoding="utf-8", errors="replace") as f:
            lines += [re.sub("^" + STAMP, "", l.rstrip("\r\n")) for l in f]
    return lines


class LogStderrTest(unittest.TestCase):
    def start(self, args, journal):
        root = tempfile.mkdtemp(prefix="ampliq-stderr-")
        self.addCleanup(shutil.rmtree, root, True)
        home = os.path.join(root, "home")
        docs = os.path.join(home, "Documents", "Ampliq")
        os.makedirs(docs)
        os.makedirs(os.path.join(root, "runtime"), mode=0o700)
        with open(os.path.join(docs, "Ampliq.ini"), "w") as f:
            f.write("[sysSettings]\nusbDebugEnabled=true\n")
        env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=os.path.join(root, "runtime"),
                   XDG_CONFIG_HOME=os.path.join(home, ".config"), XDG_DATA_HOME=os.path.join(home, ".local/share"),
                   XDG_CACHE_HOME=os.path.join(home, ".cache"))
        env.pop("JOURNAL_STREAM", None)
        err_path = os.path.join(root, "stderr")
        err = open(err_path, "wb")
        self.addCleanup(err.close)
        if journal:
            st = os.fstat(err.fileno())
            env["JOURNAL_STREAM"] = "%d:%d" % (st.st_dev, st.st_ino)
        proc = subprocess.Popen([PROGRAM] + args, env=env, cwd=root, stdout=subprocess.DEVNULL, stderr=err)
        logs = os.path.join(docs, "Logs")

        def written():
            return (file_lines(os.path.join(logs, "hid_link_*.log")) and
                    file_lines(os.path.join(logs, "system_manager_*.log")))

        try:
            # Both logs have lines once the link found the simulated tester
            # and the system manager ran its first check.
            wait_until(lambda: written() or proc.poll() is not None, 120, "the link and system logs")
            self.assertIsNone(proc.poll())
        finally:
            stop(proc)
        with open(err_path, encoding="utf-8", errors="replace") as f:
            stderr = f.read().splitlines()
        return stderr, file_lines(os.path.join(logs, "hid_link_*.log")), \
            file_lines(os.path.join(logs, "system_manager_*.log"))

    def copies(self, stderr, stamped):
        found = {"link": [], "system": []}
        pattern = re.compile("^" + (STAMP if stamped else "") + r"(link|system): (.*)$")
        for line in stderr:
            m = pattern.match(line)
            if m:
                found[m.group(1)].append(m.group(2))
            # Never the other form: a stamp under the journal, none off it.
            other = re.match("^" + ("" if stamped else STAMP) + r"(link|system): ", line)
            self.assertFalse(other and not m, line)
        return found

    def check_copies(self, found, link, system):
        self.assertTrue(found["link"], "no link line on standard error")
        self.assertTrue(found["system"], "no system line on standard error")
        # Each copy is a line of its file (the files may have more: the run
        # ended between the two writes of a line, or a line had breaks).
        for tag, lines in (("link", link), ("system", system)):
            for message in found[tag]:
                self.assertIn(message, [l.replace("\r", " ").replace("\n", " ") for l in lines], tag)

    def test_log_stderr_option(self):
        stderr, link, system = self.start(["--log-stderr"], journal=False)
        self.check_copies(self.copies(stderr, stamped=True), link, system)

    def test_under_the_journal(self):
        stderr, link, system = self.start([], journal=True)
        self.check_copies(self.copies(stderr, stamped=False), link, system)

    def test_neither(self):
        stderr, link, system = self.start([], journal=False)
        self.assertTrue(link and system)
        self.assertEqual([l for l in stderr if re.search(r"(^|\] )(link|system): ", l)], [])


if __name__ == "__main__":
    PROGRAM = sys.argv[1]
    del sys.argv[1:]
    unittest.main(verbosity=2)
