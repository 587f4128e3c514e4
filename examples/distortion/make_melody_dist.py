#!/usr/bin/env python3
"""Writes melody-dist.json beside this script: the first sound's melody (examples/first-sound/
melody.json: path memory, loader and "QZ Oscillator 2 nosync" playing the designer's square)
through the voice's stages, into distortion-melody.wav in out/.

The stages are a list, run in a row from the oscillator's "Mix out": the filter in Mg* with its
cutoff moved by a built-in "ramp" (0.40 up to 0.75 and back, a new value every 10 ms), the
distortion at 4x (curve A) and "QZ MM" as the amplifier, whose "Mod" follows a slow built-in
sine for a gentle tremolo. A stage may name inputs that follow a shared slow sine instead
(swept=[...]: a "signal" of 0.5 Hz swinging 0.3 either side of 0.5). Run it again after
changing the stages or the melody.
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
MELODY = os.path.join(HERE, "..", "first-sound", "melody.json")


def stage(name, module, inp, out, pins, swept=()):
    return {"name": name, "module": module, "in": inp, "out": out, "pins": pins, "swept": list(swept)}


STAGES = [
    # The filter: Mg* (oversampled, saturating) with some resonance; its cutoff follows the ramp.
    stage("flt", "QZ-LPF over Vorlane", "In", "Out", {"Mode": 5, "Res": 0.45}),
    # The shaper: curve A at 4x, the square boosted into the curve's knee, a little soft weight.
    stage("dist", "QZ-DIST5", "In", "Out",
          {"Dist On": 1, "over": 2, "Boost in": "20 V", "Distortion": 0.85, "Soft": 0.3, "Gain": 0.9, "Level": 0.7}),
    # The amplifier: Output = (1 - Mod On)(Val In) + Mod On (Mod Val In); Mod is the tremolo sine.
    stage("amp", "QZ MM", "In", "Output", {"Val": 0.8, "Mod On": 0.35}),
]

with open(MELODY) as f:
    patch = json.load(f)
# Both folders lie two levels below the repository: the melody's relative paths hold here too.
assert patch["data_root"] == "../../out"

patch["comment"] = ("the first sound's melody through QZ-LPF (Mg*, cutoff sweeping), QZ-DIST5 at 4x and QZ MM as "
                    "the amplifier with a tremolo; left the voice, right the dry oscillator")
modules = patch["modules"]
connections = patch["connections"]
# The amplifier's tremolo, and a slow moving control for the stages that name "swept" inputs.
modules.append({"name": "lfo", "module": "signal", "pins": {"Shape": "sine", "Frequency": 5.0, "Level": 1.0}})
if any(s["swept"] for s in STAGES):
    modules.append({"name": "sweep", "module": "signal",
                    "pins": {"Shape": "sine", "Frequency": 0.5, "Level": 1.0, "Scale": 0.3, "Offset": 0.5}})
previous = "osc.Mix out"
for s in STAGES:
    modules.append({"name": s["name"], "module": s["module"], "pins": s["pins"]})
    connections.append([previous, f"{s['name']}.{s['in']}"])
    connections.extend([["sweep.Out", f"{s['name']}.{pin}"] for pin in s["swept"]])
    previous = f"{s['name']}.{s['out']}"
connections.append(["lfo.Out", "amp.Mod"])
# The filter's cutoff: 0.40 -> 0.75 -> 0.40 over the patch, a new value every 10 ms.
half = patch["duration"] / 2
modules.append({"name": "cutoff", "module": "ramp",
                "pins": {"Points": f"0 0.4, {half} 0.75, {patch['duration']} 0.4", "Step": 0.01}})
connections.append(["cutoff.Out", "flt.Cutoff"])
patch["outputs"] = {"wav": [{"file": "../../out/distortion-melody.wav", "pins": [previous, "osc.Mix out"]}]}

with open(os.path.join(HERE, "melody-dist.json"), "w") as out:
    json.dump(patch, out, indent=1)
    out.write("\n")
