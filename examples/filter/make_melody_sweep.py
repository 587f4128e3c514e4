#!/usr/bin/env python3
"""Writes the patch PATCH (the one argument): the first sound's melody (examples/first-sound/
melody.json) through two filters whose cutoffs sweep slowly up and down: left Mg* (the
oversampled saturating ladder), right HqM (the resonant four-pole ladder mixed with its clean
twin), to filter-melody-sweep.wav in the melody's data root, out/ (both stay below full scale).

The sweep is an event every 10 ms, thousands of lines no one would write by hand, so the patch
is not kept here: ./scripts/main writes it into its build folder and renders it. The melody's
relative paths are rewritten to name the same files from PATCH's folder.
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
MELODY = os.path.join(HERE, "..", "first-sound", "melody.json")
MODULE = "QZ-LPF over Vorlane"

if len(sys.argv) != 2:
    sys.exit("usage: make_melody_sweep.py PATCH")
patch_file = os.path.abspath(sys.argv[1])
patch_folder = os.path.dirname(patch_file)

# The first sound's melody patch, extended by two filters on the oscillator's "Mix out".
with open(MELODY) as f:
    melody = json.load(f)
data_root = os.path.normpath(os.path.join(os.path.dirname(MELODY), melody["data_root"]))

DURATION = melody["duration"]
SWEEP_STEP = 0.01          # a new cutoff every 10 ms
LOW, HIGH = 0.35, 0.95     # 3.5 V … 9.5 V


def cutoff_at(t):
    """Up and back down once over the melody, a triangle."""
    half = DURATION / 2
    phase = t / half if t < half else (DURATION - t) / half
    return round(LOW + (HIGH - LOW) * phase, 6)


sweep = []
steps = int(DURATION / SWEEP_STEP)
for k in range(steps + 1):
    t = round(k * SWEEP_STEP, 6)
    for name in ("left", "right"):
        sweep.append({"time": t, "pin": name + ".Cutoff", "value": cutoff_at(t)})

MG_STAR, HQ_M = 5, 3   # Mode values
filters = [
    {"name": "left", "module": MODULE, "pins": {"Mode": MG_STAR, "Cutoff": LOW, "Res": 0.6}},
    {"name": "right", "module": MODULE, "pins": {"Mode": HQ_M, "Cutoff": LOW, "Res": 0.6}},
]

sweep_patch = {
    "comment": "the first sound's melody through Mg* (left) and HqM (right) with a slow cutoff sweep",
    "sample_rate": melody["sample_rate"], "duration": DURATION,
    "data_root": os.path.relpath(data_root, patch_folder),
    "modules": melody["modules"] + filters,
    "connections": melody["connections"] + [["osc.Mix out", "left.In"], ["osc.Mix out", "right.In"]],
    "events": melody["events"] + sweep,
    "outputs": {"wav": [{"file": os.path.relpath(os.path.join(data_root, "filter-melody-sweep.wav"), patch_folder),
                         "pins": ["left.Out", "right.Out"]}]},
}

os.makedirs(patch_folder, exist_ok=True)
with open(patch_file, "w") as out:
    json.dump(sweep_patch, out, indent=1)
    out.write("\n")
