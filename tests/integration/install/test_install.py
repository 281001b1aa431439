#!/usr/bin/env python3
"""Installs the build into a temporary prefix and checks it as a desktop
application: the files and their modes, desktop-file-validate, appstreamcli
validate --no-net (no warnings), the icons' sizes, the udev rule, the polkit
actions naming the installed scripts, and the installed program opening its
main window under the test's X display with no instrument attached.

Usage: test_install.py <cmake> <build dir> <desktop id> <version>
"""
import os
import shlex
import shutil
import stat
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import xml.etree.ElementTree as ET

CMAKE = BUILD = APP_ID = VERSION = None


sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../common"))
import waits  # noqa: E402
from waits import wait_until  # noqa: E402,F401  (test_package.py takes it from here too)


def main_window(pid):
    """The id and WM_CLASS of a visible main-size window "Ampliq" of the
    process, read together: the program may replace its native window while
    it sets up (window flags), so an id found once can be gone a moment
    later. None while there is none."""
    out = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid), "--name", "^Ampliq$"],
                         capture_output=True, text=True).stdout.split()
    for w in out:
        geo = subprocess.run(["xdotool", "getwindowgeometry", "--shell", w], capture_output=True, text=True).stdout
        if not any(l.startswith("WIDTH=") and int(l[6:]) >= 400 for l in geo.splitlines()):
            continue
        wm_class = subprocess.run(["xprop", "-id", w, "WM_CLASS"], capture_output=True, text=True)
        if wm_class.returncode == 0 and "WM_CLASS(" in wm_class.stdout:
            return w, wm_class.stdout
    return None


def stop(proc):
    waits.stop(proc, grace=10)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", path
    return struct.unpack(">II", head[16:24])


class InstallTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.mkdtemp(prefix="ampliq-install-")
        cls.prefix = os.path.join(cls.root, "prefix with space")
        run = subprocess.run([CMAKE, "--install", BUILD, "--prefix", cls.prefix],
                             capture_output=True, text=True, timeout=120)
        if run.returncode != 0:
            raise AssertionError("cmake --install failed:\n" + run.stdout + run.stderr)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.root, ignore_errors=True)

    def path(self, relative):
        return os.path.join(self.prefix, relative)

    def test_layout(self):
        expected = {
            "bin/ampliq": 0o755,
            "libexec/ampliq/FELdrivers/install-fel-udev-rules.sh": 0o755,
            "libexec/ampliq/FELdrivers/uninstall-fel-udev-rules.sh": 0o755,
            "share/applications/%s.desktop" % APP_ID: 0o644,
            "share/metainfo/%s.metainfo.xml" % APP_ID: 0o644,
            "share/icons/hicolor/scalable/apps/%s.svg" % APP_ID: 0o644,
            "share/icons/hicolor/48x48/apps/%s.png" % APP_ID: 0o644,
            "share/icons/hicolor/128x128/apps/%s.png" % APP_ID: 0o644,
            "share/icons/hicolor/256x256/apps/%s.png" % APP_ID: 0o644,
            "share/polkit-1/actions/%s.policy" % APP_ID: 0o644,
            "share/man/man1/ampliq.1.gz": 0o644,
            "share/man/man1/ampliq-logger.1.gz": 0o644,
            "share/ampliq/Ampliq.ini": 0o644,
            "bin/ampliq-logger": 0o755,
            "share/doc/ampliq/copyright": 0o644,
            "share/doc/ampliq/changelog.Debian.gz": 0o644,
            "lib/udev/rules.d/70-ampliq.rules": 0o644,
            "lib/systemd/user/ampliq-logger@.service": 0o644,
        }
        for relative, mode in expected.items():
            with self.subTest(file=relative):
                st = os.stat(self.path(relative))
                self.assertTrue(stat.S_ISREG(st.st_mode))
                self.assertEqual(stat.S_IMODE(st.st_mode), mode, oct(st.st_mode))
        # Nothing of the build folder's layout: no scripts next to the program.
        self.assertFalse(os.path.exists(self.path("bin/FELdrivers")))

    def test_icons_have_their_sizes(self):
        for size in (48, 128, 256):
            with self.subTest(size=size):
                png = self.path("share/icons/hicolor/%dx%d/apps/%s.png" % (size, size, APP_ID))
                self.assertEqual(png_size(png), (size, size))
        svg = ET.parse(self.path("share/icons/hicolor/scalable/apps/%s.svg" % APP_ID)).getroot()
        self.assertTrue(svg.tag.endswith("svg"))

    def test_desktop_file_validates_and_names_the_program(self):
        desktop = self.path("share/applications/%s.desktop" % APP_ID)
        run = subprocess.run(["desktop-file-validate", desktop], capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertEqual(run.stdout + run.stderr, "", "desktop-file-validate hints")
        with open(desktop, encoding="utf-8") as f:
            entries = dict(line.split("=", 1) for line in f if "=" in line)
        self.assertEqual(entries["Exec"].strip(), "ampliq")
        self.assertEqual(entries["Icon"].strip(), APP_ID)

    def test_metainfo_validates_without_warnings(self):
        metainfo = self.path("share/metainfo/%s.metainfo.xml" % APP_ID)
        run = subprocess.run(["appstreamcli", "validate", "--no-net", "--explain", metainfo],
                             capture_output=True, text=True)
        out = run.stdout + run.stderr
        self.assertEqual(run.returncode, 0, out)
        for line in out.splitlines():
            self.assertFalse(line.startswith(("E:", "W:")), out)
        root = ET.parse(metainfo).getroot()
        self.assertEqual(root.findtext("id"), APP_ID)
        self.assertEqual(root.find("launchable").text, APP_ID + ".desktop")
        self.assertEqual(root.find("releases/release").get("version"), VERSION)
        # Every device the udev rule opens up is declared, so software centres
        # can offer the program when the tester is plugged in.
        modaliases = {m.text for m in root.findall("provides/modalias")}
        self.assertEqual(modaliases, {"usb:v0483p5750d*", "usb:v1F3ApEFE8d*"})

    def test_logger_user_unit_starts_the_installed_logger(self):
        unit = self.path("lib/systemd/user/ampliq-logger@.service")
        with open(unit, encoding="utf-8") as f:
            lines = [line.strip() for line in f]
        exec_start = [line for line in lines if line.startswith("ExecStart=")]
        self.assertEqual(len(exec_start), 1, exec_start)
        # systemd quotes words as the shell does (the prefix may hold a space).
        words = shlex.split(exec_start[0][len("ExecStart="):])
        self.assertEqual(words[0], self.path("bin/ampliq-logger"))
        # The instance names the tester; it waits for it for ever.
        self.assertEqual(words[1:5], ["--device", "%I", "--wait", "0"])
        self.assertIn("WantedBy=default.target", lines)
        analyze = shutil.which("systemd-analyze")
        if not analyze:
            self.skipTest("systemd-analyze is not installed")
        # An instance of the template, as "systemctl --user enable" would start it.
        run = subprocess.run([analyze, "verify", "--man=no", os.path.join(os.path.dirname(unit), "ampliq-logger@all.service")],
                             capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertEqual(run.stdout + run.stderr, "", "systemd-analyze verify complaints")

    def test_udev_rule_gives_the_seat_access(self):
        with open(self.path("lib/udev/rules.d/70-ampliq.rules")) as f:
            lines = [line for line in f if not line.startswith("#")]
        rules = [line for line in lines if line.strip()]
        self.assertEqual(len(rules), 2, rules)
        hid, fel = rules
        for needle in ('SUBSYSTEM=="hidraw"', 'ATTRS{idVendor}=="0483"', 'ATTRS{idProduct}=="5750"', 'TAG+="uaccess"'):
            self.assertIn(needle, hid)
        for needle in ('SUBSYSTEM=="usb"', 'ATTR{idVendor}=="1f3a"', 'ATTR{idProduct}=="efe8"', 'TAG+="uaccess"'):
            self.assertIn(needle, fel)

    def test_polkit_actions_name_the_installed_scripts(self):
        policy = ET.parse(self.path("share/polkit-1/actions/%s.policy" % APP_ID)).getroot()
        paths = {}
        for action in policy.findall("action"):
            for annotate in action.findall("annotate"):
                if annotate.get("key") == "org.freedesktop.policykit.exec.path":
                    paths[action.get("id")] = annotate.text
            self.assertIn("Ampliq", action.findtext("message"))
        drivers = self.path("libexec/ampliq/FELdrivers")
        self.assertEqual(paths, {
            APP_ID + ".install-fel-udev-rules": drivers + "/install-fel-udev-rules.sh",
            APP_ID + ".uninstall-fel-udev-rules": drivers + "/uninstall-fel-udev-rules.sh",
        })

    def test_installed_driver_action_writes_the_shipped_rule_under_its_own_name(self):
        # The installed layout's scripts against a throw-away root: without
        # the package's rule where udev reads it, the install writes the
        # shipped file under its own name; with it, nothing; the uninstall
        # leaves nothing behind.
        target = os.path.join(self.root, "rules-root")
        drivers = self.path("libexec/ampliq/FELdrivers")

        def run(script):
            done = subprocess.run([os.path.join(drivers, script), "--root", target], capture_output=True, text=True,
                                  timeout=20)
            self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
            return done.stdout.strip()

        def files():
            return sorted(os.path.relpath(os.path.join(d, f), target) for d, _, names in os.walk(target) for f in names)

        own = "etc/udev/rules.d/70-ampliq-fel-driver.rules"
        self.assertEqual(run("install-fel-udev-rules.sh"), "installed %s/%s" % (target, own))
        self.assertEqual(files(), [own])
        with open(os.path.join(target, own)) as a, open(self.path("lib/udev/rules.d/70-ampliq.rules")) as b:
            self.assertEqual(a.read(), b.read())
        self.assertEqual(stat.S_IMODE(os.stat(os.path.join(target, own)).st_mode), 0o644)
        self.assertEqual(run("uninstall-fel-udev-rules.sh"), "removed %s/%s" % (target, own))
        self.assertEqual(files(), [])

        packaged = os.path.join(target, "usr/lib/udev/rules.d/70-ampliq.rules")
        os.makedirs(os.path.dirname(packaged))
        shutil.copy(self.path("lib/udev/rules.d/70-ampliq.rules"), packaged)
        self.assertEqual(run("install-fel-udev-rules.sh"), "already in place: " + packaged)
        self.assertEqual(files(), ["usr/lib/udev/rules.d/70-ampliq.rules"])

    def test_seed_is_the_data_folders(self):
        with open(self.path("share/ampliq/Ampliq.ini")) as f:
            lines = [line.strip() for line in f if line.strip()]
        # As shipped it sets nothing: the program's defaults apply.
        self.assertTrue(all(line.startswith(";") for line in lines), lines)

    def test_installed_program_starts(self):
        program = self.path("bin/ampliq")
        version = subprocess.run([program, "--version"], capture_output=True, text=True, timeout=20)
        self.assertEqual(version.stdout, "ampliq %s\n" % VERSION)
        if not os.environ.get("DISPLAY") or not shutil.which("xdotool"):
            self.skipTest("needs an X display and xdotool")
        home = os.path.join(self.root, "home")
        runtime = os.path.join(self.root, "runtime")
        os.makedirs(os.path.join(home, "Documents"), exist_ok=True)
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_DATA_HOME=os.path.join(home, ".local/share"), XDG_CACHE_HOME=os.path.join(home, ".cache"))
        log = tempfile.TemporaryFile()
        # Started from another folder: nothing may come from the build tree.
        proc = subprocess.Popen([program], env=env, cwd=self.root, stdout=log, stderr=subprocess.STDOUT)

        found = []

        def window_or_exit():
            if proc.poll() is not None:
                return True
            window = main_window(proc.pid)
            if window:
                found.append(window)
            return window is not None

        try:
            # How long the start takes depends on the machine's load; the
            # bound only keeps a hung program from hanging the suite.
            wait_until(window_or_exit, 90, "the installed program's main window")
            log.seek(0)
            output = log.read().decode("utf-8", "replace")
            self.assertIsNone(proc.poll(), output)
            self.assertTrue(found, output)
            window, wm_class = found[0]
            self.assertIn('"ampliq"', wm_class)  # the desktop file's StartupWMClass
            # The first start found its seed in the data folder.
            self.assertNotIn("not find ini file", output)
            with open(os.path.join(home, "Documents/Ampliq/Ampliq.ini")) as copied, \
                    open(self.path("share/ampliq/Ampliq.ini")) as seed:
                self.assertEqual(copied.read(), seed.read())
        finally:
            stop(proc)
            log.close()


if __name__ == "__main__":
    CMAKE, BUILD, APP_ID, VERSION = sys.argv[1:5]
    del sys.argv[1:5]
    for tool in ("desktop-file-validate", "appstreamcli"):
        if not shutil.which(tool):
            print("SKIP: %s is not installed (scripts/setup-deps.sh installs it)" % tool)
            sys.exit(77)
    unittest.main(verbosity=2)
