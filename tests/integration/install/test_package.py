#!/usr/bin/env python3
"""Checks the Debian package that scripts/build-package.sh made: lintian
(-I --pedantic) with no tag but the documented overrides, the detached debug
symbols, Debian's hardening in the binaries, the contents, the manual pages,
Depends resolvable on this system, and the package's life in a throw-away
root: the driver action before and after installing, the installed program
starting with its seed and pointing at the package manager for a newer
version from a loopback server (never downloading it), and a purge that
leaves nothing Ampliq wrote.

A clean Debian 12 root (debootstrap) would need a package mirror, and tests
here must not reach the network: dpkg installs into an empty root (its
dependencies are this system's), and the program runs from there.

Usage: test_package.py <package build dir> <source dir>
"""
import glob
import gzip
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from test_install import main_window, stop, wait_until  # noqa: E402

BUILD = SOURCE = None
APP_ID = "io.github.ampliq.Ampliq"
PROGRAMS = ("usr/bin/ampliq", "usr/bin/ampliq-logger")
# Lintian cannot see, for a .ddeb on its own, that the documentation link
# points at the package the .ddeb depends on (it would need the .changes).
DDEB_UNCHECKABLE = "cannot-check-whether-usr-share-doc-symlink-points-to-foreign-package"
# The text earlier versions' "FEL driver" wrote under the package rule's own
# name in /etc (the postinst and postrm know its digest).
LEGACY_RULE_SOURCE = "packaging/linux/70-ampliq.rules"


def run(args, **kw):
    kw.setdefault("capture_output", True)
    kw.setdefault("text", True)
    kw.setdefault("timeout", 300)
    return subprocess.run(args, **kw)


def readelf(*args):
    done = run(["readelf", "-W"] + list(args), env=dict(os.environ, LC_ALL="C"))
    assert done.returncode == 0, done.stderr
    return done.stdout


def lintian_tags(paths, suppress=()):
    args = ["lintian", "-I", "--pedantic", "--show-overrides", "--tag-display-limit", "0"]
    if suppress:
        args += ["--suppress-tags", ",".join(suppress)]
    done = run(args + list(paths))
    out = done.stdout + done.stderr
    lines = [l for l in out.splitlines() if l and "running with root privileges" not in l]
    tags = [l for l in lines if re.match(r"^[EWIPXC]: ", l)]
    overridden = [l for l in lines if l.startswith("O: ")]
    return lines, tags, overridden


def files_below(root, skip=()):
    found = []
    for folder, _, names in os.walk(root):
        for name in names:
            rel = os.path.relpath(os.path.join(folder, name), root)
            if not rel.startswith(skip):
                found.append(rel)
    return sorted(found)


