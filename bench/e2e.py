#!/usr/bin/env python3
"""End-to-end benchmark: a generated report-like XSL-FO document (20 MB by
default) converted to PDF, SVG and text through the korvo module, each
conversion in a fresh interpreter, against `xmllint --stream --noout` on the
same file (the cost of merely reading the XML).

Prints the median wall times, the ratio of each conversion call to xmllint,
the throughput (MB/s and ms per MB of input) and the peak memory (maximum
resident set) of each child, the largest of the runs, also divided by the
document size: for the interpreter children, the peak reached by the end of
the conversion call (what the harness does afterwards is left out).
The "idle" child only imports the module and reads the file: its peak is
the interpreter's own share of the others' peaks. The targets follow, each
marked met or NOT met.

With --baseline-module-dir every measurement also runs against a second
build of the module (e.g. of an older commit), alternately with the first in
the same run; each row of the new build is followed by the old build's and
the ratio new/old: on a shared machine only figures taken side by side
compare.

    bench/run-e2e                 # builds the Release module, then runs this
    python3 bench/e2e.py --runs 5 --keep --size 20,100 --formats pdf
"""

import argparse
import hashlib
import json
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

BLOCKS = 20
# Page-sequences per MB of document: each is about 10 KB, so the document
# keeps its shape at every size.
SEQUENCES_PER_MB = 100

WORDS = (
    "quarterly revenue margin forecast region segment customer contract "
    "delivery backlog pipeline renewal churn growth baseline variance audit "
    "ledger invoice supplier inventory freight warehouse capacity schedule "
    "milestone review summary outlook exposure hedging treasury liquidity"
).split()


def filler(start, length):
    """Deterministic prose of about `length` bytes."""
    out = []
    size = 0
    i = start
    while size < length:
        w = WORDS[(i * 7 + 3) % len(WORDS)]
        out.append(w)
        size += len(w) + 1
        i += 1
    return " ".join(out)


