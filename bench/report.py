#!/usr/bin/env python3
"""Runs every benchmark of the project and prints each figure against its target.

    bench/report.py BUILD

The figures: the engine's and the model views' per-frame costs and the text stack's
(orrery_bench, Google Benchmark), the time from starting `orrery drive` to its first command
having run, the window's figures over the guided tour (bench/window), and a soak of the reader
monkey: its events per second, how its resident memory grows after the first minute, and
whether its time per frame stays flat. SOAK_MINUTES (2 by default; 60 for the hour-long soak)
sets the soak's length. BENCH_STRICT=1 makes a figure outside its target fail the run.
"""
import json
import os
import re
import subprocess
import sys
import tempfile
import time

build = sys.argv[1] if len(sys.argv) > 1 else "build"
binary = os.path.join(build, "orrery")
soak_minutes = float(os.environ.get("SOAK_MINUTES", "2"))

# Benchmark name -> (what it measures, target, unit of the target). A benchmark missing from
# here is listed without a target. The text stack's targets keep a reading panel's layout and
# the first screen's glyphs well inside one 60 Hz frame (16.7 ms).
TARGETS = {
    "BM_Frame1000SpinningLabelledBodies": ("frame, 1,000 spinning labelled bodies", 50, "us"),
    "BM_Frame1000BodiesDraggedAndPinched": ("frame, 1,000 bodies dragged and pinched", 50, "us"),
    "BM_CallOperationByName": ("operation called by name", 200, "ns"),
    "BM_Frame500Objects50Behaviours": ("frame, 500 objects, 50 behaviours", 20, "us"),
    "BM_Frame500Objects50BehavioursWithAPress": ("frame, 500 objects, with a press", 20, "us"),
    "BM_LoadSceneFile500Objects": ("scene file load, 500 objects", 5, "ms"),
    "BM_TextLayoutArticle600": ("text layout, 700-word article at 600 px", 1, "ms"),
    "BM_TextLayoutLabel": ("text layout, a button label", 10, "us"),
    "BM_TextAtlasWarmArticle": ("glyph atlas, warm, every glyph of the article", 200, "us"),
    "BM_TextAtlasColdFirstScreen": ("glyph atlas, cold, the first screen", 20, "ms"),
    "BM_TextFontLoad": ("font load, three faces", 20, "ms"),
}
SCALE = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}

rows = []  # (figure, value text, target text, within: True/False/None)


def fmt(seconds, unit):
    v = seconds / SCALE[unit]
    return f"{v:.3g} {unit}" if v < 100 else f"{v:.0f} {unit}"


def add(figure, value, target, within):
    rows.append((figure, value, target, within))


# ---- Google Benchmark ----
with tempfile.TemporaryDirectory() as tmp:
    out = os.path.join(tmp, "bench.json")
    # Under a display (a virtual one where there is none), so that the model views' frames are
    # drawn rather than skipped.
    display = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts",
                           "with-display")
    subprocess.run([display, os.path.join(build, "orrery_bench"),
                    "--benchmark_counters_tabular=true", f"--benchmark_out={out}",
                    "--benchmark_out_format=json"], check=True)
    results = json.load(open(out))["benchmarks"]
for b in results:
    if b.get("run_type") == "aggregate":
        continue
    seconds = b["real_time"] * SCALE[b["time_unit"]]
    name = b["name"]
    if name in TARGETS:
        what, target, unit = TARGETS[name]
        add(what, fmt(seconds, unit), f"<= {target} {unit}", seconds <= target * SCALE[unit])
    else:
        add(name, fmt(seconds, b["time_unit"]), "-", None)
    if "allocs/frame" in b:
        add(f"  allocations a frame ({name[3:]})", f"{b['allocs/frame']:g}", "0",
            b["allocs/frame"] == 0)

# ---- drive start ----
runs = []
for _ in range(50):
    t = time.perf_counter()
    subprocess.run([binary, "drive"], input=b"describe ad_manager\n", stdout=subprocess.PIPE,
                   check=True)
    runs.append(time.perf_counter() - t)
