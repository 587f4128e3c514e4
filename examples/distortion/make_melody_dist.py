#!/usr/bin/env python3
"""Writes the patch PATCH (the one argument): the first sound's melody (examples/first-sound/
melody.json: path memory, loader and "QZ Oscillator 2 nosync" playing the designer's square)
through the voice's stages, into distortion-melody.wav in the melody's data root, out/.

The stages are a list, run in a row from the oscillator's "Mix out": the filter in Mg* with its
cutoff moving slowly (events every 10 ms), the distortion at 4x (curve A) and "QZ MM" as the
amplifier, whose "Mod" follows a slow built-in sine for a gentle tremolo. A stage may name
inputs that follow a shared slow sine instead (swept=[...]).

The cutoff's events make thousands of lines no one would write by hand, so the patch is not
kept here: ./scripts/main writes it into its build folder and renders it. The melody's relative
paths are rewritten to name the same files from PATCH's folder.
"""
import math
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
MELODY = os.path.join(HERE, "..", "first-sound", "melody.json")


def stage(name, module, inp, out, pins, swept=()):
    return {"name": name, "module": module, "in": inp, "out": out, "pins": pins, "swept": list(swept)}


STAGES = [
    # The filter: Mg* (oversampled, saturating) with some resonance; its cutoff is moved by events.
    stage("flt", "QZ-LPF over Vorlane", "In", "Out", {"Mode": 5, "Cutoff": 0.55, "Res": 0.45}),
    # The shaper: curve A at 4x, the square boosted into the curve's knee, a little soft weight.
    stage("dist", "QZ-DIST5", "In", "Out",
          {"Dist On": 1, "over": 2, "Boost in": "20 V", "Distortion": 0.85, "Soft": 0.3, "Gain": 0.9, "Level": 0.7}),
    # The amplifier: Output = (1 - Mod On)(Val In) + Mod On (Mod Val In); Mod is the tremolo sine.
    stage("amp", "QZ MM", "In", "Output", {"Val": 0.8, "Mod On": 0.35}),
]

if len(sys.argv) != 2:
    sys.exit("usage: make_melody_dist.py PATCH")
patch_file = os.path.abspath(sys.argv[1])
patch_folder = os.path.dirname(patch_file)

with open(MELODY) as f:
    patch = json.load(f)
data_root = os.path.normpath(os.path.join(os.path.dirname(MELODY), patch["data_root"]))
patch["data_root"] = os.path.relpath(data_root, patch_folder)

patch["comment"] = ("the first sound's melody through QZ-LPF (Mg*, cutoff sweeping), QZ-DIST5 at 4x and QZ MM as "
                    "the amplifier with a tremolo; left the voice, right the dry oscillator")
modules = patch["modules"]
connections = patch["connections"]
# The amplifier's tremolo, and a slow moving control for the stages that name "swept" inputs.
modules.append({"name": "lfo", "module": "signal", "pins": {"Shape": "sine", "Frequency": 5.0, "Level": 1.0}})
if any(s["swept"] for s in STAGES):
    modules.append({"name": "sweep", "module": "signal", "pins": {"Shape": "sine", "Frequency": 0.5, "Level": 0.3}})
previous = "osc.Mix out"
for s in STAGES:
    modules.append({"name": s["name"], "module": s["module"], "pins": s["pins"]})
    connections.append([previous, f"{s['name']}.{s['in']}"])
    connections.extend([["sweep.Out", f"{s['name']}.{pin}"] for pin in s["swept"]])
    previous = f"{s['name']}.{s['out']}"
connections.append(["lfo.Out", "amp.Mod"])
# The filter's cutoff: 0.40 -> 0.75 -> 0.40 over the patch, one event every 10 ms.
events = patch.setdefault("events", [])
steps = int(patch["duration"] * 100)
for i in range(steps):
    t = i / 100.0
    cutoff = 0.575 - 0.175 * math.cos(2.0 * math.pi * t / patch["duration"])
    events.append({"time": round(t, 2), "pin": "flt.Cutoff", "value": round(cutoff, 4)})
patch["outputs"] = {"wav": [{"file": os.path.relpath(os.path.join(data_root, "distortion-melody.wav"), patch_folder),
                             "pins": [previous, "osc.Mix out"]}]}

os.makedirs(patch_folder, exist_ok=True)
with open(patch_file, "w") as out:
    json.dump(patch, out, indent=1)
    out.write("\n")
