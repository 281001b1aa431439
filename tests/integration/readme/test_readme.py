#!/usr/bin/env python3
"""Runs the README's commands as written, so that it cannot drift, and
checks that the files it links (the screenshots) exist.

A fenced block right after the line "<!-- runnable -->" runs as one bash
script (set -euo pipefail) in a throw-away folder with a throw-away home,
and must succeed. A fenced block right after "<!-- expected -->" holds lines
the output of the runnable block before it must contain, where every number
stands for any number (the simulated tester's readings and the times vary).

The names are the installed ones: on PATH, "ampliq" is the built program,
and "ampliq-logger" and "ampliq-logger-demo" are the built logger over the
simulated tester (this machine has no tester); sigrok-cli is Debian's.

Usage: test_readme.py <README.md> <ampliq> <ampliq-logger-demo>
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

README = AMPLIQ = LOGGER_DEMO = None
NUMBER = r"[-+]?\d+(?:\.\d+)?(?:[eE][-+]?\d+)?"


def blocks(text):
    """(marker, line number, body) of every fenced block after a marker
    comment, in order; blocks without a marker are left alone."""
    found = []
    lines = text.splitlines()
    i = 0
    while i < len(lines):
        marker = re.fullmatch(r"<!-- (runnable|expected) -->", lines[i].strip())
        if marker:
            j = i + 1
            if j >= len(lines) or not lines[j].startswith("```"):
                raise AssertionError("line %d: %s marker without a fenced block below it" % (i + 1, marker.group(1)))
            end = j + 1
            while end < len(lines) and not lines[end].startswith("```"):
                end += 1
            found.append((marker.group(1), j + 1, "\n".join(lines[j + 1:end])))
            i = end
        i += 1
    return found


def pattern(expected_line):
    parts = re.split("(" + NUMBER + ")", expected_line)
    return re.compile("".join(NUMBER if k % 2 else re.escape(p) for k, p in enumerate(parts)))


class ReadmeTest(unittest.TestCase):
    def test_linked_files_exist(self):
        with open(README, encoding="utf-8") as f:
            text = f.read()
        links = re.findall(r"\]\(((?:docs|packaging|scripts)/[^)\s]+)\)", text)
        self.assertTrue(links)
        for link in links:
            self.assertTrue(os.path.isfile(os.path.join(os.path.dirname(README), link)), link)

    def test_runnable_blocks(self):
        with open(README, encoding="utf-8") as f:
            found = blocks(f.read())
        runnable = [b for b in found if b[0] == "runnable"]
        self.assertGreaterEqual(len(runnable), 3, "the README's runnable blocks")
        root = tempfile.mkdtemp(prefix="ampliq-readme-")
        self.addCleanup(shutil.rmtree, root, True)
        bin_dir = os.path.join(root, "bin")
        os.makedirs(bin_dir)
        for name, target in (("ampliq", AMPLIQ), ("ampliq-logger", LOGGER_DEMO), ("ampliq-logger-demo", LOGGER_DEMO)):
            os.symlink(target, os.path.join(bin_dir, name))
        home = os.path.join(root, "home")
        work = os.path.join(root, "work")
        os.makedirs(os.path.join(home, "Documents"))
        os.makedirs(work)
        os.makedirs(os.path.join(root, "runtime"), mode=0o700)
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env.update(PATH=bin_dir + os.pathsep + os.environ.get("PATH", "/usr/bin:/bin"), HOME=home,
                   XDG_RUNTIME_DIR=os.path.join(root, "runtime"), XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_DATA_HOME=os.path.join(home, ".local/share"), XDG_CACHE_HOME=os.path.join(home, ".cache"),
                   LC_ALL="C.UTF-8")
        output = None
        for kind, line, body in found:
            with self.subTest(block="README.md:%d" % line):
                if kind == "runnable":
                    # One shell per block, in one folder: later blocks use
                    # the files earlier ones made, as a reader's would.
                    done = subprocess.run(["bash", "-euo", "pipefail", "-c", body], cwd=work, env=env,
                                          capture_output=True, text=True, timeout=240)
                    output = done.stdout + done.stderr
                    print("README.md:%d:\n%s\n-> exit %d\n%s" % (line, body, done.returncode, output))
                    self.assertEqual(done.returncode, 0, output)
                else:
                    self.assertIsNotNone(output, "an expected block before any runnable one")
                    for expected in body.splitlines():
                        self.assertTrue(any(pattern(expected).fullmatch(l.strip()) for l in output.splitlines()),
                                        "no line like %r in:\n%s" % (expected, output))


if __name__ == "__main__":
    README, AMPLIQ, LOGGER_DEMO = sys.argv[1:4]
    del sys.argv[1:4]
    unittest.main(verbosity=2)
