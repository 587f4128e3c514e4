#!/usr/bin/env python3
"""Writes melody-sweep.json beside this script: the first sound's melody (examples/first-sound/
melody.json) through two filters whose cutoffs sweep slowly up and down: left Mg* (the
oversampled saturating ladder), right HqM (the resonant four-pole ladder mixed with its clean
twin), to filter-melody-sweep.wav in out/ (both stay below full scale).

The sweep is one built-in "ramp" wired to both cutoffs: up from 0.35 (3.5 V) to 0.95 (9.5 V)
over the first half and back over the second, a new value every 10 ms ("Step": 0.01). Run it
again after changing the melody.
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
MELODY = os.path.join(HERE, "..", "first-sound", "melody.json")
PATCH = os.path.join(HERE, "melody-sweep.json")
MODULE = "QZ-LPF over Vorlane"

with open(MELODY) as f:
    melody = json.load(f)
# Both folders lie two levels below the repository: the melody's relative paths hold here too.
assert melody["data_root"] == "../../out"

DURATION = melody["duration"]
LOW, HIGH = 0.35, 0.95     # 3.5 V … 9.5 V
MG_STAR, HQ_M = 5, 3       # Mode values

sweep = {"name": "sweep", "module": "ramp",
         "pins": {"Points": f"0 {LOW}, {DURATION / 2} {HIGH}, {DURATION} {LOW}", "Step": 0.01}}
filters = [
    {"name": "left", "module": MODULE, "pins": {"Mode": MG_STAR, "Res": 0.6}},
    {"name": "right", "module": MODULE, "pins": {"Mode": HQ_M, "Res": 0.6}},
]

sweep_patch = {
    "comment": "the first sound's melody through Mg* (left) and HqM (right) with a slow cutoff sweep",
    "sample_rate": melody["sample_rate"], "duration": DURATION, "data_root": melody["data_root"],
    "modules": melody["modules"] + [sweep] + filters,
    "connections": melody["connections"] + [["osc.Mix out", "left.In"], ["osc.Mix out", "right.In"],
                                            ["sweep.Out", "left.Cutoff"], ["sweep.Out", "right.Cutoff"]],
    "events": melody["events"],
    "outputs": {"wav": [{"file": "../../out/filter-melody-sweep.wav", "pins": ["left.Out", "right.Out"]}]},
}

with open(PATCH, "w") as out:
    json.dump(sweep_patch, out, indent=1)
    out.write("\n")
