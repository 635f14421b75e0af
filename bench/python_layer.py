#!/usr/bin/env python3
"""What the Python layer adds to a conversion: the report of bench/e2e.py (20 MB)
converted to PDF, SVG and text through the korvo module (the call, timed in
the interpreter), against the same conversion through the driver in C++ alone
(bench_convert), each run in a fresh process, all sides alternating within
every round.

The sides: C++ alone; for each interpreter (--python, several separated by
commas, each with its own build of the module) the in-memory call
(convert_to_pdf and the like, the document read beforehand); with
--baseline-module-dir a second build of the module; with --file
KorvoConverter.convert_file from the document's path to a .pdf, .svg or
.txt in the run's folder (its call reads the document and writes the output,
and no result crosses into the interpreter; the output is removed after each
run, so that the call makes a new file and does not wait for the disk as
replacing one does).

Prints per format the median seconds of the conversion call and their range,
in wall-clock and in CPU time (the steadier of the two on a busy machine), the
CPU time that a side adds (its CPU time minus C++'s within each round, the
median of those: for the in-memory call, the argument's and the result's
crossing between the interpreter and C++), and the peak resident set by the
end of the call. Outputs are compared by digest: all must be the same bytes.

    bench/run-python-layer                         # builds Release, then runs this
    python3 bench/python_layer.py --runs 7 --baseline-module-dir ../base/build/python/pypy3
    # a PDF of 165 MB on both interpreters, in memory and through convert_file:
    python3 bench/python_layer.py --size 72 --formats pdf --file --python pypy3,/usr/bin/python3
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
# The extension that convert_file takes for each format.
EXTENSIONS = {"pdf": "pdf", "svg": "svg", "text": "txt"}
# The most the Python layer may add to the report's conversion at 20 MB, in
# seconds.
TARGETS = {"pdf": 0.35, "svg": 0.6}
TARGET_SIZE = 20

CHILD = r"""
import hashlib, json, os, sys, time
sys.path.insert(0, sys.argv[1])
import korvo
fmt, path, out_path = sys.argv[2], sys.argv[3], sys.argv[4]
converter = korvo.KorvoConverter()
if out_path:
    t0, c0 = time.perf_counter(), time.process_time()
    converter.convert_file(path, out_path)
    t1, c1 = time.perf_counter(), time.process_time()
else:
    with open(path, "rb") as f:
        fo_xml = f.read().decode("utf-8")
    convert = getattr(converter, "convert_to_" + fmt)
    t0, c0 = time.perf_counter(), time.process_time()
    out = convert(fo_xml)
    t1, c1 = time.perf_counter(), time.process_time()
with open("/proc/self/status") as f:
    peak = next(int(l.split()[1]) for l in f if l.startswith("VmHWM:")) * 1024
if out_path:
    with open(out_path, "rb") as f:
        out = f.read()
    os.remove(out_path)
elif isinstance(out, str):
    out = out.encode("utf-8")
print(json.dumps({"seconds": t1 - t0, "cpu": c1 - c0, "peak": peak, "bytes": len(out),
                  "sha256": hashlib.sha256(out).hexdigest()}))
