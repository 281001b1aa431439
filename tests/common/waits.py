"""Waiting in the Python tests: for a condition, with a bound that only
keeps a hung program from hanging the suite (never a timing assertion)."""
import signal
import subprocess
import time


def wait_until(predicate, timeout, what):
    """The predicate's first true value."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(0.05)
    raise AssertionError("timed out waiting for " + what)


def stop(proc, grace=20):
    """Ends a program the test started: SIGTERM, as a session ending sends it,
    and SIGKILL only when it has not gone within grace seconds."""
    proc.send_signal(signal.SIGTERM)
    try:
        proc.wait(grace)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
