#!/usr/bin/env python3
"""Runs the benchmark programs and the start-up probes of a Release build, prints the table of
figures against their peers and writes <build>/ratios.txt, one line per budget:
`<name> <measured ratio> <budget>`. Exits 1 when a figure misses its budget or cannot be measured.

The machine may be shared, so absolute times drift: every budget is a ratio of two figures taken
in the same run, interleaved. In-process figures come from Google Benchmark with repetitions in
random interleaving (median of each side, CPU time: they only compute); the save, whose flush waits
for a disk shared with others, runs its two sides in pairs and takes the median of the pair ratios
(wall time). Process figures run the editor's probe and the stock page (the editor's first page as a
Qt developer would build it from stock widgets) alternately and take the median of the pair-by-pair
ratios; the minimal program (a frame of three empty pages) runs with them as the floor, reported but
not budgeted. The probes run in a real X window: an Xvfb of the runner's own on the xcb platform
(the window icon and the window system's round trips count there, as they do for a user), offscreen
only when no X server can be started; the table says which. Memory is each probe's high-water mark
at its first paint. Instructions to the first paint are counted by callgrind, one run per side, when
valgrind is installed.
"""
import atexit
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

BUDGETS = [
    # name, budget, what the measured side is, what the peer is, time column
    ("walks", 2.0, "Load+Store of a slot, no-op view", "bare LE codec + decimal text", "cpu_time"),
    ("load_window", 1.5, "load sequence into the shown form", "same sets in a plain loop", "cpu_time"),
    ("slot_switch", 1.5, "slot switch of the shown form", "no-op walks + plain loop", "cpu_time"),
    ("grid_paint", 0.8, "inventory grid, top + 1 page down", "QTableWidget, same size/content", "cpu_time"),
    ("cell_edit", 0.5, "digit typed into an inventory cell, editor opening, to painted", "the same in that QTableWidget",
     "cpu_time"),
    ("startup", 0.95, "editor start to first paint", "stock page", None),
    ("startup_instructions", 0.85, "the same, in instructions (callgrind)", "stock page", None),
    ("startup_rss", 1.00, "editor high-water mark at first paint", "stock page", None),
    ("save", 1.35, "store + seal + write + fsync", "pwrite 2560 B + fsync", "pairs"),
]
PROGRAMS = {"walks": "bench_savedata_fieldmap", "load_window": "bench_app_window",
            "slot_switch": "bench_app_window", "grid_paint": "bench_app_window", "cell_edit": "bench_app_window",
            "save": "bench_app_window"}


def env_int(name, default):
    try:
        return max(1, int(os.environ.get(name, default)))
    except ValueError:
        return default


def run_benchmark(program, repetitions):
    """Median time (µs) of every benchmark of the program, by name and time column."""
    out = subprocess.run(
        [program, "--benchmark_format=json", f"--benchmark_repetitions={repetitions}",
         "--benchmark_enable_random_interleaving=true", "--benchmark_min_time=0.1"],
        check=True, capture_output=True, text=True, env=probe_env()).stdout
    samples = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("run_type") != "iteration" or b.get("error_occurred"):
            continue
        scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[b["time_unit"]]
        # "save/pairs/iterations:200/manual_time" and the like: the name before its options.
        name = "/".join(b["run_name"].split("/")[:2])
        entry = samples.setdefault(name, {"cpu_time": [], "real_time": [], "pairs": []})
        entry["cpu_time"].append(b["cpu_time"] * scale)
        entry["real_time"].append(b["real_time"] * scale)
        if "ratio" in b:
            entry["pairs"].append((b["measured_us"], b["peer_us"], b["ratio"]))
    return samples


_marker_dir = tempfile.mkdtemp(prefix="bench-runtime-")
atexit.register(shutil.rmtree, _marker_dir, True)
os.chmod(_marker_dir, 0o700)  # as a runtime folder must be, or Qt warns
_display = {"QT_QPA_PLATFORM": "offscreen"}


