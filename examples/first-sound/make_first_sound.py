#!/usr/bin/env python3
"""Writes the two first-sound patches (melody.json, sync.json) beside this script.

Both play the wave set that ./scripts/main generates under out/QZDATAS/Qz-Vorlane-Datas: the
designer's square (osc-med/osc-sqr-42.qzw, examples/designer) and the bundled default
(osc-med/osc-sine-255.qzw, a band-limited ramp). A path memory finds the data file and hands its
full path to the loaders' "Datas Path". The WAV files go into out/. Run it again after changing
the notes.
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = "../../out"   # relative to this folder; the data root the path memory resolves against
DATA_FILE = "QZDATAS\\Qz-Vorlane-Datas\\data.qzw"   # the path memory's default data file
SQUARE = (3, 42)       # the designer's wave: waveform SQR, number 42
RAMP = (0, 255)        # the bundled default: waveform sine, number 255 (all harmonics: a ramp)
LEVEL = 0.45   # the slave's gains: the ramp peaks near 1.6, this keeps the mix below full scale


def volts(semitones_from_a4):
    """Audio value of a note: 0.1 per volt, 1 V per octave, A4 (440 Hz) at 5 V = 0.5."""
    return round(0.5 + semitones_from_a4 / 120.0, 6)


def loader(name, module, wave1, wave2, sub):
    """A loader at quality MED; its "Datas Path" comes from the path memory."""
    return {"name": name, "module": module, "pins": {
        "Wave Quality": 2,
        "Waveform 1": wave1[0], "Wave Number 1": wave1[1], "Waveform 2": wave2[0], "Wave Number 2": wave2[1],
        "Sub": sub[0], "Sub Number": sub[1]}}


def levels():
    return {"Test1": LEVEL, "Test2": LEVEL, "Test3": LEVEL}


def wired_gains(source, target):
    """The loader's Test1-Test3 (1.0 for a loaded wave) as the oscillator's gains."""
    return [[f"{source}.Test{n}", f"{target}.Test{n}"] for n in (1, 2, 3)]


PATHS = {"name": "paths", "module": "QZ Folder Recall", "pins": {"File Name": DATA_FILE, "Default File": 0}}


# A minor arpeggio in eighth notes at 120 bpm (a note every 0.25 s); every note restarts the wave with a 1 ms crossfade.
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
    PATHS,
    loader("ld", "INIT QZ Oscillator 2 ns", SQUARE, SQUARE, SQUARE),
    {"name": "osc", "module": "QZ Oscillator 2 nosync", "pins": {
        "Wave Quality": 2, "Volt in": volts(0), "Interpolation lookup": 1, "Mix wav": 0.0,
        "Mix Sub": 0.3, "Sub Pitch": -0.1, "Wide mod": 0.25, "Gate On": 10}},
]
master_connections = [["paths.Full Path", "ld.Datas Path"]] + wired_gains("ld", "osc")

melody = {
    "comment": "qz-osc2-ns playing a note sequence on the designer's square; left Mix out, right Wide out",
    "sample_rate": 48000, "duration": DURATION, "data_root": OUT,
    "modules": master_modules,
    "connections": master_connections,
    "events": notes,
    "outputs": {"wav": [{"file": "../../out/first-sound-melody.wav", "pins": ["osc.Mix out", "osc.Wide out"]}]},
}

# The same master drives a qz-osc2 playing the ramp through the four master wires while the slave's
# own pitch sweeps up two octaves in small steps: the classic sync sweep (soft sync, 8-sample crossfades).
# A built-in ramp makes the steps: 160 of them, from 5 V at the start to 7 V at the last step.
SWEEP_STEPS = 160
SWEEP_STEP = DURATION / (SWEEP_STEPS + 1)
pitch_sweep = {"name": "pitch", "module": "ramp", "pins": {
    "Points": f"0 {volts(0)}, {SWEEP_STEPS * SWEEP_STEP!r} {volts(24)}", "Step": SWEEP_STEP}}

sync = {
    "comment": "qz-osc2 synced to the qz-osc2-ns master of melody.json; left the slave, right the master",
    "sample_rate": 48000, "duration": DURATION, "data_root": OUT,
    "modules": master_modules + [
        pitch_sweep,
        loader("ldb", "INIT QZ Oscillator 2", RAMP, SQUARE, SQUARE),
        {"name": "slave", "module": "QZ Oscillator 2", "pins": dict(
            {"Wave Quality": 2, "Interpolation lookup": 1, "Mix wav": -0.5,
             "Sync On": 1, "Soft Sync": 1, "Sync RP": 0.7, "Mix Sub": 0.2}, **levels())},
    ],
    "connections": master_connections + [["paths.Full Path", "ldb.Datas Path"], ["osc.Sync out", "slave.Sync in"], ["osc.Delta out", "slave.Delta sync in"],
                    ["osc.kw out", "slave.kw in"], ["osc.vh out", "slave.vh in"], ["pitch.Out", "slave.Volt in"]],
    "events": notes,
    "outputs": {"wav": [{"file": "../../out/first-sound-sync.wav", "pins": ["slave.Mix out", "osc.Mix out"]}]},
}

for name, patch in (("melody.json", melody), ("sync.json", sync)):
    with open(os.path.join(HERE, name), "w") as out:
        json.dump(patch, out, indent=1)
        out.write("\n")
