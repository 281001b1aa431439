#!/usr/bin/env python3
"""--help, --version and bad options of ampliq and ampliq-demo: answered with
no display, no window, no settings and no single-instance guard.

Usage: test_command_line.py <ampliq> <ampliq-demo> <version>
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

PROGRAMS = {}
VERSION = None


class CommandLineTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="ampliq-cli-")
        self.home = os.path.join(self.root, "home")
        self.runtime = os.path.join(self.root, "runtime")
        os.makedirs(self.home)
        os.makedirs(self.runtime, mode=0o700)
        self.env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        self.env.update(HOME=self.home, XDG_RUNTIME_DIR=self.runtime,
                        XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                        XDG_DATA_HOME=os.path.join(self.home, ".local/share"),
                        XDG_CACHE_HOME=os.path.join(self.home, ".cache"))

    def tearDown(self):
        shutil.rmtree(self.root, ignore_errors=True)

    def run_program(self, name, *args):
        return subprocess.run([PROGRAMS[name], *args], env=self.env, capture_output=True, text=True, timeout=20)

    def assert_nothing_started(self, run):
        # Without a display the application object would abort the process;
        # no guard, lock or settings may have been made either.
        self.assertEqual(os.listdir(self.runtime), [], run.stderr)
        self.assertEqual(os.listdir(self.home), [], run.stderr)
        self.assertNotIn("could not connect to display", run.stderr)

    def test_cases(self):
        cases = [
            # program, arguments, exit code, text on stdout, text on stderr
            ("ampliq", ["--help"], 0, "Usage: ", ""),
            ("ampliq", ["-h"], 0, "--version", ""),
            ("ampliq", ["--help-all"], 0, "Usage: ", ""),
            ("ampliq-demo", ["--help"], 0, "Usage: ", ""),
            ("ampliq", ["--version"], 0, "ampliq %s\n" % VERSION, ""),
            ("ampliq-demo", ["--version"], 0, "ampliq-demo %s\n" % VERSION, ""),
            ("ampliq-demo", ["-v"], 0, "ampliq-demo %s\n" % VERSION, ""),
            ("ampliq", ["--bogus"], 1, "", "ampliq: Unknown option 'bogus'."),
            ("ampliq-demo", ["-x"], 1, "", "ampliq-demo: Unknown option 'x'."),
            ("ampliq", ["some-file"], 1, "", "ampliq: unexpected argument 'some-file'"),
            ("ampliq", ["--version", "--bogus"], 1, "", "Unknown option 'bogus'"),
            ("ampliq", ["--device", "all"], 1, "", "ampliq: --device needs one tester's identity, port or path"),
            ("ampliq", ["--device"], 1, "", "Missing value after '--device'"),
            ("ampliq", ["--renderer", "vulkan"], 1, "", "ampliq: --renderer needs one of: auto, opengl, software."),
            ("ampliq", ["--renderer"], 1, "", "Missing value after '--renderer'"),
            ("ampliq-demo", ["--renderer", "software", "--version"], 0, "ampliq-demo %s\n" % VERSION, ""),
            ("ampliq-demo", ["--sim-devices", "lots"], 1, "", "ampliq-demo: --sim-devices needs a number"),
            ("ampliq-demo", ["--sim-devices", "2", "--version"], 0, "ampliq-demo %s\n" % VERSION, ""),
            ("ampliq-demo", ["--scenario", "solar"], 1, "", "ampliq-demo: --scenario needs one of: steps, steady, quick, pd."),
            ("ampliq-demo", ["--unplug-after", "soon"], 1, "", "ampliq-demo: --unplug-after needs a number of seconds"),
            ("ampliq-demo", ["--replug-after", "3"], 1, "", "ampliq-demo: --replug-after needs --unplug-after."),
            ("ampliq-demo", ["--scenario=pd", "--unplug-after", "2", "--version"], 0, "ampliq-demo %s\n" % VERSION, ""),
        ]
        for program, args, code, out, err in cases:
            with self.subTest(program=program, args=args):
                run = self.run_program(program, *args)
                self.assertEqual(run.returncode, code, run.stdout + run.stderr)
                self.assertIn(out, run.stdout)
                self.assertIn(err, run.stderr)
                if code == 1:
                    self.assertIn("--help' for more information", run.stderr)
                    self.assertEqual(run.stdout, "")
                self.assert_nothing_started(run)

    def test_help_names_only_the_programs_options(self):
        run = self.run_program("ampliq", "--help")
        self.assertIn("-v, --version", run.stdout)
        self.assertIn("--renderer <auto|opengl|software>", run.stdout)
        # The renderer probe is the program's own child, not the user's.
        self.assertNotIn("probe", run.stdout)
        # Qt's own start-up options are accepted but not listed.
        self.assertNotIn("platform", run.stdout)

    def test_demo_help_lists_the_simulated_instruments_options(self):
        run = self.run_program("ampliq-demo", "--help")
        self.assertEqual(run.returncode, 0, run.stderr)
        for option in ("--device <ID|PATH>", "--sim-devices <N>", "--unplug-after <SECONDS>",
                       "--replug-after <SECONDS>", "--scenario <NAME>"):
            self.assertIn(option, run.stdout)
        # The window program has none of them.
        run = self.run_program("ampliq", "--help")
        self.assertNotIn("--unplug-after", run.stdout)

    def test_qt_options_pass_through_to_the_application_object(self):
        # "-platform" is Qt's: the parser lets it through, so the program
        # goes on to start and fails only for want of the named platform.
        run = self.run_program("ampliq", "-platform", "no-such-platform")
        self.assertNotIn("Unknown option", run.stderr)
        self.assertIn("no-such-platform", run.stderr)
        self.assertNotEqual(run.returncode, 0)


if __name__ == "__main__":
    PROGRAMS["ampliq"] = os.path.abspath(sys.argv.pop(1))
    PROGRAMS["ampliq-demo"] = os.path.abspath(sys.argv.pop(1))
    VERSION = sys.argv.pop(1)
    unittest.main(verbosity=2)