def start_x_server():
    """Starts an Xvfb of our own; the platform the probes then use, and a note when it failed."""
    if not shutil.which("Xvfb"):
        return "offscreen (no Xvfb installed)"
    read_end, write_end = os.pipe()
    try:
        # -displayfd picks a free display and writes its number once the server accepts clients;
        # -noreset keeps it up between the probes' connections.
        server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-noreset", "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    except OSError as error:
        return f"offscreen (Xvfb did not start: {error})"
    finally:
        os.close(write_end)
    with os.fdopen(read_end) as ready:
        number = ready.readline().strip()
    if not number.isdigit():
        server.kill()
        server.wait()
        return "offscreen (Xvfb did not start)"
    atexit.register(lambda: (server.terminate(), server.wait()))
    _display.update({"QT_QPA_PLATFORM": "xcb", "DISPLAY": f":{number}"})
    return f"xcb on Xvfb :{number}"


def probe_env():
    env = dict(os.environ)
    env.update(_display)
    # The editor's single-copy marker goes to a folder of its own, so a running editor does not
    # stop the probe and the probe does not stop the user's editor.
    env["XDG_RUNTIME_DIR"] = _marker_dir
    return env


def run_probe(args):
    """(milliseconds from process start to first paint, high-water mark at the first paint in KiB,
    stdout lines)."""
    start = time.clock_gettime_ns(time.CLOCK_MONOTONIC)
    proc = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=probe_env())
    out = proc.stdout.decode("utf-8", "replace")
    lines = out.splitlines()
    painted = [int(l.split()[1]) for l in lines if l.startswith("painted ")]
    peak = [int(l.split()[2]) for l in lines if l.startswith("memory VmHWM:")]
    cpu = [int(l.split()[1]) for l in lines if l.startswith("cpu ")]
    if proc.returncode != 0 or not painted or not peak or not cpu:
        raise RuntimeError(f"{args[0]} ended with {proc.returncode} and printed {out!r}")
    return (painted[0] - start) / 1e6, peak[0], lines, cpu[0] / 1e6


def count_instructions(args, scratch):
    """Instructions from process start to the first paint, by callgrind; None without valgrind."""
    if not shutil.which("valgrind"):
        return None
    out = os.path.join(scratch, "callgrind.out")
    for old in os.listdir(scratch):
        os.unlink(os.path.join(scratch, old))
    # The counts are dumped on entry to the probes' FirstPaintReached: the first dump ends there.
    subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}", "--dump-before=FirstPaintReached",
                    "--dump-instr=no", *args], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   env=probe_env())
    with open(f"{out}.1") as dump:
        for line in dump:
            m = re.match(r"(?:summary|totals): (\d+)", line)
            if m:
                return int(m.group(1))
    raise RuntimeError(f"callgrind wrote no count for {args[0]}")


