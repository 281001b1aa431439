#!/usr/bin/env python3
"""Soak run by hand: ampliq-demo against a loopback server that alternates
hostile answers (endless, dripping, gzip bomb, held back, oversized, cut off)
with normal ones, for a given time. Prints the demo's memory once a minute
and, at the end, its peak memory and the counts of its log lines.

Usage (needs a display, e.g. under xvfb-run -a):
  hostile_soak.py <ampliq-demo> <http_server.py> [seconds=1800]
"""
import collections
import glob
import json
import os
import re
import subprocess
import sys
import tempfile
import time
import urllib.request

DEMO, SERVER = sys.argv[1], sys.argv[2]
SECONDS = int(sys.argv[3]) if len(sys.argv) > 3 else 1800

CATALOGUE = {"firmware": [{"type": "F1C", "files": [
    {"url": "http://127.0.0.1/fw/boot.bin", "name": "boot.bin"}]}]}
HOSTILE = [
    {"endless": True},                                   # as fast as the loopback goes
    {"size": 100000, "drip": 5000},                      # one byte every 5 s
    {"gzipBomb": 1024 * 1024 * 1024},                    # 1 MB that inflates to 1 GiB
    {"delayMs": 60000, "body": "late"},                  # status line held back
    {"size": 100 * 1024 * 1024},                         # 100 MiB with its length
    {"size": 5000, "chunked": True, "cutAfter": 1200},   # chunked, cut off
    {"body": json.dumps(CATALOGUE)},                     # a normal answer
]


def vm(pid, field):
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith(field + ":"):
                    return int(line.split()[1])
    except OSError:
        return -1
    return -1


def main():
    server = subprocess.Popen([sys.executable, SERVER], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    port = int(server.stdout.readline().decode().strip())
    base = "http://127.0.0.1:%d" % port
    routes = {
        "/api/mcu/firmware_list": {"sequence": HOSTILE, "cycle": True},
        "/api/check_version": {"sequence": HOSTILE[:5] + [{"body": json.dumps({"data": {"need_update": False}})}],
                               "cycle": True},
    }
    req = urllib.request.Request(base + "/__routes", data=json.dumps(routes).encode(), method="POST")
    urllib.request.urlopen(req, timeout=120).read()

    root = tempfile.mkdtemp(prefix="ampliq-soak-")
    home = os.path.join(root, "home")
    docs = os.path.join(home, "Documents", "Ampliq")
    os.makedirs(docs)
    runtime = os.path.join(root, "runtime")
    os.makedirs(runtime, mode=0o700)
    with open(os.path.join(docs, "Ampliq.ini"), "w") as ini:
        ini.write("[sysSettings]\nserverHost=http://127.0.0.1\napiPort=%d\nusbDebugEnabled=true\n" % port)
    env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime,
               XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_DATA_HOME=os.path.join(home, ".local/share"),
               XDG_CACHE_HOME=os.path.join(home, ".cache"))
    stderr_path = os.path.join(root, "demo.stderr")
    with open(stderr_path, "wb") as err:
        demo = subprocess.Popen([DEMO], env=env, stdout=err, stderr=subprocess.STDOUT)
    start = time.monotonic()
    print("soak: demo pid %d, server port %d, folder %s, %d s" % (demo.pid, port, root, SECONDS), flush=True)
    while time.monotonic() - start < SECONDS and demo.poll() is None:
        time.sleep(60)
        print("soak: t=%4d s rss=%d KiB peak=%d KiB" % (time.monotonic() - start, vm(demo.pid, "VmRSS"),
                                                        vm(demo.pid, "VmHWM")), flush=True)
    alive = demo.poll() is None
    peak = vm(demo.pid, "VmHWM")
    demo.terminate()
    try:
        demo.wait(20)
    except subprocess.TimeoutExpired:
        demo.kill()
    server.stdin.close()

    counts = collections.Counter()
    lines = 0
    for path in glob.glob(os.path.join(docs, "Logs", "system_manager_*.log")):
        with open(path, encoding="utf-8", errors="replace") as f:
            for line in f:
                lines += 1
                text = line.split("] ", 1)[-1]
                m = re.match(r"(requestServerStatus finished|requestMcuTypes finished)\. error=(\d+)\(([^)]*)\).*?(connected=\d)?$",
                             text.strip())
                if m:
                    counts["%s error=%s(%s) %s" % (m.group(1), m.group(2), re.sub(r"\d+", "N", m.group(3)),
                                                    m.group(4) or "")] += 1
    with open(stderr_path, "rb") as f:
        stderr_lines = f.read().count(b"\n")
    print("soak: ran %d s, alive at the end: %s, peak resident memory %d KiB" % (SECONDS, alive, peak))
    print("soak: system log lines %d, debug output lines %d" % (lines, stderr_lines))
    for key, n in sorted(counts.items()):
        print("soak:   %5d  %s" % (n, key))


if __name__ == "__main__":
    main()