def page_sequence(n, words, sequences):
    """One report section: running header and footer from static content,
    and BLOCKS blocks with inlines, citations, borders and spacing."""
    target = (n * 7919 + 17) % sequences
    parts = [
        '<fo:page-sequence master-reference="report" id="seq%d">\n' % n,
        '<fo:static-content flow-name="xsl-region-before">'
        '<fo:block font-size="9pt" color="#555555" border-bottom="0.5pt solid #999999" '
        'padding-bottom="2pt">Annual report &#8212; section %d, page <fo:page-number/></fo:block>'
        "</fo:static-content>\n" % (n + 1),
        '<fo:static-content flow-name="xsl-region-after">'
        '<fo:block font-size="8pt" text-align="center">Continued in section '
        '<fo:inline font-weight="bold">%d</fo:inline> on page '
        '<fo:page-number-citation ref-id="sec%d"/></fo:block>'
        "</fo:static-content>\n" % (target + 1, target),
        '<fo:flow flow-name="xsl-region-body" font-family="Helvetica" font-size="10pt">\n',
        '<fo:block id="sec%d" font-size="16pt" font-weight="bold" space-after="8pt" '
        'border-bottom="1pt solid #336699" padding-bottom="3pt">Section %d: %s</fo:block>\n'
        % (n, n + 1, filler(n, 40)),
    ]
    for b in range(1, BLOCKS):
        cite = (n * 31 + b * 97) % sequences
        text = filler(n * BLOCKS + b, words)
        half = max(0, text.rfind(" ", 0, len(text) // 2))
        if b % 5 == 0:
            attrs = ('border="0.75pt solid #cccccc" background-color="#f4f7fb" '
                     'padding="4pt" space-before="6pt" space-after="6pt"')
        elif b % 3 == 0:
            attrs = ('border-left="2pt solid #c0392b" padding-left="6pt" '
                     'space-before="4pt" text-align="justify"')
        else:
            attrs = 'space-before="3pt" space-after="3pt" text-indent="12pt"'
        parts.append(
            '<fo:block id="s%d-%d" %s>%s <fo:inline font-style="italic" color="#1a5fb4">'
            "figure %d.%d</fo:inline> %s (see section %d, page "
            '<fo:page-number-citation ref-id="sec%d"/>; this is page <fo:page-number/>). '
            '<fo:inline font-weight="bold">Total: %d.%02d</fo:inline></fo:block>\n'
            % (n, b, attrs, text[:half], n + 1, b, text[half:].lstrip(), cite + 1, cite,
               (n * 131 + b * 17) % 100000, (n + b) % 100))
    parts.append("</fo:flow>\n</fo:page-sequence>\n")
    return "".join(parts)


def document(words, sequences):
    head = (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        '<fo:root xmlns:fo="http://www.w3.org/1999/XSL/Format" xml:lang="en">\n'
        "<fo:layout-master-set>"
        '<fo:simple-page-master master-name="report" page-width="210mm" page-height="297mm" '
        'margin-top="12mm" margin-bottom="12mm" margin-left="18mm" margin-right="18mm">'
        '<fo:region-body margin-top="18mm" margin-bottom="14mm"/>'
        '<fo:region-before extent="14mm"/><fo:region-after extent="10mm"/>'
        "</fo:simple-page-master></fo:layout-master-set>\n"
    )
    return head + "".join(page_sequence(n, words, sequences) for n in range(sequences)) + "</fo:root>\n"


def generate(path, size_mb):
    sequences = size_mb * SEQUENCES_PER_MB
    target_bytes = size_mb * 1000 * 1000
    # The prose length per block that brings the file to about target_bytes.
    probe = len(document(0, sequences).encode())
    per_word = (len(document(20, sequences).encode()) - probe) / 20.0
    words = max(0, int((target_bytes - probe) / per_word))
    data = document(words, sequences).encode()
    while len(data) < target_bytes:
        words += 1
        data = document(words, sequences).encode()
    with open(path, "wb") as f:
        f.write(data)
    return len(data)


CHILD = r"""
import hashlib, json, sys, time
import korvo
fmt, path = sys.argv[1], sys.argv[2]
with open(path, "rb") as f:
    fo_xml = f.read().decode("utf-8")
conv = korvo.KorvoConverter()
t0 = time.perf_counter()
if fmt == "pdf":
    out = conv.convert_to_pdf(fo_xml)
elif fmt == "svg":
    out = conv.convert_to_svg(fo_xml)
elif fmt == "text":
    out = conv.convert_to_text(fo_xml)
else:
    out = b""
t1 = time.perf_counter()
# The peak so far, before the digest below adds copies of its own.
with open("/proc/self/status") as f:
    hwm = next(int(l.split()[1]) for l in f if l.startswith("VmHWM:")) * 1024
if isinstance(out, str):
    out = out.encode("utf-8")
print(json.dumps({"seconds": t1 - t0, "bytes": len(out), "peak": hwm,
                  "sha256": hashlib.sha256(out).hexdigest()}))
"""


def run_child(argv, env=None, capture=False):
    """Runs argv to its end; returns (wall seconds, max RSS in bytes, stdout)."""
    t0 = time.perf_counter()
    proc = subprocess.Popen(argv, env=env, stdout=subprocess.PIPE if capture else subprocess.DEVNULL)
    out = proc.stdout.read() if capture else b""
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - t0
    proc.returncode = os.waitstatus_to_exitcode(status)
    if proc.returncode != 0:
        sys.exit("%s failed with %d" % (argv[0], proc.returncode))
    return wall, usage.ru_maxrss * 1024, out


def fmt_mb(n):
    return "%.1f MB" % (n / 1e6)


FORMATS = ("pdf", "svg", "text")

# At 20 MB: the conversion call against xmllint, and the peak of the whole
# interpreter process by the end of the call.
TIME_TARGETS = {"pdf": 6.0, "text": 5.0, "svg": 10.0}
PEAK_TARGETS = {"pdf": 300e6, "text": 300e6, "svg": 350e6}
# At 100 MB: PDF time per MB against the 20 MB figure of the same run, and
# the peak of every format.
SCALING_TARGET = 1.25
LARGE_PEAK_TARGET = 1300e6


class Measured:
    """The runs of one measurement (a format under one build of the module)."""

    def __init__(self):
        self.runs = []

    def add(self, wall, rss, result):
        self.runs.append((wall, rss, result))

    def convert(self):
        return statistics.median(r[2]["seconds"] for r in self.runs)

    def wall(self):
        return statistics.median(r[0] for r in self.runs)

    def peak(self):
        return max(r[2]["peak"] for r in self.runs)

    def result(self):
        digests = {r[2]["sha256"] for r in self.runs}
        if len(digests) != 1:
            sys.exit("output differs between runs")
        return self.runs[0][2]


def measure(path, args, builds):
    """Runs xmllint and every format under every build `runs` times,
    interleaved so that a change in the machine's load meets them all alike;
    the builds take turns at going first."""
    xml = Measured()
    results = {(fmt, b): Measured() for fmt in ("idle",) + args.formats for b, _ in builds}
    for i in range(args.runs):
        wall, rss, _ = run_child(["xmllint", "--stream", "--noout", path])
        xml.add(wall, rss, {"seconds": wall, "peak": rss, "sha256": "", "bytes": 0})
        order = builds if i % 2 == 0 else builds[::-1]
        for fmt in ("idle",) + args.formats:
            for build, module_dir in order:
                env = dict(os.environ)
                env["PYTHONPATH"] = module_dir + os.pathsep + env.get("PYTHONPATH", "")
                wall, rss, out = run_child([args.python, "-c", CHILD, fmt, path], env=env, capture=True)
                results[(fmt, build)].add(wall, rss, json.loads(out))
    return xml, results


ROW = "%-17s %9s %7s %7s %7s %9s %10s %7s  %s"


def print_table(size, xml, results, builds, args):
    mb = size / 1e6
    xml_time = xml.convert()
    print("%d runs each, medians; convert = the conversion call alone, ratio = convert / xmllint, "
          "process = the whole child, peak = its peak RSS by the end of the call" % args.runs)
    print(ROW % ("", "convert", "ratio", "MB/s", "ms/MB", "process", "peak RSS", "peak/in", "output"))
    print(ROW % ("xmllint --stream", "%.3fs" % xml_time, "1.00x", "%.1f" % (mb / xml_time),
                 "%.1f" % (xml_time * 1000 / mb), "%.3fs" % xml_time, fmt_mb(xml.peak()),
                 "%.2fx" % (xml.peak() / size), ""))
    for fmt in ("idle",) + args.formats:
        first = None
        for build, _ in builds:
            m = results[(fmt, build)]
            name = ("pypy3 idle" if fmt == "idle" else fmt) + ("" if len(builds) == 1 else " " + build)
            result = m.result()
            if fmt == "idle":
                cells = ("-", "-", "-", "-")
                output = "import + read only"
            else:
                c = m.convert()
                cells = ("%.3fs" % c, "%.2fx" % (c / xml_time), "%.1f" % (mb / c), "%.1f" % (c * 1000 / mb))
                if first is None:
                    output = "%s sha256 %s" % (fmt_mb(result["bytes"]), result["sha256"][:16])
                elif result["sha256"] == first.result()["sha256"]:
                    output = "same output"
                else:
                    output = "OUTPUT DIFFERS: %s sha256 %s" % (fmt_mb(result["bytes"]), result["sha256"][:16])
            print(ROW % ((name,) + cells + ("%.3fs" % m.wall(), fmt_mb(m.peak()),
                                            "%.2fx" % (m.peak() / size), output)))
            if first is None:
                first = m
            else:
                conv = "-" if fmt == "idle" else "%.3fx" % (first.convert() / m.convert())
                print(ROW % ("  new/old", conv, "", "", "", "%.3fx" % (first.wall() / m.wall()),
                             "%.3fx" % (first.peak() / m.peak()), "", ""))


def check_targets(measured, formats, with_baseline):
    """The targets, checked on the module under test (the first build)."""
    lines = []

    def mark(ok):
        return "met" if ok else "NOT met"

    if 20 in measured:
        size, xml, results = measured[20]
        for fmt in formats:
            ratio = results[(fmt, "new")].convert() / xml.convert()
            lines.append("20 MB %s convert <= %gx xmllint: %s (%.2fx)"
                         % (fmt, TIME_TARGETS[fmt], mark(ratio <= TIME_TARGETS[fmt]), ratio))
        for fmt in formats:
            peak = results[(fmt, "new")].peak()
            lines.append("20 MB %s peak RSS <= %s: %s (%s)"
                         % (fmt, fmt_mb(PEAK_TARGETS[fmt]), mark(peak <= PEAK_TARGETS[fmt]), fmt_mb(peak)))
    if 100 in measured:
        size, _, results = measured[100]
        if "pdf" in formats:
            if 20 in measured:
                small = measured[20][2][("pdf", "new")].convert() * 1000 / (measured[20][0] / 1e6)
                large = results[("pdf", "new")].convert() * 1000 / (size / 1e6)
                lines.append("100 MB pdf ms/MB within %gx of 20 MB: %s (%.1f against %.1f ms/MB, %.2fx)"
                             % (SCALING_TARGET, mark(large <= SCALING_TARGET * small), large, small,
                                large / small))
            else:
                lines.append("100 MB pdf ms/MB within %gx of 20 MB: not checked (needs --size 20,100)"
                             % SCALING_TARGET)
        for fmt in formats:
            peak = results[(fmt, "new")].peak()
            lines.append("100 MB %s peak RSS <= %s: %s (%s)"
                         % (fmt, fmt_mb(LARGE_PEAK_TARGET), mark(peak <= LARGE_PEAK_TARGET), fmt_mb(peak)))
    if not lines:
        print("targets: none at these sizes (they are set at 20 and 100 MB)")
        return
    print("targets%s:" % (" (of the new build)" if with_baseline else ""))
    for line in lines:
        print("  " + line)


def sizes(text):
    out = []
    for part in text.split(","):
        if not part.strip().isdigit() or int(part) <= 0:
            raise argparse.ArgumentTypeError("sizes are whole MB, e.g. 20 or 20,100")
        out.append(int(part))
    return out


def formats(text):
    out = tuple(f.strip() for f in text.split(","))
    if not out or any(f not in FORMATS for f in out):
        raise argparse.ArgumentTypeError("formats are among pdf,svg,text")
    return tuple(f for f in FORMATS if f in out)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--runs", type=int, default=5, help="runs of each measurement (median shown)")
    ap.add_argument("--size", type=sizes, default=[20],
                    help="document size in MB, or several separated by commas (2, 20, 100; default 20)")
    ap.add_argument("--formats", type=formats, default=FORMATS, help="a subset of pdf,svg,text")
    ap.add_argument("--python", default="pypy3", help="interpreter of the conversion children")
    ap.add_argument("--module-dir", default=os.path.join(ROOT, "build", "python", "pypy3"))
    ap.add_argument("--baseline-module-dir", metavar="DIR",
                    help="a second build of the module, measured alternately with the first")
    ap.add_argument("--keep", action="store_true", help="keep the generated documents")
    ap.add_argument("--generate", metavar="PATH", help=argparse.SUPPRESS)
    args = ap.parse_args()
    if args.generate:
        print(generate(args.generate, args.size[0]))
        return

    if shutil.which("xmllint") is None:
        sys.exit("xmllint not found (Debian package libxml2-utils)")
    builds = [("new", os.path.abspath(args.module_dir))]
    if args.baseline_module_dir:
        builds.append(("old", os.path.abspath(args.baseline_module_dir)))
        print("new: %s\nold: %s" % (builds[0][1], builds[1][1]))
    # A stopped run still removes its documents (100 MB each at the largest).
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    tmp = tempfile.mkdtemp(prefix="korvo-e2e-")
    measured = {}
    try:
        for size_mb in args.size:
            path = os.path.join(tmp, "report-%dmb.fo" % size_mb)
            # A child's peak memory as the kernel reports it is at least its
            # parent's at the fork: the document is made in a process of its
            # own so that this one stays small.
            size = int(subprocess.run([sys.executable, os.path.abspath(__file__), "--generate", path,
                                       "--size", str(size_mb)],
                                      check=True, stdout=subprocess.PIPE).stdout)
            print("\ndocument: %s, %d page-sequences of %d blocks, %s"
                  % (path, size_mb * SEQUENCES_PER_MB, BLOCKS, fmt_mb(size)))
            xml, results = measure(path, args, builds)
            print_table(size, xml, results, builds, args)
            measured[size_mb] = (size, xml, results)
            if not args.keep:
                os.remove(path)
        print()
        check_targets(measured, args.formats, len(builds) > 1)
    finally:
        if args.keep:
            print("kept", tmp)
        else:
            shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    main()
