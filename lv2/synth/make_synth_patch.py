#!/usr/bin/env python3
"""Writes vorlane-synth.json beside this script: the patch the LV2 instrument "Vorlane Synth"
runs. MIDI enters the note router ("QZ-MOD VORLANE", 8 voices, lowest free voice) and goes on
to a voice section of 8 voices, written once: the voice's note, a no-sync oscillator playing the
wave set that one loader puts into the shared wave blocks (wave 1 the sound's wave, by default
the designer's default full harmonic series; wave 2 the main job's square design; the Wave
control balances them), the filter, the distortion and "QZ MM" as the amplifier with an
envelope on the voice's gate. The section sums the voices into "voice.Out", which the master
volume scales into both outputs; a voice whose release has ended sleeps until its next note,
which restarts the oscillator's phase and clears the filter's and the distortion's state (their
"Voice" pins follow the note's "Active").

The performance controls come from "midi-controls", which the plug-in's MIDI reaches beside the
router (the router passes only notes): the pitch is the note plus the bend plus a vibrato (a
5.5 Hz sine in each voice, scaled by the mod wheel); the cutoff is the Cutoff control (at A4) plus key
tracking, velocity and the mod wheel, each by its own amount; velocity scales the envelope by
"Velocity to Level"; the sustain pedal holds the envelopes ("Hold").

The "lv2" object names the MIDI inputs, the outputs, the control ports, the sounds (the wave
each puts into the loader's first slot) and the presets; each control's default is the value
the patch gives its pins (the bundle's build checks it). The bundle holds the patch at its root
and the wave set in waves/ (generated at build time). Run this script again after changing it.
"""
import json
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
VOICES = 8


def single(value):
    """The float an LV2 port holds for `value`."""
    return struct.unpack("f", struct.pack("f", value))[0]


def volts_of_hertz(hertz):
    """As the plug-in turns a frequency into volts, in double precision: 5 + log2(f / 440)."""
    return 5.0 + math.log2(single(hertz) / 440.0)


CUTOFF_HZ = 1244.5079  # 6.5 V (to the float): the cutoff a patch gives as "6.5 V"
RESONANCE = 0.25
FILTER_MODE = 12  # LP12
DRIVE = 0.5
LEVEL_DB = 0.0
WAVE_VOLTS = -5.0  # wave 1 alone
VOICE_GAIN = 0.21  # each voice's level at 0 dB
# Values that control ports drive are the ports' floats, so that the defaults match exactly.
ATTACK, DECAY, SUSTAIN, RELEASE = single(0.005), single(0.15), single(0.6), single(0.25)
VELOCITY_TO_LEVEL = 0.5
BEND_RANGE = 2.0
WHEEL_VIBRATO = 0.5  # of a semitone at full wheel
VIBRATO_HZ = 5.5
SEMITONE = 1.0 / 120.0  # a semitone as a sample value (0.1 per volt, 1 V per octave)

