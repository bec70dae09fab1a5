#!/usr/bin/env python3
"""Start-up of the window against a bare Qt window of the same controls.

Starts a private Xvfb (no window manager) and runs rotavix and
bench/bare_window.cpp alternately, ABBA, each under first_expose, which
measures from the program's start to the first Expose event of its window and
reads its peak resident memory once the first paint is done. Prints the median
of each and the ratios rotavix / bare, which are the figures to compare: the
machine is shared, so single times vary, but both programs see the same load.

    bench/window_startup.py build/bin [--rounds N] [--dpi 120] [--compare NAME=PATH ...]

--compare adds another window program to the same interleaved runs (an
older build of rotavix, say), reported against the bare window as well.
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time


def start_xvfb(dpi, work):
    """The server and its DISPLAY, on a display number Xvfb picks itself."""
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                               "-dpi", str(dpi)], pass_fds=(write,), stderr=open(os.path.join(work, "xvfb.log"), "w"))
    os.close(write)
    with os.fdopen(read) as pipe:
        number = pipe.readline().strip()
    if not number:
        sys.exit("Xvfb did not start")
    return server, ":" + number


def measure(first_expose, program, environment):
    """Microseconds to the first Expose and peak RSS in KiB; None for a run that missed the Expose."""
    child = subprocess.run([first_expose, program], env=environment, capture_output=True, text=True)
    if child.returncode != 0:
        print("  %s: %s" % (os.path.basename(program), child.stderr.strip()), file=sys.stderr)
        return None
    microseconds, kib = child.stdout.split()
    return int(microseconds), int(kib)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("bin", help="the build's bin/ folder, with rotavix, bare_window and first_expose")
    parser.add_argument("--rounds", type=int, default=20, help="runs of each program (default 20)")
    parser.add_argument("--dpi", type=int, default=120, help="QT_FONT_DPI and Xvfb's -dpi (default 120)")
    parser.add_argument("--compare", action="append", default=[], metavar="NAME=PATH",
                        help="one more program to run in the same rounds")
    args = parser.parse_args()
    first_expose = os.path.join(args.bin, "first_expose")
    programs = {"rotavix": os.path.join(args.bin, "rotavix"), "bare": os.path.join(args.bin, "bare_window")}
    for entry in args.compare:
        name, _, path = entry.partition("=")
        if not path or name in programs:
            sys.exit("--compare wants NAME=PATH with a new NAME: " + entry)
        programs[name] = path

    with tempfile.TemporaryDirectory() as work:
        server, display = start_xvfb(args.dpi, work)
        try:
            environment = {k: v for k, v in os.environ.items()
                           if k not in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR")}
            runtime = os.path.join(work, "runtime")
            os.mkdir(runtime, 0o700)
            environment.update(DISPLAY=display, QT_FONT_DPI=str(args.dpi), XDG_RUNTIME_DIR=runtime)
            # One unmeasured run each: the files they read are in the page cache from then on.
            for program in programs.values():
                measure(first_expose, program, environment)
            results = {name: [] for name in programs}
            for round_ in range(args.rounds):
                order = list(programs) if round_ % 2 == 0 else list(reversed(programs))
                for name in order:
                    result = measure(first_expose, programs[name], environment)
                    if result is not None:
                        results[name].append(result)
                    time.sleep(0.05)
        finally:
            server.terminate()
            server.wait()

    if not all(results.values()):
        sys.exit("no run measured for " + ", ".join(n for n, r in results.items() if not r))
    median = {name: (statistics.median(t for t, _ in runs) / 1000, statistics.median(m for _, m in runs) / 1024)
              for name, runs in results.items()}
    width = max(len(name) for name in programs)
    print("%-*s %5s %12s %12s %10s %8s" % (width, "program", "runs", "to Expose", "peak RSS", "/ bare", "memory"))
    for name, runs in results.items():
        print("%-*s %5d %9.1f ms %8.1f MiB %9.3fx %7.3fx" % (
            width, name, len(runs), median[name][0], median[name][1], median[name][0] / median["bare"][0],
            median[name][1] / median["bare"][1]))


if __name__ == "__main__":
    main()
