"""Runs one convert_file call in a process of its own, for the calls that a
signal has to stop or that must end within bounded time and memory.

Arguments: input path, output path, how the call is stopped, and optionally
the largest file the process may write, in bytes (RLIMIT_FSIZE: Python ignores
SIGXFSZ, so a write past it fails with EFBIG). The ways to stop the call:
"alarm" (a SIGALRM handler that raises Alarm on its third call), "timeout" (one
SIGALRM soon after the call begins, while it converts, whose handler raises
Alarm at once), "interrupt" (SIGINT from the parent raises KeyboardInterrupt)
or "none". Prints "ready" just before the call, then one JSON line: the
exception's type name, text, errno and filename (null, "", null and null on
success), whether a "timeout" handler ran while the call was under way, the
seconds the call took and the process's peak memory in KiB."""
import json
import resource
import signal
import sys
import time

from korvo_testing import korvo


class Alarm(Exception):
    pass


alarms = 0
calling = False
timeout_in_call = None


def on_alarm(signum, frame):
    # The first two return, so the interrupted call has to go on.
    global alarms
    alarms += 1
    if alarms == 3:
        signal.setitimer(signal.ITIMER_REAL, 0)
        raise Alarm("alarm %d" % alarms)


def on_timeout(signum, frame):
    global timeout_in_call
    timeout_in_call = calling
    raise Alarm("timeout")


def peak_kib():
    # Of this process image only (ru_maxrss can carry the parent's over exec).
    with open("/proc/self/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def main():
    global calling
    source, target, stop = sys.argv[1:4]
    converter = korvo.KorvoConverter()
    if stop == "alarm":
        signal.signal(signal.SIGALRM, on_alarm)
        signal.setitimer(signal.ITIMER_REAL, 0.05, 0.05)
    elif stop == "timeout":
        signal.signal(signal.SIGALRM, on_timeout)
    elif stop == "interrupt":
        signal.signal(signal.SIGINT, signal.default_int_handler)
    if len(sys.argv) > 4:
        hard = resource.getrlimit(resource.RLIMIT_FSIZE)[1]
        resource.setrlimit(resource.RLIMIT_FSIZE, (int(sys.argv[4]), hard))
    print("ready", flush=True)
    start = time.monotonic()
    error = None
    try:
        if stop == "timeout":
            signal.setitimer(signal.ITIMER_REAL, 0.02)
        calling = True
        converter.convert_file(source, target)
        calling = False
    except BaseException as e:
        error = e
    seconds = time.monotonic() - start
    signal.setitimer(signal.ITIMER_REAL, 0)
    print(json.dumps({"type": type(error).__name__ if error else None, "message": str(error or ""),
                      "errno": getattr(error, "errno", None), "filename": getattr(error, "filename", None),
                      "timeout_in_call": timeout_in_call, "seconds": seconds, "peak_kib": peak_kib()}),
          flush=True)


main()
