#!/usr/bin/env python3
"""Writes vorlane-synth.json beside this script: the patch the LV2 instrument "Vorlane Synth"
runs. MIDI enters the note router ("QZ-MOD VORLANE", 8 voices, lowest free voice) and goes on
to a voice section of 8 voices, written once: the voice's note, a no-sync oscillator playing the
wave set that one loader puts into the shared wave blocks (wave 1 the designer's default sine,
wave 2 the main job's square design; the Wave control balances them), the filter, the
distortion and "QZ MM" as the amplifier with an envelope on the voice's gate. The section sums
the voices into "voice.Out", which feeds both outputs; a voice whose release has ended sleeps
until its next note, which restarts the oscillator's phase and clears the filter's and the
distortion's state (their "Voice" pins follow the note's "Active").

The "lv2" object names the MIDI input, the outputs and the control ports; each control's default
is the value the patch gives its pins (the bundle's build checks it). The bundle holds the patch
at its root and the wave set in waves/ (generated at build time). Run this script again after
changing it.
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
VOICES = 8

CUTOFF_VOLTS = 6.5
RESONANCE = 0.25
FILTER_MODE = 12  # LP12
DRIVE = 0.5
LEVEL = 0.125
WAVE_VOLTS = -5.0  # wave 1 alone

modules = [
    {"name": "router", "module": "QZ-MOD VORLANE",
     "pins": {"Mode": 0, "Voices": VOICES, "Rotate": 0, "Steal": 1, "Enable": 1, "Channel": -1}},
    {"name": "ld", "module": "INIT QZ Oscillator 2 ns",
     "pins": {"Datas Path": "waves/data.qzw", "Wave Quality": "MED", "Waveform 1": "sine", "Wave Number 1": 255,
              "Waveform 2": "sqr", "Wave Number 2": 42, "Sub": "sine", "Sub Number": 255}},
]
voice = {
    "name": "voice",
    "count": VOICES,
    "modules": [
        {"name": "osc", "module": "QZ Oscillator 2 nosync",
         "pins": {"Wave Quality": "MED", "Wide mod": "2.5 V", "Mix wav": f"{WAVE_VOLTS} V"}},
        {"name": "flt", "module": "QZ-LPF over Vorlane",
         "pins": {"Mode": FILTER_MODE, "Cutoff": f"{CUTOFF_VOLTS} V", "Res": RESONANCE}},
        {"name": "dist", "module": "QZ-DIST5",
         "pins": {"Dist On": 1, "over": 1, "Boost in": 0.5, "Distortion": DRIVE, "Gain": 1.0, "Level": 1.0}},
        {"name": "env", "module": "envelope",
         "pins": {"Attack": 0.005, "Decay": 0.15, "Sustain": 0.6, "Release": 0.25}},
        {"name": "amp", "module": "QZ MM", "pins": {"Val": LEVEL, "Mod On": 1.0}},
    ],
    "connections": [
        ["note.Pitch", "osc.Volt in"],
        ["note.Active", "osc.Voice"], ["note.Active", "flt.Voice"], ["note.Active", "dist.Voice"],
        ["ld.Test1", "osc.Test1"], ["ld.Test2", "osc.Test2"], ["ld.Test3", "osc.Test3"],
        ["osc.Mix out", "flt.In"],
        ["flt.Out", "dist.In"],
        ["dist.Out", "amp.In"],
        ["note.Gate", "env.Gate"],
        ["env.Out", "amp.Mod"],
    ],
    "sums": {"Out": "amp.Output"},
}
connections = [["router.MIDI Out", "voice.MIDI In"]]
outputs = ["voice.Out"]


def every(owner, pin):
    """The pin of every voice's instance `owner`: one control drives them all."""
    return [f"voice.{owner}.{pin}"]


patch = {
    "comment": "Vorlane Synth: MIDI through the note router into 8 voices (oscillator, filter, distortion, "
               "amplifier with an envelope); made by make_synth_patch.py",
    "sample_rate": 48000,
    "block_size": 256,
    "duration": 1.0,
    "data_root": "waves",
    "modules": modules,
    "voice": voice,
    "connections": connections,
    "outputs": {"wav": [{"file": "vorlane-synth.wav", "pins": outputs}]},
    "lv2": {
        "midi_in": "router.MIDI In",
        "left": outputs,
        "right": outputs,
        "controls": [
            {"symbol": "cutoff", "name": "Cutoff", "pins": every("flt", "Cutoff"), "unit": "V",
             "minimum": 0.0, "maximum": 10.5, "default": CUTOFF_VOLTS},
            {"symbol": "resonance", "name": "Resonance", "pins": every("flt", "Res"), "unit": "coef",
             "minimum": 0.0, "maximum": 1.0, "default": RESONANCE},
            {"symbol": "filter_mode", "name": "Filter Mode", "pins": every("flt", "Mode"), "default": FILTER_MODE},
            {"symbol": "drive", "name": "Drive", "pins": every("dist", "Distortion"), "unit": "coef",
             "minimum": 0.0, "maximum": 1.0, "default": DRIVE},
            {"symbol": "level", "name": "Level", "pins": every("amp", "Val"), "unit": "coef",
             "minimum": 0.0, "maximum": 1.0, "default": LEVEL},
            {"symbol": "wave", "name": "Wave", "pins": every("osc", "Mix wav"), "unit": "V",
             "minimum": -5.0, "maximum": 5.0, "default": WAVE_VOLTS},
        ],
    },
}
with open(os.path.join(HERE, "vorlane-synth.json"), "w") as f:
    json.dump(patch, f, indent=1)
    f.write("\n")
