#!/usr/bin/env python3
"""The editor's start under Wine to its first paint, against the stock Qt page built the same way:
   python3 bench/run_wine_startup.py BUILD   (a cross-build with BUILD_BENCHMARKS=ON)
Each probe prints "painted" at its first paint and quits; the figure is the time from starting
`wine probe` to that line, with a persistent wineserver, on an Xvfb display and in a Wine prefix of its own. No budget: Wine is
not Windows, and the run includes Wine's own start of a program (about 0.03 s warm)."""
import os, shutil, statistics, subprocess, sys, tempfile, time

build = sys.argv[1] if len(sys.argv) > 1 else "build-windows-bench"
runs = int(os.environ.get("BENCH_RUNS", "10"))
bin_dir = os.path.abspath(os.path.join(build, "bin"))
scratch = tempfile.mkdtemp(prefix="wine-startup-")
read, write = os.pipe()
xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                        pass_fds=(write,), stderr=subprocess.DEVNULL)
os.close(write)
display = os.read(read, 16).decode().strip()
env = dict(os.environ, DISPLAY=":" + display, WINEPREFIX=os.path.join(scratch, "prefix"), WINEDEBUG="-all",
           WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d", LANG="ja_JP.UTF-8", LC_ALL="ja_JP.UTF-8")
quiet = dict(stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL, env=env)
try:
    subprocess.run(["wineboot", "-i"], **quiet)
    subprocess.run(["wineserver", "-p"], **quiet)
    subprocess.run(["wineboot"], **quiet)

    # The moment the probe says "painted" (it flushes its output there), as this process sees it.
    def run(args):
        started = time.monotonic()
        probe = subprocess.Popen(["wine"] + args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                 stdin=subprocess.DEVNULL, text=True, env=env)
        lines, painted = [], None
        for line in probe.stdout:
            lines.append(line)
            if painted is None and line.startswith("painted "):
                painted = time.monotonic() - started
        probe.wait()
        return painted, "".join(lines)

    editor = [os.path.join(bin_dir, "probe_startup.exe")]
    _, lines = run(editor)
    printed = {l.split(" ", 1)[0]: l.split(" ", 1)[1] for l in lines.splitlines() if " " in l}
    stock = [os.path.join(bin_dir, "probe_stock.exe"), printed.get("family", ""), printed.get("grid_family", "")]
    run(stock)
    samples = []
    for i in range(runs):
        order = [editor, stock] if i % 2 == 0 else [stock, editor]
        got = {id(args): run(args)[0] for args in order}
        samples.append((got[id(editor)], got[id(stock)]))
    e = statistics.median(s[0] for s in samples) * 1000
    s = statistics.median(s[1] for s in samples) * 1000
    r = statistics.median(a / b for a, b in samples)
    print(f"startup under Wine: editor {e:.0f} ms, stock Qt page {s:.0f} ms, ratio {r:.2f} (median of {runs})")
finally:
    subprocess.run(["wineserver", "-k"], **quiet)
    xvfb.terminate()
    shutil.rmtree(scratch, True)