modules = [
    {"name": "router", "module": "QZ-MOD VORLANE",
     "pins": {"Mode": 0, "Voices": VOICES, "Rotate": 0, "Steal": 1, "Enable": 1, "Channel": -1}},
    {"name": "ld", "module": "INIT QZ Oscillator 2 ns",
     "pins": {"Datas Path": "waves/data.qzw", "Wave Quality": "MED", "Waveform 1": "sine", "Wave Number 1": 255,
              "Waveform 2": "sqr", "Wave Number 2": 42, "Sub": "sine", "Sub Number": 255}},
    {"name": "ctl", "module": "midi-controls", "pins": {"Channel": -1, "Bend Range": BEND_RANGE}},
    {"name": "vibrato", "module": "QZ MM", "pins": {"Val": WHEEL_VIBRATO, "Mod On": 0.0}},
    {"name": "master", "module": "QZ MM", "pins": {"Val": 1.0, "Mod On": 0.0}},
]
voice = {
    "name": "voice",
    "count": VOICES,
    "modules": [
        # The vibrato's sine, one in each voice: it streams, so a shared one would keep the
        # instrument busy while every voice sleeps.
        {"name": "lfo", "module": "signal", "pins": {"Shape": "sine", "Frequency": VIBRATO_HZ, "Level": SEMITONE}},
        # The pitch: note + bend + vibrato; the vibrato always streams, so the sum does.
        {"name": "pitch", "module": "QZ-4-ALLMOD", "pins": {"1": 1.0, "2": 1.0, "On": 1}},
        # The cutoff: Cutoff + key tracking x (pitch - A4) + velocity x amount + wheel x amount.
        {"name": "cut", "module": "QZ-5-ALLMOD",
         "pins": {"In 1": volts_of_hertz(CUTOFF_HZ) * 0.1, "1": 1.0, "2": 0.0, "3": 0.0, "4": 0.0,
                  "In 5": -0.5, "5": 0.0, "On": 1}},
        {"name": "osc", "module": "QZ Oscillator 2 nosync",
         "pins": {"Wave Quality": "MED", "Wide mod": "2.5 V", "Mix wav": f"{WAVE_VOLTS} V"}},
        {"name": "flt", "module": "QZ-LPF over Vorlane", "pins": {"Mode": FILTER_MODE, "Res": RESONANCE}},
        {"name": "dist", "module": "QZ-DIST5",
         "pins": {"Dist On": 1, "over": 1, "Boost in": 0.5, "Distortion": DRIVE, "Gain": 1.0, "Level": 1.0}},
        {"name": "env", "module": "envelope",
         "pins": {"Attack": ATTACK, "Decay": DECAY, "Sustain": SUSTAIN, "Release": RELEASE}},
        # Velocity on the envelope: ((velocity - 1) x amount + 1) x envelope x the voice's gain.
        {"name": "vel", "module": "QZ-MIX-MOD2",
         "pins": {"Mix Mod": VELOCITY_TO_LEVEL, "vcf1": 0.0, "vcf2": 0.0, "vca": VOICE_GAIN}},
        {"name": "amp", "module": "QZ MM", "pins": {"Val": 1.0, "Mod On": 1.0}},
    ],
    "connections": [
        ["note.Pitch", "pitch.In 1"], ["ctl.Bend", "pitch.In 2"],
        ["lfo.Out", "pitch.In 3"], ["vibrato.Output", "pitch.3"],
        ["pitch.Out", "osc.Volt in"],
        ["pitch.Out", "cut.In 2"], ["note.Velocity", "cut.In 3"], ["ctl.Mod Wheel", "cut.In 4"],
        ["cut.Out", "flt.Cutoff"],
        ["note.Active", "osc.Voice"], ["note.Active", "flt.Voice"], ["note.Active", "dist.Voice"],
        ["ld.Test1", "osc.Test1"], ["ld.Test2", "osc.Test2"], ["ld.Test3", "osc.Test3"],
        ["osc.Mix out", "flt.In"],
        ["flt.Out", "dist.In"],
        ["dist.Out", "amp.In"],
        ["note.Gate", "env.Gate"], ["ctl.Sustain", "env.Hold"],
        ["env.Out", "vel.in"], ["note.Velocity", "vel.Mod"],
        ["vel.Output vca", "amp.Mod"],
    ],
    "sums": {"Out": "amp.Output"},
}
connections = [["router.MIDI Out", "voice.MIDI In"], ["ctl.Mod Wheel", "vibrato.In"], ["voice.Out", "master.In"]]
outputs = ["master.Output"]


def every(owner, pin):
    """The pin of every voice's instance `owner`: one control drives them all."""
    return [f"voice.{owner}.{pin}"]


def control(symbol, name, pins, unit, minimum, maximum, default):
    return {"symbol": symbol, "name": name, "pins": pins, "unit": unit, "minimum": minimum, "maximum": maximum,
            "default": default}


controls = [
    control("cutoff", "Cutoff", every("cut", "In 1"), "Hz", 13.75, 19912.127, CUTOFF_HZ),
    control("resonance", "Resonance", every("flt", "Res"), "coef", 0.0, 1.0, RESONANCE),
    {"symbol": "filter_mode", "name": "Filter Mode", "pins": every("flt", "Mode"), "default": FILTER_MODE},
    control("drive", "Drive", every("dist", "Distortion"), "coef", 0.0, 1.0, DRIVE),
    control("level", "Level", every("amp", "Val"), "dB", -80.0, 6.0, LEVEL_DB),
    control("wave", "Wave", every("osc", "Mix wav"), "V", -5.0, 5.0, WAVE_VOLTS),
    control("attack", "Attack", every("env", "Attack"), "s", 0.001, 10.0, ATTACK),
    control("decay", "Decay", every("env", "Decay"), "s", 0.001, 10.0, DECAY),
    control("sustain", "Sustain", every("env", "Sustain"), "coef", 0.0, 1.0, SUSTAIN),
    control("release", "Release", every("env", "Release"), "s", 0.001, 10.0, RELEASE),
    control("velocity_level", "Velocity to Level", every("vel", "Mix Mod"), "coef", 0.0, 1.0, VELOCITY_TO_LEVEL),
    control("velocity_cutoff", "Velocity to Cutoff", every("cut", "3"), "oct", 0.0, 5.0, 0.0),
    control("key_tracking", "Key Tracking", every("cut", "2") + every("cut", "5"), "coef", 0.0, 1.0, 0.0),
    control("bend_range", "Bend Range", ["ctl.Bend Range"], "semitone", 0.0, 24.0, BEND_RANGE),
    control("wheel_vibrato", "Mod Wheel to Vibrato", ["vibrato.Val"], "coef", 0.0, 1.0, WHEEL_VIBRATO),
    control("wheel_cutoff", "Mod Wheel to Cutoff", every("cut", "4"), "oct", 0.0, 5.0, 0.0),
    control("master", "Master Volume", ["master.Val"], "dB", -80.0, 6.0, 0.0),
]