runs.sort()
median = runs[len(runs) // 2]
add("orrery drive, start to first command run (median of 50)", fmt(median, "ms"), "<= 20 ms",
    median <= 0.020)

# ---- the window: the guided tour under Xvfb with Mesa's software renderer, on two cores ----
window = os.path.join(os.path.dirname(os.path.abspath(__file__)), "window")
figures = None
if os.path.exists(os.path.join(build, "orrery_gl_floor")):
    print("\nwindow: bench/window (the guided tour at 1280x720 on cores 0,1)", flush=True)
    done = subprocess.run([window, build, "--cores", "0,1"], env=dict(os.environ, BENCH_JSON="1"),
                          stdout=subprocess.PIPE, text=True)
    for line in done.stdout.splitlines():
        if line.startswith('{"window"'):
            figures = json.loads(line)["window"]
        else:
            print("  " + line, flush=True)
if figures:
    add("window, process start to first presented frame", f"{figures['firstFrameMs']:.0f} ms",
        "<= 200 ms", figures["firstFrameMs"] <= 200)
    add(f"window, press to the loaded scene's first frame (worst: {figures['worstLoadAt']})",
        f"{figures['worstLoadMs']:.1f} ms", "<= 16.7 ms", figures["worstLoadMs"] <= 16.7)
    add(f"window, frames a second in the slowest view ({figures['slowestAt']})",
        f"{figures['slowestFps']:.0f}", ">= 60", figures["slowestFps"] >= 60)
    add("window, peak resident memory over the tour", f"{figures['peakKb'] / 1024:.0f} MB",
        "<= 150 MB", figures["peakKb"] <= 150 * 1024)
    if figures.get("floorKb"):
        add("  of which a bare window of the same GL driver", f"{figures['floorKb'] / 1024:.0f} MB",
            "-", None)
else:
    add("window figures (bench/window)", "not run: no window build or display", "-", None)

# ---- soak: the reader monkey ----
print(f"\nsoak: orrery monkey --minutes {soak_minutes:g} --seed 1", flush=True)
proc = subprocess.Popen([binary, "monkey", "--minutes", f"{soak_minutes:g}", "--seed", "1"],
                        stdout=subprocess.PIPE, text=True)
minutes, summary = [], {}
for line in proc.stdout:
    print("  " + line, end="", flush=True)
    m = re.match(r"minute (\d+): (\d+) events, rss (\d+) kB, mean frame ([\d.e+-]+) us", line)
    if m:
        minutes.append((int(m[2]), int(m[3]), float(m[4])))
    m = re.match(r"events: (\d+) in ([\d.]+) s \((\d+) events/s\)", line)
    if m:
        summary["rate"] = int(m[3])
    m = re.match(r"memory: peak (\d+) kB, final (\d+) kB", line)
    if m:
        summary["final"] = int(m[2])
    m = re.match(r"(\d+) passed, (\d+) failed", line)
    if m:
        summary["failed"] = int(m[2])
status = proc.wait()
if status != 0 and "failed" not in summary:
    print(f"  orrery monkey ended with status {status}", flush=True)
rate = summary.get("rate", 0)
add("monkey, reader events a second", f"{rate}", ">= 333 (20,000 a minute)", rate >= 333)
add("monkey, faults", f"{summary.get('failed', '?')}", "0", summary.get("failed") == 0)
if minutes and "final" in summary:
    growth = summary["final"] - minutes[0][1]
    add(f"monkey, resident memory growth after the first minute ({soak_minutes:g} min)",
        f"{growth} kB", "< 1024 kB", growth < 1024)
    first, last = minutes[0][2], minutes[-1][2]
    add("monkey, time a frame: first minute / last minute", f"{first:.1f} / {last:.1f} us",
        "last <= 1.25 x first", last <= 1.25 * first)
else:
    add("monkey, memory and frame time by the minute", "no full minute", "-", None)

# ---- the table ----
width = max(len(r[0]) for r in rows)
vwidth = max(len(r[1]) for r in rows)
twidth = max(len(r[2]) for r in rows)
print(f"\n{'figure':<{width}}  {'measured':>{vwidth}}  {'target':<{twidth}}  ")
print("-" * (width + vwidth + twidth + 12))
for figure, value, target, within in rows:
    mark = {True: "ok", False: "MISSED", None: ""}[within]
    print(f"{figure:<{width}}  {value:>{vwidth}}  {target:<{twidth}}  {mark}")
judged = [r for r in rows if r[3] is not None]
missed = [r for r in judged if not r[3]]
print(f"\n{len(judged) - len(missed)} of {len(judged)} figures within their targets")
sys.exit(1 if missed and os.environ.get("BENCH_STRICT") == "1" else 0)