def startup_figures(bin_dir, runs):
    editor = [os.path.join(bin_dir, "probe_startup")]
    # A first start of each fills the font cache and the page cache; it is not counted.
    lines = run_probe(editor)[2]
    def printed(key):
        return next((l[len(key) + 1:] for l in lines if l.startswith(key + " ")), "")
    stock = [os.path.join(bin_dir, "probe_stock"), printed("family"), printed("grid_family")]
    minimal = [os.path.join(bin_dir, "probe_minimal"), printed("family")]
    run_probe(stock)
    run_probe(minimal)
    samples = []
    for i in range(runs):
        # The order rotates, so no side always comes first or follows the same one.
        order = [editor, stock, minimal][i % 3:] + [editor, stock, minimal][:i % 3]
        if i % 2:
            order.reverse()
        got = {id(args): run_probe(args) for args in order}
        samples.append((got[id(editor)], got[id(stock)], got[id(minimal)]))

    def pairs(side, column, scale, unit):
        measured = [s[0][column] for s in samples]
        peer = [s[side][column] for s in samples]
        return (statistics.median(measured) * scale, statistics.median(peer) * scale,
                statistics.median(m / p for m, p in zip(measured, peer)), unit)

    figures = {"startup": pairs(1, 0, 1, "ms"), "startup_rss": pairs(1, 1, 1 / 1024, "MiB")}
    floor = {"startup": pairs(2, 0, 1, "ms"), "startup_rss": pairs(2, 1, 1 / 1024, "MiB")}
    # Not budgeted: the processor time to the paint, for judging a start-up time taken on a busy machine.
    info = {"startup cpu": pairs(1, 3, 1, "ms cpu"), "startup cpu (floor)": pairs(2, 3, 1, "ms cpu")}
    scratch = tempfile.mkdtemp(prefix="bench-callgrind-")
    try:
        counts = [count_instructions(args, scratch) for args in (editor, stock, minimal)]
    finally:
        shutil.rmtree(scratch, True)
    if counts[0] is None:
        figures["startup_instructions"] = "skipped: valgrind is not installed (scripts/install-deps --bench brings it)"
    else:
        figures["startup_instructions"] = (counts[0] / 1e6, counts[1] / 1e6, counts[0] / counts[1], "M instr")
        floor["startup_instructions"] = (counts[0] / 1e6, counts[2] / 1e6, counts[0] / counts[2], "M instr")
    return figures, floor, info


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build-bench"
    bin_dir = os.path.join(build, "bin")
    repetitions = env_int("BENCH_REPETITIONS", 10)
    # Twenty rounds of the start-up probes (about half a minute): on a shared machine the median of
    # ten pairs still moved by several hundredths between runs.
    runs = env_int("BENCH_RUNS", 20)

    fs = subprocess.run(["stat", "-f", "-c", "%T", build], capture_output=True, text=True).stdout.strip()
    print(f"file system of {build}: {fs}" + ("  (a memory file system: the save figure means little)"
                                              if fs in ("tmpfs", "ramfs") else ""))

    figures = {}
    samples = {}
    for program in sorted(set(PROGRAMS.values())):
        samples.update(run_benchmark(os.path.join(bin_dir, program), repetitions))
    for name, _, _, _, column in BUDGETS:
        if column is None:
            continue
        if column == "pairs":
            pairs = samples.get(f"{name}/pairs", {}).get("pairs")
            figures[name] = (statistics.median(p[0] for p in pairs), statistics.median(p[1] for p in pairs),
                             statistics.median(p[2] for p in pairs), "µs wall") if pairs else None
            continue
        m, p = samples.get(f"{name}/measured"), samples.get(f"{name}/peer")
        if not m or not p:
            figures[name] = None
            continue
        measured, peer = statistics.median(m[column]), statistics.median(p[column])
        figures[name] = (measured, peer, measured / peer, "µs" + (" cpu" if column == "cpu_time" else " wall"))
    platform = start_x_server()
    startup, floor, info = startup_figures(bin_dir, runs)
    figures.update(startup)

    rows = []
    failed = False
    lines = []
    skipped = []
    for name, budget, what, peer_what, _ in BUDGETS:
        f = figures.get(name)
        if isinstance(f, str):
            rows.append((name, "skipped", "", "", f"{budget:.2f}", ""))
            skipped.append(f"  {name}: {f}")
            continue
        if f is None:
            rows.append((name, "not measured", "", "", f"{budget:.2f}", "FAILED"))
            failed = True
            continue
        measured, peer, ratio, unit = f
        ok = ratio <= budget
        failed |= not ok
        rows.append((name, f"{measured:.4g} {unit}", f"{peer:.4g} {unit}", f"{ratio:.3f}", f"{budget:.2f}",
                     "ok" if ok else "MISSED"))
        lines.append(f"{name} {ratio:.3f} {budget:.2f}")
    # The minimal program is the floor: what any Qt window of this frame costs. Not budgeted.
    for name, f in [(f"{name} (floor)", f) for name, f in floor.items()] + list(info.items()):
        measured, peer, ratio, unit = f
        rows.append((name, f"{measured:.4g} {unit}", f"{peer:.4g} {unit}", f"{ratio:.3f}", "", ""))

    header = ("figure", "measured", "peer", "ratio", "budget", "")
    widths = [max(len(r[i]) for r in rows + [header]) for i in range(len(header))]
    print()
    for r in [header] + rows:
        print("  ".join(c.ljust(w) if i in (0, 1, 2) else c.rjust(w) for i, (c, w) in enumerate(zip(r, widths))))
    print()
    for line in skipped:
        print(line)
    for name, _, what, peer_what, _ in BUDGETS:
        print(f"  {name:20} {what}  vs  {peer_what}")
    print(f"  {'(floor)':20} the editor's probe  vs  minimal QMainWindow + three empty tabs")
    print(f"  start-up probes ran on {platform}")

    with open(os.path.join(build, "ratios.txt"), "w") as out:
        out.write("\n".join(lines) + "\n")
    print(f"\nwrote {os.path.join(build, 'ratios.txt')}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
