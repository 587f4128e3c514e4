#!/usr/bin/env python3
"""Writes song.mid and voices.json beside this script.

song.mid is a Standard MIDI File of type 1, written byte by byte: a tempo track (120 beats a
minute, slowing to 90 for the last two chords) and one track of four-note chords on MIDI
channel 1, a half note each, with a melody note on top that moves every beat.

voices.json plays it: the built-in midi-file feeds "QZ-MOD VORLANE" (four voices, the oldest
note released when all are busy), which feeds a voice section of four voices written once: the
voice's note Pitch drives a "QZ Oscillator 2 nosync" fed by one shared loader, through
"QZ-LPF over Vorlane" (LP12) into "QZ MM" as the amplifier, its "Val" the built-in envelope on
the note's Gate, and a "QZ-4-ALLMOD" scaling the voice by 0.28. The section sums the voices
into out/midi-voices.wav, a
"TALVERNA SCOPE INFO" watches the sum and its panel is drawn into out/midi-scope.png; the
router's output is logged into out/midi-router.txt. Run this script again after changing it.
"""
import json
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
TICKS = 480  # a quarter note
VOICES = 4

# (chord notes, top notes one a beat); each chord lasts a half note.
CHORDS = [
    ((48, 55, 64), (67, 72)),  # C
    ((45, 52, 60), (69, 72)),  # A minor
    ((41, 53, 57), (69, 65)),  # F
    ((43, 50, 59), (67, 74)),  # G
    ((48, 55, 64), (72, 71)),  # C, slower from here
    ((43, 53, 59), (74, 67)),  # G7
    ((48, 55, 64), (72, 72)),  # C, held
]
SLOWER_FROM = 4  # chord index where the tempo drops
SAMPLE_RATE = 48000


def variable_length(value):
    groups = [value & 0x7F]
    value >>= 7
    while value:
        groups.insert(0, (value & 0x7F) | 0x80)
        value >>= 7
    return bytes(groups)


def track(events):
    """events: (absolute tick, bytes), written in tick order (stable) with End Of Track."""
    data = bytearray()
    now = 0
    for tick, message in sorted(events, key=lambda e: e[0]):
        data += variable_length(tick - now) + bytes(message)
        now = tick
    data += b"\x00\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(data)) + bytes(data)


def tempo(microseconds):
    return bytes([0xFF, 0x51, 3]) + microseconds.to_bytes(3, "big")


def song():
    half = 2 * TICKS
    tempos = [(0, tempo(500000)), (SLOWER_FROM * half, tempo(666667))]
    notes = []
    for i, (chord, tops) in enumerate(CHORDS):
        start = i * half
        length = half * (2 if i == len(CHORDS) - 1 else 1)
        for note in chord:
            notes.append((start, (0x90, note, 80)))
            notes.append((start + length - 20, (0x80, note, 64)))
        for beat, note in enumerate(tops):
            at = start + beat * TICKS
            notes.append((at, (0x90, note, 100)))
            end = at + (length - TICKS if beat == len(tops) - 1 else TICKS) - 20
            notes.append((end, (0x80, note, 64)))
    # Note-offs before note-ons at one tick, so that a voice is free before it is taken again.
    notes.sort(key=lambda e: (e[0], e[1][0] != 0x80))
    header = b"MThd" + struct.pack(">IHHH", 6, 1, 2, TICKS)
    seconds = SLOWER_FROM * 1.0 + (len(CHORDS) - SLOWER_FROM + 1) * 2 * 0.666667
    return header + track(tempos) + track(notes), seconds


def patch(duration):
    modules = [
        {"name": "song", "module": "midi-file", "pins": {"File": "song.mid"}},
        {"name": "router", "module": "QZ-MOD VORLANE", "pins": {"Voices": VOICES, "Steal": 1}},
        {"name": "paths", "module": "QZ Folder Recall",
         "pins": {"File Name": "QZDATAS\\Qz-Vorlane-Datas\\data.qzw", "Default File": 0}},
        {"name": "ld", "module": "INIT QZ Oscillator 2 ns",
         "pins": {"Wave Quality": 2, "Waveform 1": 3, "Wave Number 1": 42, "Waveform 2": 3, "Wave Number 2": 42,
                  "Sub": 3, "Sub Number": 42}},
        {"name": "scope", "module": "TALVERNA SCOPE INFO", "pins": {"Time": 1.0, "Active": 1, "Show Info": 1}},
    ]
    voice = {
        "count": VOICES,
        "modules": [
            {"name": "osc", "module": "QZ Oscillator 2 nosync",
             "pins": {"Wave Quality": 2, "Interpolation lookup": 1, "Mix wav": 0.0, "Mix Sub": 0.3,
                      "Sub Pitch": -0.1, "Wide mod": 0.25}},
            {"name": "flt", "module": "QZ-LPF over Vorlane", "pins": {"Mode": 12, "Cutoff": 0.68, "Res": 0.3}},
            {"name": "env", "module": "envelope",
             "pins": {"Attack": 0.005, "Decay": 0.25, "Sustain": 0.6, "Release": 0.25}},
            {"name": "amp", "module": "QZ MM", "pins": {"Mod On": 0}},
            {"name": "gain", "module": "QZ-4-ALLMOD", "pins": {"1": 0.28}},
        ],
        "connections": [
            ["note.Pitch", "osc.Volt in"],
            *[[f"ld.Test{t}", f"osc.Test{t}"] for t in (1, 2, 3)],
            ["osc.Mix out", "flt.In"],
            ["flt.Out", "amp.In"],
            ["note.Gate", "env.Gate"],
            ["env.Out", "amp.Val"],
            ["amp.Output", "gain.In 1"],
        ],
        "sums": {"Out": "gain.Out"},
    }
    connections = [["song.Out", "router.MIDI In"], ["paths.Full Path", "ld.Datas Path"],
                   ["router.MIDI Out", "voice.MIDI In"], ["voice.Out", "scope.Signal"]]
    return {
        "comment": "song.mid through the note router into a section of four voices (oscillator, filter, "
                   "amplifier on an envelope), summed; the scope's panel of the sum; written by make_song.py",
        "sample_rate": SAMPLE_RATE,
        "duration": round(duration + 0.4, 2),
        "data_root": "../../out",
        "modules": modules,
        "voice": voice,
        "connections": connections,
        "outputs": {
            "wav": [{"file": "../../out/midi-voices.wav", "pins": ["voice.Out"]}],
            "png": [{"file": "../../out/midi-scope.png", "instance": "scope", "time": 1.2, "width": 100,
                     "height": 100}],
            "log": [{"file": "../../out/midi-router.txt", "pins": ["router.MIDI Out"]}],
        },
    }


data, seconds = song()
with open(os.path.join(HERE, "song.mid"), "wb") as out:
    out.write(data)
with open(os.path.join(HERE, "voices.json"), "w") as out:
    json.dump(patch(seconds), out, indent=1)
    out.write("\n")
