#!/usr/bin/env python3
"""End-to-end benchmark: a 20 MB report-like XSL-FO document converted to
PDF, SVG and text through the korvo module, each conversion in a fresh
interpreter, against `xmllint --stream --noout` on the same file (the cost
of merely reading the XML).

Prints the median wall times, the ratio of each to xmllint, the throughput
in MB/s of input and the peak memory (maximum resident set) of each child,
the largest of the runs: for the interpreter children, the peak reached by
the end of the conversion call (what the harness does afterwards is left
out).
The "idle" child only imports the module and reads the file: its peak is
the interpreter's own share of the others' peaks.

    bench/run-e2e                 # builds the Release module, then runs this
    python3 bench/e2e.py --runs 5 --keep
"""

import argparse
import hashlib
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

SEQUENCES = 2000
BLOCKS = 20
TARGET_BYTES = 20 * 1000 * 1000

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


def page_sequence(n, words):
    """One report section: running header and footer from static content,
    and BLOCKS blocks with inlines, citations, borders and spacing."""
    target = (n * 7919 + 17) % SEQUENCES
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
        cite = (n * 31 + b * 97) % SEQUENCES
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


def document(words):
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
    return head + "".join(page_sequence(n, words) for n in range(SEQUENCES)) + "</fo:root>\n"


def generate(path):
    # The prose length per block that brings the file to about TARGET_BYTES.
    probe = len(document(0).encode())
    per_word = (len(document(20).encode()) - probe) / 20.0
    words = max(0, int((TARGET_BYTES - probe) / per_word))
    data = document(words).encode()
    while len(data) < TARGET_BYTES:
        words += 1
        data = document(words).encode()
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


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--runs", type=int, default=5, help="runs of each measurement (median shown)")
    ap.add_argument("--python", default="pypy3", help="interpreter of the conversion children")
    ap.add_argument("--module-dir", default=os.path.join(ROOT, "build", "python", "pypy3"))
    ap.add_argument("--keep", action="store_true", help="keep the generated document")
    ap.add_argument("--generate", metavar="PATH", help=argparse.SUPPRESS)
    args = ap.parse_args()
    if args.generate:
        print(generate(args.generate))
        return

    if shutil.which("xmllint") is None:
        sys.exit("xmllint not found (Debian package libxml2-utils)")
    tmp = tempfile.mkdtemp(prefix="korvo-e2e-")
    try:
        path = os.path.join(tmp, "report.fo")
        # A child's peak memory as the kernel reports it is at least its
        # parent's at the fork: the document is made in a process of its own
        # so that this one stays small.
        size = int(subprocess.run([sys.executable, os.path.abspath(__file__), "--generate", path],
                                  check=True, stdout=subprocess.PIPE).stdout)
        mb = size / 1e6
        print("document: %s, %d page-sequences of %d blocks, %s" % (path, SEQUENCES, BLOCKS, fmt_mb(size)))

        env = dict(os.environ)
        env["PYTHONPATH"] = args.module_dir + os.pathsep + env.get("PYTHONPATH", "")

        xml_runs = [run_child(["xmllint", "--stream", "--noout", path]) for _ in range(args.runs)]
        xml_time = statistics.median(w for w, _, _ in xml_runs)
        xml_rss = max(r for _, r, _ in xml_runs)

        rows = [("xmllint --stream", xml_time, xml_time, xml_rss, None)]
        for fmt in ("idle", "pdf", "svg", "text"):
            runs = []
            for _ in range(args.runs):
                wall, rss, out = run_child([args.python, "-c", CHILD, fmt, path], env=env, capture=True)
                runs.append((wall, rss, json.loads(out)))
            convert = statistics.median(r[2]["seconds"] for r in runs)
            wall = statistics.median(r[0] for r in runs)
            rss = max(r[2]["peak"] for r in runs)
            digests = {r[2]["sha256"] for r in runs}
            if len(digests) != 1:
                sys.exit("%s output differs between runs" % fmt)
            rows.append((fmt, convert, wall, rss, runs[0][2]))

        print("%d runs each, medians; convert = the conversion call alone, process = the whole child"
              % args.runs)
        print("%-17s %9s %7s %8s %9s %10s  %s" % ("", "convert", "ratio", "MB/s", "process", "peak RSS", "output"))
        for name, convert, wall, rss, result in rows:
            ratio = convert / xml_time
            speed = mb / convert if convert > 0 else float("inf")
            output = ""
            if result is not None and name != "idle":
                output = "%s sha256 %s" % (fmt_mb(result["bytes"]), result["sha256"][:16])
            if name == "idle":
                print("%-17s %9s %7s %8s %8.3fs %10s  %s" % (
                    "pypy3 idle", "-", "-", "-", wall, fmt_mb(rss), "import + read only"))
                continue
            print("%-17s %8.3fs %6.2fx %8.1f %8.3fs %10s  %s" % (
                name, convert, ratio, speed, wall, fmt_mb(rss), output))
        pdf = next(r for r in rows if r[0] == "pdf")
        print("targets: PDF within 4x xmllint: %s (%.2fx); peak under 600 MB: %s (%s)" % (
            "met" if pdf[1] <= 4 * xml_time else "NOT met", pdf[1] / xml_time,
            "met" if max(r[3] for r in rows) < 600e6 else "NOT met", fmt_mb(max(r[3] for r in rows))))
    finally:
        if args.keep:
            print("kept", tmp)
        else:
            shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    main()