class HttpServer:
    """tests/fixtures/http_server.py on loopback."""

    def __init__(self):
        self.proc = subprocess.Popen([sys.executable, os.path.join(SOURCE, "tests/fixtures/http_server.py")],
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.port = int(self.proc.stdout.readline())
        self.base = "http://127.0.0.1:%d" % self.port

    def call(self, method, path, payload=None):
        data = json.dumps(payload).encode() if payload is not None else None
        request = urllib.request.Request(self.base + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        with urllib.request.urlopen(request, timeout=10) as reply:
            return json.loads(reply.read() or b"null")

    def paths(self):
        return [r["path"] for r in self.call("GET", "/__requests")]

    def close(self):
        self.proc.stdin.close()
        self.proc.wait(10)
        self.proc.stdout.close()


class PackageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        debs = glob.glob(os.path.join(BUILD, "ampliq_*.deb"))
        ddebs = glob.glob(os.path.join(BUILD, "ampliq-dbgsym_*.ddeb"))
        assert len(debs) == 1 and len(ddebs) == 1, (debs, ddebs)
        cls.deb, cls.ddeb = debs[0], ddebs[0]
        cls.tmp = tempfile.mkdtemp(prefix="ampliq-package-")
        cls.unpacked = os.path.join(cls.tmp, "unpacked")
        cls.symbols = os.path.join(cls.tmp, "symbols")
        for package, folder in ((cls.deb, cls.unpacked), (cls.ddeb, cls.symbols)):
            done = run(["dpkg-deb", "-x", package, folder])
            assert done.returncode == 0, done.stderr
        print("package: %s (%d bytes), %s (%d bytes)" % (os.path.basename(cls.deb), os.path.getsize(cls.deb),
                                                         os.path.basename(cls.ddeb), os.path.getsize(cls.ddeb)))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def test_lintian_shows_only_the_documented_overrides(self):
        lines, tags, overridden = lintian_tags([self.deb])
        print("lintian -I --pedantic --show-overrides %s:\n  %s" % (os.path.basename(self.deb),
                                                                    "\n  ".join(lines) or "(nothing)"))
        self.assertEqual(tags, [])
        # Each override in use is one the shipped file carries with its reason.
        with open(os.path.join(SOURCE, "packaging/linux/lintian-overrides")) as f:
            documented = [l.split()[1] for l in f if l.startswith("ampliq: ")]
        for line in overridden:
            self.assertIn(line.split()[2], documented, line)
        _, ddeb_tags, ddeb_overridden = lintian_tags([self.ddeb], suppress=[DDEB_UNCHECKABLE])
        self.assertEqual(ddeb_tags + ddeb_overridden, [])

    def test_debug_symbols_are_detached_into_the_dbgsym_package(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                binary = os.path.join(self.unpacked, program)
                build_id = re.search(r"Build ID: ([0-9a-f]+)", readelf("-n", binary)).group(1)
                debug = os.path.join(self.symbols, "usr/lib/debug/.build-id", build_id[:2], build_id[2:] + ".debug")
                self.assertTrue(os.path.isfile(debug), debug)
                sections = readelf("-S", binary)
                self.assertNotIn(".debug_info", sections)
                self.assertNotIn(".symtab", sections)
                self.assertIn(".gnu_debuglink", sections)
                self.assertNotIn(" .comment ", sections)
                self.assertIn(".debug_info", readelf("-S", debug))
        control = run(["dpkg-deb", "-f", self.ddeb]).stdout
        self.assertIn("Package: ampliq-dbgsym", control)
        self.assertIn("Depends: ampliq (= ", control)
        self.assertEqual(os.readlink(os.path.join(self.symbols, "usr/share/doc/ampliq-dbgsym")), "ampliq")

    def test_binaries_carry_debians_hardening(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                binary = os.path.join(self.unpacked, program)
                dynamic = readelf("-d", binary)
                self.assertRegex(dynamic, r"\(FLAGS\)\s+BIND_NOW|\(FLAGS_1\)\s+Flags:.*\bNOW\b")  # bindnow
                self.assertRegex(dynamic, r"\(FLAGS_1\)\s+Flags:.*\bPIE\b")
                self.assertIn("GNU_RELRO", readelf("-l", binary))  # relro
                symbols = readelf("--dyn-syms", binary)
                self.assertIn("__stack_chk_fail@", symbols, "stack protector")
        # Fortify shows in a binary only where it calls a checked function:
        # every compile command has it.
        with open(os.path.join(BUILD, "compile_commands.json")) as f:
            commands = [c["command"] for c in json.load(f) if c["file"].endswith(".cpp")]
        self.assertGreater(len(commands), 50)
        for flag in ("-D_FORTIFY_SOURCE=2", "-fstack-protector-strong", "-O2"):
            self.assertEqual([c for c in commands if flag not in c.split()], [], flag)

    def test_contents(self):
        expected = ["usr/bin/ampliq", "usr/bin/ampliq-logger",
                    "usr/libexec/ampliq/FELdrivers/install-fel-udev-rules.sh",
                    "usr/libexec/ampliq/FELdrivers/uninstall-fel-udev-rules.sh",
                    "usr/share/applications/%s.desktop" % APP_ID, "usr/share/metainfo/%s.metainfo.xml" % APP_ID,
                    "usr/share/icons/hicolor/scalable/apps/%s.svg" % APP_ID,
                    "usr/share/icons/hicolor/256x256/apps/%s.png" % APP_ID,
                    "usr/share/polkit-1/actions/%s.policy" % APP_ID, "usr/lib/udev/rules.d/70-ampliq.rules",
                    "usr/share/ampliq/Ampliq.ini", "usr/share/doc/ampliq/copyright",
                    "usr/share/man/man1/ampliq.1.gz", "usr/share/man/man1/ampliq-logger.1.gz"]
        for path in expected:
            with self.subTest(path=path):
                self.assertTrue(os.path.isfile(os.path.join(self.unpacked, path)))
        # The polkit actions name the path the package installs the scripts at.
        with open(os.path.join(self.unpacked, "usr/share/polkit-1/actions/%s.policy" % APP_ID)) as f:
            self.assertIn(">/usr/libexec/ampliq/FELdrivers/install-fel-udev-rules.sh<", f.read())
        with open(os.path.join(self.unpacked, "usr/share/doc/ampliq/copyright")) as f:
            self.assertIn("OFL", f.read())

    def test_manual_pages_list_the_options_and_exit_status(self):
        for program, option in (("ampliq", "--version"), ("ampliq-logger", "--export-sr")):
            with self.subTest(program=program):
                with gzip.open(os.path.join(self.unpacked, "usr/share/man/man1/%s.1.gz" % program), "rt") as f:
                    page = f.read()
                self.assertRegex(page, r"(?m)^\.SH OPTIONS$")
                self.assertRegex(page, r'(?m)^\.SH "EXIT STATUS"$')
                # Written from the program's own --help.
                self.assertIn(option.replace("-", r"\-"), page)
                help_text = run([os.path.join(self.unpacked, "usr/bin", program), "--help"]).stdout
                for long_option in re.findall(r"^\s+(?:-\w, )?(--[\w-]+)", help_text, re.M):
                    self.assertIn(r"\fB%s\fR" % long_option.replace("-", r"\-"), page)

    def test_depends_resolve_on_this_system(self):
        done = run(["apt-get", "--simulate", "-o", "Debug::NoLocking=1", "install", self.deb])
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)

    def test_depends_bring_the_qt_catalogues_the_program_loads(self):
        # The Chinese interface loads these from Qt's translations folder.
        folder = run(["qmake", "-query", "QT_INSTALL_TRANSLATIONS"]).stdout.strip()
        depends = run(["dpkg-deb", "-f", self.deb, "Depends"]).stdout
        names = {d.strip().split(" ")[0] for d in depends.replace("|", ",").split(",")}
        for catalogue in ("qtbase", "qtdeclarative", "qtquickcontrols", "qtquickcontrols2"):
            with self.subTest(catalogue=catalogue):
                path = os.path.join(folder, catalogue + "_zh_CN.qm")
                owner = run(["dpkg-query", "-S", path])
                self.assertEqual(owner.returncode, 0, owner.stderr)
                self.assertIn(owner.stdout.split(":")[0], names, path)

    def dpkg(self, root, *args):
        done = run(["dpkg", "--root=" + root, "--force-script-chrootless", "--force-depends", "--log=/dev/null"]
                   + list(args))
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        return done.stdout

    def test_install_driver_action_program_and_purge(self):
        if os.geteuid() != 0:
            self.skipTest("dpkg installs into a root only as root (the CI runs as root)")
        root = os.path.join(self.tmp, "root")
        for folder in ("var/lib/dpkg/info", "var/lib/dpkg/updates", "var/lib/dpkg/triggers"):
            os.makedirs(os.path.join(root, folder))
        open(os.path.join(root, "var/lib/dpkg/status"), "w").close()
        rules = os.path.join(root, "etc/udev/rules.d")

        def driver(script):
            done = run([os.path.join(root if os.path.exists(os.path.join(root, "usr/bin/ampliq")) else self.unpacked,
                                     "usr/libexec/ampliq/FELdrivers", script), "--root", root])
            self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
            return done.stdout.strip()

        # Before the package: "FEL driver" writes the shipped rule under its
        # own name; an earlier version's copy under the package rule's name
        # is there too.
        self.assertEqual(driver("install-fel-udev-rules.sh"), "installed %s/70-ampliq-fel-driver.rules" % rules)
        shutil.copy(os.path.join(SOURCE, LEGACY_RULE_SOURCE), os.path.join(rules, "70-ampliq.rules"))

        self.dpkg(root, "-i", self.deb)
        # The earlier version's copy would shadow the package's rule: gone.
        self.assertEqual(sorted(os.listdir(rules)), ["70-ampliq-fel-driver.rules"])
        # With the package's rule in place the action writes nothing.
        self.assertEqual(driver("install-fel-udev-rules.sh"),
                         "already in place: %s/usr/lib/udev/rules.d/70-ampliq.rules" % root)
        self.assertEqual(sorted(os.listdir(rules)), ["70-ampliq-fel-driver.rules"])

        self.run_installed_program(root)

        # A copy the administrator changed is theirs, and stays.
        with open(os.path.join(rules, "70-ampliq.rules"), "w") as f:
            f.write("# the administrator's own rule\n")
        self.dpkg(root, "--purge", "ampliq")
        left = files_below(root, skip=("var/lib/dpkg",))
        print("after purge, outside dpkg's database: %s" % left)
        self.assertEqual(left, ["etc/udev/rules.d/70-ampliq.rules"])
        status = run(["dpkg", "--root=" + root, "-s", "ampliq"])
        self.assertNotEqual(status.returncode, 0, status.stdout)

    def run_installed_program(self, root):
        if not os.environ.get("DISPLAY") or not shutil.which("xdotool"):
            self.skipTest("needs an X display and xdotool")
        server = HttpServer()
        home = os.path.join(self.tmp, "home")  # the user's files are not the package's
        runtime = os.path.join(self.tmp, "runtime")
        os.makedirs(os.path.join(home, "Documents"))
        os.makedirs(runtime, mode=0o700)
        try:
            server.call("POST", "/__routes", {
                "/api/check_version": {"method": "POST", "body": json.dumps({"data": {
                    "need_update": True, "latest_version": "9.9.9", "desc": "notes",
                    "url": server.base + "/installer", "sha256": "0" * 64}})},
                "/installer": {"size": 4096}})
            # A site names its server in the seed, as the shipped file says.
            seed = os.path.join(root, "usr/share/ampliq/Ampliq.ini")
            with open(seed, "a") as f:
                f.write("[sysSettings]\nserverHost=http://127.0.0.1\napiPort=%d\n" % server.port)
            env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                       XDG_DATA_HOME=os.path.join(home, ".local/share"), XDG_CACHE_HOME=os.path.join(home, ".cache"),
                       LC_ALL="C.UTF-8")
            log = tempfile.TemporaryFile()
            proc = subprocess.Popen([os.path.join(root, "usr/bin/ampliq")], env=env, cwd=self.tmp, stdout=log,
                                    stderr=subprocess.STDOUT)

            def output():
                log.seek(0)
                return log.read().decode("utf-8", "replace")

            try:
                notice = "version 9.9.9 is available; this copy came with a distribution package: " \
                         "install it with your package manager"
                wait_until(lambda: notice in output() or proc.poll() is not None, 60, "the update notice")
                self.assertIsNone(proc.poll(), output())
                found = main_window(proc.pid)
                self.assertIsNotNone(found, output())
                window = found[0]
                # What a user does to accept an offer: nothing to accept.
                for key in ("Return", "space", "Tab", "Return"):
                    run(["xdotool", "key", "--window", window, key])
                if shutil.which("import"):  # ImageMagick, where present: a picture to look at
                    shot = os.path.join(BUILD, "packaged-upgrade-window.png")
                    run(["import", "-window", "root", shot])
                    print("screenshot: %s" % shot)
                self.assertNotIn("not find ini file", output())
                self.assertIn("/api/check_version", server.paths())
            finally:
                stop(proc)
                text = output()
                log.close()
            self.assertNotIn("/installer", server.paths(), text)
            self.assertNotIn("startUpdate", text)
            # The seed the site named reached the user's settings.
            with open(os.path.join(home, "Documents/Ampliq/Ampliq.ini")) as f:
                self.assertIn("apiPort=%d" % server.port, f.read())
        finally:
            server.close()


if __name__ == "__main__":
    BUILD, SOURCE = (os.path.abspath(p) for p in sys.argv[1:3])
    del sys.argv[1:3]
    unittest.main(verbosity=2)
