#!/usr/bin/env python3
"""Writes data.qzw: the settings block the wavetable designer exports with every pin at its
default value (256 little-endian 32-bit floats, 1024 bytes).

Usage: make_data_qzw.py [output] [quality]   (defaults: data.qzw beside this script, 2 = MED)
"""
import os
import struct
import sys

# quality -> (OSC table length, LFO table length, table count)
QUALITIES = {1: (512, 2048, 30), 2: (2048, 4096, 60), 3: (4096, 8192, 120)}


def default_block(quality=2):
    mode = 0  # "Mode" OSC
    osc_length, lfo_length, tables = QUALITIES[quality]
    b = [0.0] * 256
    b[0] = mode
    b[1] = tables
    b[2] = osc_length if mode == 0 else lfo_length
    b[3] = quality      # "Wave Quality"
    b[4] = 0            # "TYPE" sine
    b[5] = 255          # wave number: "Wave Nbr off" is -1, so "Wave Nbr"
    b[6] = 1.0          # "Gibbs"
    b[7] = 1.0          # "Level"
    b[8] = 1.0          # "M"
    b[9] = 1.0          # "K"
    b[10] = 1           # "Max/n" 13.75 Hz
    b[11] = 23200.0     # "Limit freq"
    b[12] = 1           # "Gibbs mode" Norm
    b[13] = 4000.0      # "Int F1"
    b[14] = 12000.0     # "Int F2"
    b[15] = 0.0         # "Int F1 Level"
    b[16] = 0.0         # "Int F2 Level"
    b[17] = 1           # "Loop Grp = 1>2>3>4"
    b[18] = 0           # "Loop Grp" on
    b[19] = 0           # "No loop GRP" off
    b[20] = 0           # "Loop Phase" off
    for i in range(21, 61):
        b[i] = 1.0      # "Grp1 H1" .. "Grp4 H10"
    for i in range(61, 101):
        b[i] = 0.0      # "Grp1 P1" .. "Grp4 P10"
    b[101] = 0          # "WF1" Freq
    b[102] = 0          # "WF2" Freq
    b[103] = 0          # "TYPE 2" sine
    b[104] = 255        # "Wave Nbr 2"
    b[105] = 4.0        # "Lo Mix WF"
    b[106] = 6.0        # "Hi Mix WF"
    b[107] = 1.0        # "Mix WF"
    b[108] = 0          # "Mix WF On" Off
    b[109] = 0.0        # "Global Phase"
    b[110] = 1          # "Mix WF Inv" Nor
    b[111] = 0.0        # "Mix WF Offset"
    b[112] = 0          # "Read WF" Setting
    b[113] = 0.0        # "All WF Offset"
    b[114] = 1.0        # "Multiply"
    b[115] = 0.0        # "Mix WF Start"
    b[116] = 0          # "TYPE 3" sine
    b[117] = 255        # "Wave Nbr 3"
    b[118] = 0          # "Z-Crossing" rising
    b[119] = 0          # "COR Offset" no
    b[120] = 0          # "Filter type 1" Ser N1
    b[121] = 0          # "Filter type 2" Ser N1
    b[254] = 2.0
    b[255] = 127.0
    return b


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "data.qzw")
    quality = int(sys.argv[2]) if len(sys.argv) > 2 else 2
    with open(out, "wb") as f:
        f.write(struct.pack("<256f", *default_block(quality)))


if __name__ == "__main__":
    main()
