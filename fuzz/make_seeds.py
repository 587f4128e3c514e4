#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into fuzz/corpus/TARGET/ (run from anywhere).

Each seed is a small, valid input that reaches a target's main paths; the fuzzer mutates from
there. The input layouts are described at the top of each fuzz/fuzz_TARGET.cpp.
"""
import json
import math
import pathlib
import shutil
import struct

ROOT = pathlib.Path(__file__).resolve().parent.parent
CORPUS = ROOT / "fuzz" / "corpus"


def write(target, name, data):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data if isinstance(data, bytes) else data.encode())


def floats(values):
    return struct.pack("<%df" % len(values), *values)


def piece(data, width=2):
    return struct.pack("<H" if width == 2 else "<I", len(data)) + data


# --- patch_file: the bundled examples that are small, and a few patches of every pin kind.
def patch_seeds():
    for example in ["designer/export.json", "designer/preview.json", "osc-display/osc-display.json",
                    "scope/scope.json", "two-notes/two-notes.json", "first-sound/melody.json", "midi/voices.json"]:
        write("patch_file", example.replace("/", "-"), (ROOT / "examples" / example).read_text())
    patches = {
        "signal-wav.json": {
            "sample_rate": 48000, "block_size": 256, "duration": 0.5,
            "modules": [{"name": "src", "module": "signal", "pins": {"Shape": "sine", "Level": 0.5}}],
            "outputs": {"wav": [{"file": "out.wav", "pins": ["src.Out"]}]}},
        "wav-in.json": {
            "duration": 1.0, "data_root": "data",
            "modules": [{"name": "in", "module": "wav-in", "pins": {"File": "in.wav", "Channel": 1}},
                        {"name": "flt", "module": "QZ-LPF over Vorlane", "pins": {"Mode": "Mg*", "Cutoff": "5 V"}}],
            "connections": [["in.Out", "flt.In"]],
            "events": [{"time": 0.25, "pin": "flt.Cutoff", "value": 0.3}]},
        "router-midi.json": {
            "duration": 0.1,
            "modules": [{"name": "r", "module": "QZ-MOD VORLANE", "pins": {"Voices": 2, "Steal": 1}}],
            "events": [{"time": 0.01, "pin": "r.MIDI In", "value": [144, 60, 100]},
                       {"time": 0.02, "pin": "r.MIDI In", "value": [128, 60, 0]},
                       {"time": 0.03, "pin": "r.Voices", "value": 3}]},
        # A voice section fed by events, with the section's own Channel pin, a voice's pin set on
        # one copy, a wire from a shared instance and two sums.
        "voice-events.json": {
            "duration": 0.1,
            "modules": [{"name": "ld", "module": "INIT QZ Oscillator 2", "pins": {"Wave Quality": 2}}],
            "voice": {"name": "v", "count": 3, "pins": {"Channel": 2},
                      "modules": [{"name": "osc", "module": "QZ Oscillator 2 nosync", "pins": {"Wide mod": 0.25}},
                                  {"name": "env", "module": "envelope", "pins": {"Attack": 0.01}}],
                      "connections": [["note.Pitch", "osc.Volt in"], ["ld.Test1", "osc.Test1"],
                                      ["note.Gate", "env.Gate"]],
                      "sums": {"Out": "osc.Mix out", "Env": "env.Out"}},
            "events": [{"time": 0.01, "pin": "v.MIDI In", "value": [146, 60, 100]},
                       {"time": 0.02, "pin": "v.osc[2].Wide mod", "value": 0.5},
                       {"time": 0.05, "pin": "v.MIDI In", "value": [130, 60, 0]}],
            "outputs": {"wav": [{"file": "v.wav", "pins": ["v.Out", "v.Env"]}]}},
        "loader-enum.json": {
            "duration": 0.2,
            "modules": [{"name": "ld", "module": "INIT QZ Oscillator 2", "pins": {"Wave Quality": "HI", "Waveform 1": 2,
                                                                                 "Datas Path": "d/data.qzw"}},
                        {"name": "osc", "module": "QZ Oscillator 2", "pins": {"Wave Quality": 3}},
                        {"name": "scope", "module": "TALVERNA SCOPE INFO"}],
            "connections": [["ld.Test1", "osc.Test1"], ["osc.Mix out", "scope.Signal"]],
            "outputs": {"png": [{"file": "s.png", "instance": "scope", "time": 0.1, "width": 384, "height": 66}]}},
    }
    for name, patch in patches.items():
        write("patch_file", name, json.dumps(patch, indent=1))


# --- generator_run: flags, settings file, data file, mix waveform 2, mix waveform 1.
SETTINGS = "@data.qzw\n@out.qzw\n@mix2.qzw\n@mix1.qzw\nDO NOT ERASE:data.qzw\nFile infos:\nTonecaster SE GUI\nVersion 2.1\n"


def generator_input(block, flags=0, settings=SETTINGS, mix2=b"", mix1=b"", mix2_length=0, mix1_length=0):
    data = block if isinstance(block, bytes) else floats(block)
    return (bytes([flags]) + piece(settings.encode()) + piece(data) + struct.pack("<I", mix2_length) + piece(mix2)
            + struct.pack("<I", mix1_length) + piece(mix1))


def generator_seeds():
    default = list(struct.unpack("<256f", (ROOT / "examples" / "default" / "data.qzw").read_bytes()))

    def changed(**values):
        block = list(default)
        for index, value in values.items():
            block[int(index[1:])] = value
        return block

    small = changed(i1=2, i2=32, i3=0)  # quality outside 1-3: 2 tables of 32 samples
    write("generator_run", "osc-default", generator_input(default))
    write("generator_run", "osc-small", generator_input(small))
    write("generator_run", "lfo", generator_input(changed(i0=1, i1=1, i2=16, i3=0)))
    write("generator_run", "loop-off-filters", generator_input(
        changed(i1=3, i2=16, i3=0, i17=2, i18=1, i15=1.0, i16=0.5, i101=1, i13=3, i120=4, i121=6)))
    mix_file = floats([0.0, 2, 32, 0] + [0.0] * 252 + [0.0] * 4104 + [math.sin(2 * math.pi * i / 32) for i in range(64)])
    write("generator_run", "mix-lo-hi", generator_input(
        changed(i1=2, i2=32, i3=0, i105=0, i106=10, i107=1.0, i108=1, i115=0.0, i109=0.5), mix2=mix_file,
        mix1=mix_file))
    write("generator_run", "mix-fixed-read-wf", generator_input(
        changed(i1=2, i2=32, i3=0, i107=0.5, i115=0.5, i112=1, i110=-1, i111=2), mix2=mix_file, mix1=mix_file,
        mix1_length=20000))
    write("generator_run", "short-data", generator_input(floats(small[:20])))
    write("generator_run", "no-data-file", generator_input(small, flags=1))
    write("generator_run", "data-is-folder", generator_input(small, flags=2))
    write("generator_run", "crlf-settings", generator_input(small, settings=SETTINGS.replace("\n", "\r\n")))
    write("generator_run", "two-lines", generator_input(small, settings="@data.qzw\n@out.qzw"))
    write("generator_run", "odd-mode", generator_input(changed(i0=3, i1=2, i2=32, i3=0)))


# --- wave_file: quality byte, mode byte, "Volt Disp" byte, file length, file bytes.
LENGTHS = {1: (512, 30, 2048), 2: (2048, 60, 4096), 3: (4096, 120, 8192)}


def wave_input(quality_byte, mode, volt_byte, data, length=0):
    return bytes([quality_byte, mode, volt_byte]) + struct.pack("<I", length) + data


def wave_seeds():
    for quality in (1, 2, 3):
        osc_length, count, lfo_length = LENGTHS[quality]
        header = [0.0, count, osc_length, quality] + [0.0] * 252
        sine = [math.sin(2 * math.pi * i / osc_length) for i in range(osc_length)]
        body = floats(header + [0.0] * 4104 + sine) if quality == 1 else floats(header)
        full = 4 * (4368 + osc_length * count)
        write("wave_file", "osc-q%d" % quality, wave_input(quality - 1, 0, 112, body, full))
        write("wave_file", "osc-q%d-short" % quality, wave_input(quality - 1, 0, 112, body, full - 4 * 9))
        lfo_header = [1.0, 1, lfo_length, quality] + [0.0] * 252
        lfo = [math.sin(2 * math.pi * i / lfo_length) for i in range(lfo_length)] if quality == 1 else []
        write("wave_file", "lfo-q%d" % quality,
              wave_input(quality - 1, 1, 0, floats(lfo_header + lfo), 4 * (264 + lfo_length)))
    write("wave_file", "odd-length", wave_input(0, 0, 200, floats([0.0, 30, 1000, 1] + [0.0] * 252), 4 * (4368 + 1000)))
    write("wave_file", "other-quality", wave_input(1, 0, 40, floats([0.0, 30, 512, 1] + [0.0] * 252), 200000))
    write("wave_file", "tiny", wave_input(0, 6, 0, b"\x00\x00\x80\x3f"))


# --- note_router: eight settings, then steps.
def router_input(settings, steps):
    out = bytes(s & 0xFF for s in settings)
    for step in steps:
        if step[0] == "set":
            out += bytes([0x80 | step[1], step[2] & 0xFF])
        else:
            message = bytes(step[1])
            out += bytes([len(message) - 1]) + message
    return out


def router_seeds():
    default = [0, 8, 0, 0, 0, 0, 1, -1]
    notes = [("midi", [0x90, n, 100]) for n in (60, 62, 64, 65)] + [("midi", [0x80, n, 64]) for n in (62, 60)]
    write("note_router", "notes", router_input(default, notes))
    write("note_router", "steal-oldest", router_input([0, 2, 0, 1, 0, 0, 1, -1], notes))
    write("note_router", "steal-newest-rotate", router_input([0, 3, 1, 2, 0, 0, 1, -1], notes + notes))
    write("note_router", "copy-mode", router_input([1, 5, 0, 0, 0, 0, 1, 2], [("midi", [0x92, 60, 90]),
                                                                           ("midi", [0x82, 60, 0])]))
    write("note_router", "all-notes-off", router_input(default, notes[:4] + [("midi", [0xB0, 123, 0]),
                                                                           ("set", 3, 123), ("set", 5, 1),
                                                                           ("midi", [0xB1, 123, 0])]))
    write("note_router", "settings-and-sysex", router_input(default, [("midi", [0xF0, 1, 2, 3, 0xF7]),
                                                                      ("set", 1, 12), ("midi", [0x90, 70, 1]),
                                                                      ("set", 6, 0), ("midi", [0x90])]))


def variable_length(value):
    groups = [value & 0x7F]
    value >>= 7
    while value:
        groups.insert(0, (value & 0x7F) | 0x80)
        value >>= 7
    return bytes(groups)


def smf(kind, ticks, tracks, extra_chunk=b""):
    out = b"MThd" + struct.pack(">IHHH", 6, kind, len(tracks), ticks) + extra_chunk
    for events in tracks:
        body = b"".join(variable_length(delta) + bytes(event) for delta, event in events)
        body += b"\x00\xff\x2f\x00"  # End Of Track
        out += b"MTrk" + struct.pack(">I", len(body)) + body
    return out


def midi_file_seeds():
    # Times are short: the target plays 0.256 s.
    tempo = lambda micros: [0xFF, 0x51, 3, micros >> 16, (micros >> 8) & 0xFF, micros & 0xFF]
    write("midi_file", "type0-running-status", smf(0, 96, [[(0, tempo(250000)), (0, [0x90, 60, 100]), (4, [62, 90]),
                                                            (4, [0x80, 60, 0]), (2, [62, 0]), (1, [0xB0, 123, 0])]]))
    write("midi_file", "type1-tempo-change", smf(1, 48, [[(0, tempo(500000)), (6, tempo(125000))],
                                                         [(0, [0x91, 64, 80]), (8, [0xE1, 0, 64]), (4, [0x81, 64, 0])]]))
    write("midi_file", "sysex-and-unknown-chunk",
          smf(0, 24, [[(0, [0xF0, 3, 1, 2, 0xF7]), (1, [0xFF, 0x58, 4, 4, 2, 24, 8]), (1, [0xC0, 5]), (1, [0x90, 40, 1])]],
              extra_chunk=b"XTRA" + struct.pack(">I", 3) + b"abc"))
    shutil.copy(ROOT / "examples" / "midi" / "song.mid", CORPUS / "midi_file" / "song")


# --- player_state: flags, three MIDI bytes, the macros' value, then the patch the state names.
def player_input(patch, flags=0, midi=(0x90, 60, 100), macro=128):
    return bytes([flags, *midi, macro]) + json.dumps({"duration": 1, **patch}, indent=1).encode()


def player_seeds():
    signal = {"modules": [{"name": "sig", "module": "signal", "pins": {"Level": 0.5}}],
              "lv2": {"left": ["sig.Out"], "right": ["sig.Out"]}}
    macros = {
        "modules": [{"name": "sig", "module": "signal", "pins": {"Shape": "saw"}},
                    {"name": "flt", "module": "QZ-LPF over Vorlane", "pins": {"Mode": 12}}],
        "connections": [["sig.Out", "flt.In"]],
        "lv2": {"left": ["flt.Out"], "right": ["flt.Out", "sig.Out"],
                "macros": [{"macro": 1, "name": "Cutoff", "pins": ["flt.Cutoff"], "unit": "V", "minimum": 2,
                            "maximum": 9},
                           {"macro": 2, "name": "Mode", "pins": ["flt.Mode"], "minimum": 12, "maximum": 19},
                           {"macro": 16, "name": "Res", "pins": ["flt.Res"], "unit": "coef", "minimum": 0.1,
                            "maximum": 0.9, "curve": "exponential"}]}}
    effect = {"modules": [{"name": "fl", "module": "QZ-LPF over Vorlane"},
                          {"name": "fr", "module": "QZ-LPF over Vorlane"}],
              "lv2": {"left": ["fl.Out"], "right": ["fr.Out"], "inputs": {"left": ["fl.In"], "right": ["fr.In"]}}}
    voices = {
        "modules": [{"name": "router", "module": "QZ-MOD VORLANE", "pins": {"Voices": 2}}],
        "voice": {"count": 2, "modules": [{"name": "env", "module": "envelope"},
                                          {"name": "sig", "module": "signal"}],
                  "connections": [["note.Gate", "env.Gate"]], "sums": {"Out": "env.Out", "Tone": "sig.Out"}},
        "connections": [["router.MIDI Out", "voice.MIDI In"]],
        "lv2": {"midi_in": "router.MIDI In", "left": ["voice.Out"], "right": ["voice.Tone"],
                "macros": [{"macro": 3, "name": "Attack", "pins": ["voice.env.Attack"], "unit": "coef",
                            "minimum": 0.001, "maximum": 0.1}]}}
    write("player_state", "signal", player_input(signal))
    write("player_state", "signal-mapped-path", player_input(signal, flags=4))
    write("player_state", "no-value", player_input(signal, flags=1))
    write("player_state", "string-value", player_input(signal, flags=2))
    write("player_state", "path-without-nul", player_input(signal, flags=3))
    write("player_state", "macros", player_input(macros, macro=200))
    write("player_state", "effect-inputs", player_input(effect, flags=8))
    write("player_state", "voices-midi", player_input(voices, midi=(0x90, 64, 90)))
    write("player_state", "no-lv2-object", player_input({"modules": signal["modules"]}))


if __name__ == "__main__":
    for target in ["patch_file", "generator_run", "wave_file", "note_router", "midi_file", "player_state"]:
        shutil.rmtree(CORPUS / target, ignore_errors=True)
    patch_seeds()
    generator_seeds()
    wave_seeds()
    router_seeds()
    midi_file_seeds()
    player_seeds()
