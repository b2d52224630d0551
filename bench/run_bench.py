#!/usr/bin/env python3
"""Runs the benchmark programs and the start-up probes of a Release build, prints the table of
figures against their peers and writes <build>/ratios.txt, one line per budget:
`<name> <measured ratio> <budget>`. Exits 1 when a figure misses its budget or cannot be measured.

The machine may be shared, so absolute times drift: every budget is a ratio of two figures taken
in the same run, interleaved. In-process figures come from Google Benchmark with repetitions in
random interleaving (median of each side, CPU time: they only compute); the save, whose flush waits
for a disk shared with others, runs its two sides in pairs and takes the median of the pair ratios
(wall time). Process figures run the editor's probe and the minimal
program alternately and take the median of the pair-by-pair ratios.
"""
import atexit
import json
import os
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
    ("startup", 1.10, "editor start to first paint", "minimal QMainWindow + tabs", None),
    ("startup_rss", 1.10, "editor peak RSS", "minimal QMainWindow + tabs", None),
    ("save", 1.2, "store + seal + write + fsync", "pwrite 2560 B + fsync", "pairs"),
]
PROGRAMS = {"walks": "bench_savedata_fieldmap", "load_window": "bench_app_window",
            "slot_switch": "bench_app_window", "grid_paint": "bench_app_window", "save": "bench_app_window"}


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


def probe_env():
    env = dict(os.environ)
    env.setdefault("QT_QPA_PLATFORM", "offscreen")
    # The editor's single-copy marker goes to a folder of its own, so a running editor does not
    # stop the probe and the probe does not stop the user's editor.
    env["XDG_RUNTIME_DIR"] = _marker_dir
    return env


def run_probe(args):
    """(milliseconds from process start to first paint, peak RSS in KiB, stdout lines)."""
    start = time.clock_gettime_ns(time.CLOCK_MONOTONIC)
    proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=probe_env())
    out = proc.stdout.read().decode("utf-8", "replace")
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(status)
    lines = out.splitlines()
    painted = [int(l.split()[1]) for l in lines if l.startswith("painted ")]
    if proc.returncode != 0 or not painted:
        raise RuntimeError(f"{args[0]} ended with {proc.returncode} and printed {out!r}")
    return (painted[0] - start) / 1e6, usage.ru_maxrss, lines


def startup_figures(bin_dir, runs):
    editor = [os.path.join(bin_dir, "probe_startup")]
    # A first start of each fills the font cache and the page cache; it is not counted.
    _, _, lines = run_probe(editor)
    family = next((l[len("family "):] for l in lines if l.startswith("family ")), "")
    minimal = [os.path.join(bin_dir, "probe_minimal"), family]
    run_probe(minimal)
    pairs = []
    for i in range(runs):
        # The order within a pair alternates, so neither side always comes first.
        if i % 2 == 0:
            a = run_probe(editor)
            b = run_probe(minimal)
        else:
            b = run_probe(minimal)
            a = run_probe(editor)
        pairs.append((a, b))
    times = [(a[0], b[0]) for a, b in pairs]
    rss = [(a[1], b[1]) for a, b in pairs]
    return (
        (statistics.median(t for t, _ in times), statistics.median(t for _, t in times),
         statistics.median(x / y for x, y in times), "ms"),
        (statistics.median(r for r, _ in rss) / 1024, statistics.median(r for _, r in rss) / 1024,
         statistics.median(x / y for x, y in rss), "MiB"),
    )


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build-bench"
    bin_dir = os.path.join(build, "bin")
    repetitions = env_int("BENCH_REPETITIONS", 10)
    runs = env_int("BENCH_RUNS", 10)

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
    figures["startup"], figures["startup_rss"] = startup_figures(bin_dir, runs)

    rows = []
    failed = False
    lines = []
    for name, budget, what, peer_what, _ in BUDGETS:
        f = figures.get(name)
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

    header = ("figure", "measured", "peer", "ratio", "budget", "")
    widths = [max(len(r[i]) for r in rows + [header]) for i in range(len(header))]
    print()
    for r in [header] + rows:
        print("  ".join(c.ljust(w) if i in (0, 1, 2) else c.rjust(w) for i, (c, w) in enumerate(zip(r, widths))))
    print()
    for name, _, what, peer_what, _ in BUDGETS:
        print(f"  {name:12} {what}  vs  {peer_what}")

    with open(os.path.join(build, "ratios.txt"), "w") as out:
        out.write("\n".join(lines) + "\n")
    print(f"\nwrote {os.path.join(build, 'ratios.txt')}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
