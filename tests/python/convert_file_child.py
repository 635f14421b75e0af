"""Runs one convert_file call in a process of its own, for the calls that a
signal has to stop or that must end within bounded time and memory.

Arguments: input path, output path, and how the call is stopped: "alarm" (a
SIGALRM handler that raises Alarm on its third call), "interrupt" (SIGINT from
the parent raises KeyboardInterrupt) or "none". Prints "ready" just before the
call, then one JSON line: the exception's type name and text (null and "" on
success), the seconds the call took and the process's peak memory in KiB."""
import json
import signal
import sys
import time

from korvo_testing import korvo


class Alarm(Exception):
    pass


alarms = 0


def on_alarm(signum, frame):
    # The first two return, so the interrupted call has to go on.
    global alarms
    alarms += 1
    if alarms == 3:
        signal.setitimer(signal.ITIMER_REAL, 0)
        raise Alarm("alarm %d" % alarms)


def peak_kib():
    # Of this process image only (ru_maxrss can carry the parent's over exec).
    with open("/proc/self/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def main():
    source, target, stop = sys.argv[1:4]
    converter = korvo.KorvoConverter()
    if stop == "alarm":
        signal.signal(signal.SIGALRM, on_alarm)
        signal.setitimer(signal.ITIMER_REAL, 0.05, 0.05)
    elif stop == "interrupt":
        signal.signal(signal.SIGINT, signal.default_int_handler)
    print("ready", flush=True)
    start = time.monotonic()
    try:
        converter.convert_file(source, target)
        kind, message = None, ""
    except BaseException as e:
        kind, message = type(e).__name__, str(e)
    seconds = time.monotonic() - start
    signal.setitimer(signal.ITIMER_REAL, 0)
    print(json.dumps({"type": kind, "message": message, "seconds": seconds,
                      "peak_kib": peak_kib()}), flush=True)


main()