"""


def run_module(python, module_dir, fmt, path, out_path):
    out = subprocess.run([python, "-c", CHILD, module_dir, fmt, path, out_path or ""], check=True,
                         stdout=subprocess.PIPE, text=True).stdout
    return json.loads(out)


def run_cpp(program, fmt, path, out_path):
    argv = [program, path, fmt] + ([out_path] if out_path else [])
    seconds, cpu, size, peak = subprocess.run(argv, check=True, stdout=subprocess.PIPE, text=True).stdout.split()
    result = {"seconds": float(seconds), "cpu": float(cpu), "peak": int(peak), "bytes": int(size)}
    if out_path:
        with open(out_path, "rb") as f:
            result["sha256"] = hashlib.sha256(f.read()).hexdigest()
    return result


def module_dirs(text, pythons, what):
    """One folder per interpreter, from a comma-separated list."""
    dirs = text.split(",")
    if len(dirs) != len(pythons):
        sys.exit("%s: one folder per interpreter of --python (%d)" % (what, len(pythons)))
    return dirs


def default_module_dir(python):
    """The module that the build makes for `python`'s kind of interpreter."""
    name = subprocess.run([python, "-c", "import sys; print(sys.implementation.name)"], check=True,
                          stdout=subprocess.PIPE, text=True).stdout.strip()
    return os.path.join(ROOT, "build", "python", "pypy3" if name == "pypy" else "cpython")


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--runs", type=int, default=5, help="rounds (medians shown)")
    ap.add_argument("--python", default="pypy3",
                    help="interpreter of the module children, or several separated by commas")
    ap.add_argument("--module-dir", help="the module's folder, one per interpreter separated by commas "
                    "(default build/python/pypy3 for PyPy, build/python/cpython otherwise)")
    ap.add_argument("--baseline-module-dir", help="a second build of the module, measured alongside "
                    "(one per interpreter)")
    ap.add_argument("--file", action="store_true", help="also time convert_file to a file")
    ap.add_argument("--convert", default=os.path.join(ROOT, "build", "bench", "bench_convert"),
                    help="the C++ conversion program")
    ap.add_argument("--size", type=int, default=20, help="document size in MB")
    ap.add_argument("--formats", default=",".join(FORMATS), help="comma-separated subset of pdf,svg,text")
    ap.add_argument("--keep", action="store_true", help="keep the generated document")
    args = ap.parse_args()

    pythons = args.python.split(",")
    dirs = (module_dirs(args.module_dir, pythons, "--module-dir") if args.module_dir
            else [default_module_dir(p) for p in pythons])
    baselines = (module_dirs(args.baseline_module_dir, pythons, "--baseline-module-dir")
                 if args.baseline_module_dir else [None] * len(pythons))
    # Sides: (name, interpreter, module folder, whether convert_file). With
    # one interpreter the names are those of the single-interpreter table.
    sides = [("C++ alone", None, None, False)]
    for python, module_dir, baseline in zip(pythons, dirs, baselines):
        label = os.path.basename(python) + " " if len(pythons) > 1 else ""
        sides.append((label + "module", python, module_dir, False))
        if baseline:
            sides.append((label + "baseline module", python, baseline, False))
        if args.file:
            sides.append((label + "convert_file", python, module_dir, True))

    tmp = tempfile.mkdtemp(prefix="korvo-pylayer-")
    if args.keep:
        print("the document stays in", tmp)
    else:
        atexit.register(shutil.rmtree, tmp, True)
    path = os.path.join(tmp, "report.fo")
    size = int(subprocess.run([sys.executable, os.path.join(HERE, "e2e.py"), "--generate", path,
                               "--size", str(args.size)], check=True, stdout=subprocess.PIPE).stdout)
    print("document: %s, %.1f MB; %s, %d rounds, medians (ranges)" % (path, size / 1e6, args.python, args.runs))
    width = max(len(name) for name, *_ in sides)
    row = "%-5s %-" + str(width) + "s %8s %-13s %8s %-13s %9s %10s"
    print(row % ("", "", "call", "", "cpu", "", "added", "peak"))
    for fmt in args.formats.split(","):
        results = {name: [] for name, *_ in sides}
        for round_ in range(args.runs):
            # Each round starts with another side, so that none always runs
            # first or last.
            turn = round_ % len(sides)
            for name, python, module_dir, to_file in sides[turn:] + sides[:turn]:
                if python is None:
                    out_path = os.path.join(tmp, "out") if round_ == 0 else None
                    results[name].append(run_cpp(args.convert, fmt, path, out_path))
                else:
                    out_path = os.path.join(tmp, "out." + EXTENSIONS[fmt]) if to_file else None
                    results[name].append(run_module(python, module_dir, fmt, path, out_path))
        digests = {r["sha256"] for runs in results.values() for r in runs if "sha256" in r}
        if len(digests) != 1:
            sys.exit("%s: the outputs differ" % fmt)

        def median(name, key):
            return statistics.median(r[key] for r in results[name])

        def spread(name, key):
            values = [r[key] for r in results[name]]
            return "(%.3f-%.3f)" % (min(values), max(values))

        def added(name, over="C++ alone"):
            # Differences within each round: the load of the machine, which
            # changes from round to round, largely cancels out.
            return statistics.median(a["cpu"] - b["cpu"] for a, b in zip(results[name], results[over]))

        for name, *_ in sides:
            print(row % (
                fmt, name, "%.3fs" % median(name, "seconds"), spread(name, "seconds"),
                "%.3fs" % median(name, "cpu"), spread(name, "cpu"),
                "" if name == "C++ alone" else "%+8.3fs" % added(name),
                "%7.1f MB" % (max(r["peak"] for r in results[name]) / 1e6)))
        print("%-5s output: %.1f MB" % ("", results["C++ alone"][0]["bytes"] / 1e6))
        for name, *_ in sides:
            if name.endswith("baseline module"):
                module = name[:-len("baseline module")] + "module"
                print("%-5s %s against baseline: %+.3fs of CPU time" % ("", module, added(module, name)))
        if fmt in TARGETS and args.size == TARGET_SIZE:
            for name, *_ in sides:
                if name.endswith("module") and not name.endswith("baseline module"):
                    print("%-5s target: %s adds at most %.2fs of CPU time: %s" % (
                        "", name, TARGETS[fmt], "met" if added(name) <= TARGETS[fmt] else "NOT met"))

if __name__ == "__main__":
    main()
