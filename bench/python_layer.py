#!/usr/bin/env python3
"""What the Python layer adds to a conversion: the report of bench/e2e.py (20 MB)
converted to PDF, SVG and text through the korvo module (the call, timed in
the interpreter), against the same conversion through the driver in C++ alone
(bench_convert), each run in a fresh process, the two (or, with
--baseline-module-dir, three) alternating within every round.

Prints per format the median seconds of the conversion call, in wall-clock
and in CPU time (the steadier of the two on a busy machine), the CPU time the
Python layer adds (module minus C++ within each round, the median of those:
the argument's and the result's crossing between the interpreter and C++),
and the peak resident set by the end of the call. Outputs are compared by digest: all must be the same bytes.

    bench/run-python-layer                         # builds Release, then runs this
    python3 bench/python_layer.py --runs 7 --baseline-module-dir ../base/build/python/pypy3
"""

import argparse
import atexit
import hashlib
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

FORMATS = ("pdf", "svg", "text")
# The most the Python layer may add to the report's conversion, in seconds.
TARGETS = {"pdf": 0.35, "svg": 0.6}

CHILD = r"""
import hashlib, json, sys, time
sys.path.insert(0, sys.argv[1])
import korvo
fmt, path = sys.argv[2], sys.argv[3]
with open(path, "rb") as f:
    fo_xml = f.read().decode("utf-8")
convert = getattr(korvo.KorvoConverter(), "convert_to_" + fmt)
t0, c0 = time.perf_counter(), time.process_time()
out = convert(fo_xml)
t1, c1 = time.perf_counter(), time.process_time()
with open("/proc/self/status") as f:
    peak = next(int(l.split()[1]) for l in f if l.startswith("VmHWM:")) * 1024
if isinstance(out, str):
    out = out.encode("utf-8")
print(json.dumps({"seconds": t1 - t0, "cpu": c1 - c0, "peak": peak, "sha256": hashlib.sha256(out).hexdigest()}))
"""


def run_module(python, module_dir, fmt, path):
    out = subprocess.run([python, "-c", CHILD, module_dir, fmt, path], check=True,
                         stdout=subprocess.PIPE, text=True).stdout
    return json.loads(out)


def run_cpp(program, fmt, path, out_path):
    argv = [program, path, fmt] + ([out_path] if out_path else [])
    seconds, cpu, _, peak = subprocess.run(argv, check=True, stdout=subprocess.PIPE, text=True).stdout.split()
    result = {"seconds": float(seconds), "cpu": float(cpu), "peak": int(peak)}
    if out_path:
        with open(out_path, "rb") as f:
            result["sha256"] = hashlib.sha256(f.read()).hexdigest()
    return result


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--runs", type=int, default=5, help="rounds (medians shown)")
    ap.add_argument("--python", default="pypy3", help="interpreter of the module children")
    ap.add_argument("--module-dir", default=os.path.join(ROOT, "build", "python", "pypy3"))
    ap.add_argument("--baseline-module-dir", help="a second build of the module, measured alongside")
    ap.add_argument("--convert", default=os.path.join(ROOT, "build", "bench", "bench_convert"),
                    help="the C++ conversion program")
    ap.add_argument("--size", type=int, default=20, help="document size in MB")
    ap.add_argument("--formats", default=",".join(FORMATS), help="comma-separated subset of pdf,svg,text")
    ap.add_argument("--keep", action="store_true", help="keep the generated document")
    args = ap.parse_args()

    tmp = tempfile.mkdtemp(prefix="korvo-pylayer-")
    if args.keep:
        print("the document stays in", tmp)
    else:
        atexit.register(shutil.rmtree, tmp, True)
    path = os.path.join(tmp, "report.fo")
    size = int(subprocess.run([sys.executable, os.path.join(HERE, "e2e.py"), "--generate", path,
                               "--size", str(args.size)], check=True, stdout=subprocess.PIPE).stdout)
    print("document: %s, %.1f MB; %s, %d rounds, medians" % (path, size / 1e6, args.python, args.runs))
    sides = [("C++ alone", None), ("module", args.module_dir)]
    if args.baseline_module_dir:
        sides.append(("baseline module", args.baseline_module_dir))
    print("%-5s %-16s %9s %9s %9s %10s" % ("", "", "call", "cpu", "added", "peak"))
    for fmt in args.formats.split(","):
        results = {name: [] for name, _ in sides}
        for round_ in range(args.runs):
            # Each round starts with another side, so that none always runs
            # first or last.
            turn = round_ % len(sides)
            for name, module_dir in sides[turn:] + sides[:turn]:
                if module_dir is None:
                    out_path = os.path.join(tmp, "out") if round_ == 0 else None
                    results[name].append(run_cpp(args.convert, fmt, path, out_path))
                else:
                    results[name].append(run_module(args.python, module_dir, fmt, path))
        digests = {r["sha256"] for runs in results.values() for r in runs if "sha256" in r}
        if len(digests) != 1:
            sys.exit("%s: the outputs differ" % fmt)

        def median(name, key):
            return statistics.median(r[key] for r in results[name])

        def added(name, over="C++ alone"):
            # Differences within each round: the load of the machine, which
            # changes from round to round, largely cancels out.
            return statistics.median(a["cpu"] - b["cpu"] for a, b in zip(results[name], results[over]))

        for name, _ in sides:
            print("%-5s %-16s %8.3fs %8.3fs %9s %7.1f MB" % (
                fmt, name, median(name, "seconds"), median(name, "cpu"),
                "" if name == "C++ alone" else "%+8.3fs" % added(name),
                max(r["peak"] for r in results[name]) / 1e6))
        if args.baseline_module_dir:
            print("%-5s module against baseline: %+.3fs of CPU time" % ("", added("module", "baseline module")))
        if fmt in TARGETS:
            print("%-5s target: adds at most %.2fs of CPU time: %s" % (
                "", TARGETS[fmt], "met" if added("module") <= TARGETS[fmt] else "NOT met"))

if __name__ == "__main__":
    main()