# The sounds the "Sound" port chooses: the wave each puts into the loader's first slot. Sound 0 is
# the patch's own; the others are the designs in lv2/presets/designs/, which the build computes.
sounds = [{"name": "Default", "waveform": "sine", "number": 255}]
for name, waveform, number in [("Bass", "saw", 20), ("Lead", "sqr", 21), ("Pad", "saw", 22), ("Pluck", "tri", 23),
                               ("Organ", "free", 24), ("Bell", "free", 25), ("Strings", "saw", 26),
                               ("Brass", "saw", 27), ("Flute", "free", 28), ("Clav", "free", 29),
                               ("Choir", "free", 30), ("Sub Bass", "free", 31)]:
    sounds.append({"name": name, "waveform": waveform, "number": number})


def preset(label, sound, **values):
    return {"label": label, "sound": sound, "values": values}


# Every preset sets every control; what it leaves out keeps the control's default. Each preset's
# level puts its A3 at velocity 100 near -18 dBFS and keeps a chord of eight notes at velocity 127
# below 0 dBFS.
presets = [
    preset("Bass", "Bass", cutoff=600.0, resonance=0.3, drive=0.4, attack=0.002, decay=0.25, sustain=0.5,
           release=0.08, velocity_cutoff=1.0, key_tracking=0.5, level=1.0),
    preset("Lead", "Lead", cutoff=2500.0, resonance=0.35, drive=0.6, attack=0.005, decay=0.2, sustain=0.8,
           release=0.15, wheel_vibrato=1.0, key_tracking=0.5, level=1.0),
    preset("Pad", "Pad", cutoff=1500.0, resonance=0.15, drive=0.2, attack=0.6, decay=1.0, sustain=0.8,
           release=1.5, velocity_level=0.3, wheel_cutoff=2.0, level=3.0),
    preset("Pluck", "Pluck", cutoff=3000.0, resonance=0.2, drive=0.3, attack=0.001, decay=0.35, sustain=0.0,
           release=0.3, velocity_cutoff=2.0, key_tracking=1.0, level=1.5),
    preset("Organ", "Organ", cutoff=6000.0, resonance=0.0, drive=0.2, attack=0.003, decay=0.05, sustain=1.0,
           release=0.05, velocity_level=0.0, wheel_vibrato=0.6, level=-2.5),
    preset("Bell", "Bell", cutoff=8000.0, resonance=0.1, drive=0.1, attack=0.001, decay=1.5, sustain=0.0,
           release=1.5, key_tracking=1.0, level=-1.0),
    preset("Strings", "Strings", cutoff=3500.0, resonance=0.1, drive=0.2, attack=0.25, decay=0.5, sustain=0.85,
           release=0.6, velocity_level=0.4, wheel_vibrato=0.8, level=-1.5),
    preset("Brass", "Brass", cutoff=1200.0, resonance=0.25, drive=0.5, attack=0.04, decay=0.3, sustain=0.7,
           release=0.2, velocity_cutoff=1.5, wheel_cutoff=1.5, level=-1.5),
    preset("Flute", "Flute", cutoff=5000.0, resonance=0.05, drive=0.1, attack=0.06, decay=0.2, sustain=0.9,
           release=0.2, wheel_vibrato=1.0, level=2.5),
    preset("Clav", "Clav", cutoff=4000.0, resonance=0.3, drive=0.5, attack=0.001, decay=0.25, sustain=0.2,
           release=0.05, velocity_level=0.8, velocity_cutoff=1.5, key_tracking=0.5, level=-3.0),
    preset("Choir", "Choir", cutoff=2500.0, resonance=0.1, drive=0.1, attack=0.4, decay=0.8, sustain=0.9,
           release=1.0, velocity_level=0.3, wheel_vibrato=0.5, level=-2.5),
    preset("Sub Bass", "Sub Bass", cutoff=400.0, resonance=0.1, drive=0.2, attack=0.003, decay=0.3, sustain=0.9,
           release=0.1, velocity_level=0.3, level=3.0),
]

patch = {
    "comment": "Vorlane Synth: MIDI through the note router into 8 voices (oscillator, filter, distortion, "
               "amplifier with an envelope) and into the performance controls; made by make_synth_patch.py",
    "sample_rate": 48000,
    "block_size": 256,
    "duration": 1.0,
    "data_root": "waves",
    "modules": modules,
    "voice": voice,
    "connections": connections,
    "outputs": {"wav": [{"file": "vorlane-synth.wav", "pins": outputs}]},
    "lv2": {
        "midi_in": ["router.MIDI In", "ctl.MIDI In"],
        "left": outputs,
        "right": outputs,
        "controls": controls,
        "sound": {"loader": "ld", "sounds": sounds},
        "presets": presets,
    },
}
with open(os.path.join(HERE, "vorlane-synth.json"), "w") as f:
    json.dump(patch, f, indent=1)
    f.write("\n")
