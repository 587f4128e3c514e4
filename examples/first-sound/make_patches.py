#!/usr/bin/env python3
"""Writes the two first-sound patches (melody.json, sync.json) beside this script.

Both read the default wave set that ./scripts/main generates (out/QZDATAS/Qz-Vorlane-Datas, the file
osc-med/osc-sine-255.qzw) and write their WAV files into out/. Run it again after changing the notes.
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = "../../out/QZDATAS/Qz-Vorlane-Datas"   # relative to this folder
LEVEL = 0.45   # gain of each wave: the default tables peak near 1.6, this keeps the mix below full scale


def volts(semitones_from_a4):
    """Audio value of a note: 0.1 per volt, 1 V per octave, A4 (440 Hz) at 5 V = 0.5."""
    return round(0.5 + semitones_from_a4 / 120.0, 6)


def loader(name, module):
    return {"name": name, "module": module, "pins": {
        "Datas Path": DATA + "/data.qzw", "Wave Quality": 2,
        "Waveform 1": 0, "Wave Number 1": 255, "Waveform 2": 0, "Wave Number 2": 255, "Sub": 0, "Sub Number": 255}}


def levels():
    return {"Test1": LEVEL, "Test2": LEVEL, "Test3": LEVEL}


# A minor arpeggio in quarter notes at 120 bpm; every note restarts the wave with a 1 ms crossfade.
MELODY = [0, 3, 7, 12, 7, 3, 0, -2, -4, -5, -4, -2, 0, 3, 7, 12]
STEP = 0.25
DURATION = len(MELODY) * STEP + 0.25

notes = []
for n, semitones in enumerate(MELODY):
    t = round(n * STEP, 6)
    notes.append({"time": t, "pin": "osc.Volt in", "value": volts(semitones)})
    notes.append({"time": t, "pin": "osc.Gate", "value": 1})
    notes.append({"time": round(t + STEP * 0.8, 6), "pin": "osc.Gate", "value": 0})

master_modules = [
    loader("ld", "INIT QZ Oscillator 2 ns"),
    {"name": "osc", "module": "QZ Oscillator 2 nosync", "pins": dict(
        {"Wave Quality": 2, "Volt in": volts(0), "Interpolation lookup": 1, "Mix wav": 0.0,
         "Mix Sub": 0.3, "Sub Pitch": -0.1, "Wide mod": 0.25, "Gate On": 10}, **levels())},
]

melody = {
    "comment": "qz-osc2-ns playing a note sequence from the default wave set; left Mix out, right Wide out",
    "sample_rate": 48000, "duration": DURATION, "data_root": DATA,
    "modules": master_modules,
    "events": notes,
    "outputs": {"wav": [{"file": "../../out/first-sound-melody.wav", "pins": ["osc.Mix out", "osc.Wide out"]}]},
}

# The same master drives a qz-osc2 through the four master wires while the slave's own pitch sweeps
# up two octaves in small steps: the classic sync sweep (soft sync, 8-sample crossfades).
SWEEP_STEPS = 160
sweep = [{"time": round(k * DURATION / (SWEEP_STEPS + 1), 6), "pin": "slave.Volt in",
          "value": round(volts(0) + 0.2 * k / SWEEP_STEPS, 6)} for k in range(SWEEP_STEPS + 1)]

sync = {
    "comment": "qz-osc2 synced to the qz-osc2-ns master of melody.json; left the slave, right the master",
    "sample_rate": 48000, "duration": DURATION, "data_root": DATA,
    "modules": master_modules + [
        loader("ldb", "INIT QZ Oscillator 2"),
        {"name": "slave", "module": "QZ Oscillator 2", "pins": dict(
            {"Wave Quality": 2, "Volt in": volts(0), "Interpolation lookup": 1, "Mix wav": -0.5,
             "Sync On": 1, "Soft Sync": 1, "Sync RP": 0.7, "Mix Sub": 0.2}, **levels())},
    ],
    "connections": [["osc.Sync out", "slave.Sync in"], ["osc.Delta out", "slave.Delta sync in"],
                    ["osc.kw out", "slave.kw in"], ["osc.vh out", "slave.vh in"]],
    "events": notes + sweep,
    "outputs": {"wav": [{"file": "../../out/first-sound-sync.wav", "pins": ["slave.Mix out", "osc.Mix out"]}]},
}

for name, patch in (("melody.json", melody), ("sync.json", sync)):
    with open(os.path.join(HERE, name), "w") as out:
        json.dump(patch, out, indent=1)
        out.write("\n")
