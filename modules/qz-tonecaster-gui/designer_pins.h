#pragma once
// The designer's pins: one row per pin in index order, with the settings-block index each
// pin feeds. getPinProperties, the settings export and its read-back all walk this one table.
#include <array>

#include "common/settings_block.h"
#include "hostbind/v2/se_abi.h"

namespace tonecaster_gui {

inline constexpr int kNoSetting = -1;

struct PinRow {
    const char* name;
    int direction;
    int datatype;
    const char* default_value;
    const char* datatype_extra;
    int flags;
    int settings_index;  // kNoSetting: the pin feeds no settings index directly
};

// Pins the module's code refers to by index.
enum Pin : int {
    kDatasPath = 0,
    kSaveDatas = 1,
    kSeeAndListen = 2,
    kMode = 3,
    kWaveQuality = 4,
    kType = 5,
    kWaveNbr = 6,
    kWaveNbrOff = 102,
    kExePath = 103,
    kGuiComPin = 104,
    kValFromDsp = 105,
    kType2 = 108,
    kWaveNbr2 = 109,
    kVoltDisp = 114,
    kPcOn = 115,
    kType3 = 123,
    kWaveNbr3 = 124,
};

inline constexpr int kPinCount = 129;

namespace s = vorlane::settings;

// "Max/n\xB0": the last character is the degree sign as the single byte 0xB0 (Windows-1252).
inline constexpr std::array<PinRow, kPinCount> kPins{{
    {"Datas Path", DR_IN, DT_TEXT, nullptr, "qzw", 16, kNoSetting},                              // 0
    {"Save Datas", DR_IN, DT_FSAMPLE, "0", nullptr, 0, kNoSetting},                              // 1
    {"See & Listen", DR_IN, DT_ENUM, "0", "off=0,on=1", 0, kNoSetting},                          // 2
    {"Mode", DR_IN, DT_ENUM, "0", "OSC=0,LFO=1", 0, s::kMode},                                   // 3
    {"Wave Quality", DR_IN, DT_ENUM, "2", "LOW=1,MED=2,HI=3", 0, s::kQuality},                   // 4
    {"TYPE", DR_IN, DT_ENUM, "0", "SINE=0,TRI=1,SAW=2,SQR=3,FREE=4", 0, s::kType},               // 5
    {"Wave Nbr", DR_IN, DT_ENUM, "255", "range 20,255", 0, kNoSetting},                          // 6
    {"Gibbs", DR_IN, DT_FLOAT, "1", nullptr, 0, s::kGibbs},                                      // 7
    {"Level", DR_IN, DT_FLOAT, "1", nullptr, 0, s::kLevel},                                      // 8
    {"M", DR_IN, DT_FLOAT, "1", nullptr, 0, s::kM},                                              // 9
    {"K", DR_IN, DT_FLOAT, "1", nullptr, 0, s::kK},                                              // 10
    {"Max/n\xB0", DR_IN, DT_ENUM, "1", "13.75=1,27.5=2,55=4,110=8,220=16,440=32", 0, s::kMaxN},  // 11
    {"Limit freq", DR_IN, DT_FLOAT, "23200", nullptr, 0, s::kLimitFreq},                         // 12
    {"Gibbs mode", DR_IN, DT_ENUM, "1", "Norm=1,Att=-1,", 0, s::kGibbsMode},                     // 13
    {"Int F1", DR_IN, DT_FLOAT, "4000", nullptr, 0, s::kIntF1},                                  // 14
    {"Int F2", DR_IN, DT_FLOAT, "12000", nullptr, 0, s::kIntF2},                                 // 15
    {"Int F1 Level", DR_IN, DT_FLOAT, "0", nullptr, 0, s::kIntF1Level},                          // 16
    {"Int F2 Level", DR_IN, DT_FLOAT, "0", nullptr, 0, s::kIntF2Level},                          // 17
    {"Loop Grp = 1>2>3>4", DR_IN, DT_ENUM, "1", "0=0,1=1,2=2,3=3,4=4", 0, s::kLoopGroups},       // 18
    {"Loop Grp", DR_IN, DT_ENUM, "0", "on=0,off=1", 0, s::kLoopSwitch},                          // 19
    {"No loop GRP", DR_IN, DT_ENUM, "0", "off=0,1=1,2=2,3=3", 0, s::kNoLoopGroups},              // 20
    {"Loop Phase", DR_IN, DT_ENUM, "0", "off=0,on=1", 0, s::kLoopPhase},                         // 21
    {"Grp1 H1", DR_IN, DT_FLOAT, "1", nullptr, 0, s::kGroupAmplitude + 0},                       // 22
    {"Grp1 H2", DR_IN, DT_FLOAT, "1", nullptr, 0, s::kGroupAmplitude + 1},                       // 23
    {"Grp1 H3", DR_IN, DT_FLOAT, "1", nullptr, 0, s::kGroupAmplitude + 2},                       // 24
    {"Grp1 H4", DR_IN, DT_FLOAT, "1", nullptr, 0, s::kGroupAmplitude + 3},                       // 25
    {"Grp1 H5", DR_IN, DT_FLOAT, "1", nullptr, 0, s::kGroupAmplitude + 4},                       // 26
    {"Grp1 H6", DR_IN, DT_FLOAT, "1", nullptr, 0, s::kGroupAmplitude + 5},                       // 27
    {"Grp1 H7", DR_IN, DT_FLOAT, "1", nullptr, 0, s::kGroupAmplitude + 6},                       // 28
    {"Grp1 H8", DR_IN, DT_FLOAT, "1", nullptr, 0, s::kGroupAmplitude + 7},                       // 29
    {"Grp1 H9", DR_IN, DT_FLOAT, "1", nullptr, 0, s::kGroupAmplitude + 8},                       // 30
    {"Grp1 H10", DR_IN, DT_FLOAT, "1", nullptr, 0, s::kGroupAmplitude + 9},                      // 31
    {"Grp2 H1", DR_IN, DT_FLOAT, "1", nullptr, 0, s::kGroupAmplitude + 10},                      // 32
    {"Grp2 H2", DR_IN, DT_FLOAT, "1", nullptr, 0, s::kGroupAmplitude + 11},                      // 33
    {"Grp2 H3", DR_IN, DT_FLOAT, "1", nullptr, 0, s::kGroupAmplitude + 12},                      // 34
    {"Grp2 H4", DR_IN, DT_FLOAT, "1", nullptr, 0, s::kGroupAmplitude + 13},                      // 35
    {"Grp2 H5", DR_IN, DT_FLOAT, "1", nullptr, 0, s::kGroupAmplitude + 14},                      // 36
    {"Grp2 H6", DR_IN, DT_FLOAT, "1", nullptr, 0, s::kGroupAmplitude + 15},                      // 37
    {"Grp2 H7", DR_IN, DT_FLOAT, "1", nullptr, 0, s::kGroupAmplitude + 16},                      // 38
    {"Grp2 H8", DR_IN, DT_FLOAT, "1", nullptr, 0, s::kGroupAmplitude + 17},                      // 39
    {"Grp2 H9", DR_IN, DT_FLOAT, "1", nullptr, 0, s::kGroupAmplitude + 18},                      // 40
    {"Grp2 H10", DR_IN, DT_FLOAT, "1", nullptr, 0, s::kGroupAmplitude + 19},                     // 41
    {"Grp3 H1", DR_IN, DT_FLOAT, "1", nullptr, 0, s::kGroupAmplitude + 20},                      // 42
    {"Grp3 H2", DR_IN, DT_FLOAT, "1", nullptr, 0, s::kGroupAmplitude + 21},                      // 43
    {"Grp3 H3", DR_IN, DT_FLOAT, "1", nullptr, 0, s::kGroupAmplitude + 22},                      // 44
    {"Grp3 H4", DR_IN, DT_FLOAT, "1", nullptr, 0, s::kGroupAmplitude + 23},                      // 45
    {"Grp3 H5", DR_IN, DT_FLOAT, "1", nullptr, 0, s::kGroupAmplitude + 24},                      // 46
    {"Grp3 H6", DR_IN, DT_FLOAT, "1", nullptr, 0, s::kGroupAmplitude + 25},                      // 47
    {"Grp3 H7", DR_IN, DT_FLOAT, "1", nullptr, 0, s::kGroupAmplitude + 26},                      // 48
    {"Grp3 H8", DR_IN, DT_FLOAT, "1", nullptr, 0, s::kGroupAmplitude + 27},                      // 49
    {"Grp3 H9", DR_IN, DT_FLOAT, "1", nullptr, 0, s::kGroupAmplitude + 28},                      // 50
    {"Grp3 H10", DR_IN, DT_FLOAT, "1", nullptr, 0, s::kGroupAmplitude + 29},                     // 51
    {"Grp4 H1", DR_IN, DT_FLOAT, "1", nullptr, 0, s::kGroupAmplitude + 30},                      // 52
    {"Grp4 H2", DR_IN, DT_FLOAT, "1", nullptr, 0, s::kGroupAmplitude + 31},                      // 53
    {"Grp4 H3", DR_IN, DT_FLOAT, "1", nullptr, 0, s::kGroupAmplitude + 32},                      // 54
    {"Grp4 H4", DR_IN, DT_FLOAT, "1", nullptr, 0, s::kGroupAmplitude + 33},                      // 55
    {"Grp4 H5", DR_IN, DT_FLOAT, "1", nullptr, 0, s::kGroupAmplitude + 34},                      // 56
    {"Grp4 H6", DR_IN, DT_FLOAT, "1", nullptr, 0, s::kGroupAmplitude + 35},                      // 57
    {"Grp4 H7", DR_IN, DT_FLOAT, "1", nullptr, 0, s::kGroupAmplitude + 36},                      // 58
    {"Grp4 H8", DR_IN, DT_FLOAT, "1", nullptr, 0, s::kGroupAmplitude + 37},                      // 59
    {"Grp4 H9", DR_IN, DT_FLOAT, "1", nullptr, 0, s::kGroupAmplitude + 38},                      // 60
    {"Grp4 H10", DR_IN, DT_FLOAT, "1", nullptr, 0, s::kGroupAmplitude + 39},                     // 61
    {"Grp1 P1", DR_IN, DT_FLOAT, "0", nullptr, 0, s::kGroupPhase + 0},                           // 62
    {"Grp1 P2", DR_IN, DT_FLOAT, "0", nullptr, 0, s::kGroupPhase + 1},                           // 63
    {"Grp1 P3", DR_IN, DT_FLOAT, "0", nullptr, 0, s::kGroupPhase + 2},                           // 64
    {"Grp1 P4", DR_IN, DT_FLOAT, "0", nullptr, 0, s::kGroupPhase + 3},                           // 65
    {"Grp1 P5", DR_IN, DT_FLOAT, "0", nullptr, 0, s::kGroupPhase + 4},                           // 66
    {"Grp1 P6", DR_IN, DT_FLOAT, "0", nullptr, 0, s::kGroupPhase + 5},                           // 67
    {"Grp1 P7", DR_IN, DT_FLOAT, "0", nullptr, 0, s::kGroupPhase + 6},                           // 68
    {"Grp1 P8", DR_IN, DT_FLOAT, "0", nullptr, 0, s::kGroupPhase + 7},                           // 69
    {"Grp1 P9", DR_IN, DT_FLOAT, "0", nullptr, 0, s::kGroupPhase + 8},                           // 70
    {"Grp1 P10", DR_IN, DT_FLOAT, "0", nullptr, 0, s::kGroupPhase + 9},                          // 71
    {"Grp2 P1", DR_IN, DT_FLOAT, "0", nullptr, 0, s::kGroupPhase + 10},                          // 72
    {"Grp2 P2", DR_IN, DT_FLOAT, "0", nullptr, 0, s::kGroupPhase + 11},                          // 73
    {"Grp2 P3", DR_IN, DT_FLOAT, "0", nullptr, 0, s::kGroupPhase + 12},                          // 74
    {"Grp2 P4", DR_IN, DT_FLOAT, "0", nullptr, 0, s::kGroupPhase + 13},                          // 75
    {"Grp2 P5", DR_IN, DT_FLOAT, "0", nullptr, 0, s::kGroupPhase + 14},                          // 76
    {"Grp2 P6", DR_IN, DT_FLOAT, "0", nullptr, 0, s::kGroupPhase + 15},                          // 77
    {"Grp2 P7", DR_IN, DT_FLOAT, "0", nullptr, 0, s::kGroupPhase + 16},                          // 78
    {"Grp2 P8", DR_IN, DT_FLOAT, "0", nullptr, 0, s::kGroupPhase + 17},                          // 79
    {"Grp2 P9", DR_IN, DT_FLOAT, "0", nullptr, 0, s::kGroupPhase + 18},                          // 80
    {"Grp2 P10", DR_IN, DT_FLOAT, "0", nullptr, 0, s::kGroupPhase + 19},                         // 81
    {"Grp3 P1", DR_IN, DT_FLOAT, "0", nullptr, 0, s::kGroupPhase + 20},                          // 82
    {"Grp3 P2", DR_IN, DT_FLOAT, "0", nullptr, 0, s::kGroupPhase + 21},                          // 83
    {"Grp3 P3", DR_IN, DT_FLOAT, "0", nullptr, 0, s::kGroupPhase + 22},                          // 84
    {"Grp3 P4", DR_IN, DT_FLOAT, "0", nullptr, 0, s::kGroupPhase + 23},                          // 85
    {"Grp3 P5", DR_IN, DT_FLOAT, "0", nullptr, 0, s::kGroupPhase + 24},                          // 86
    {"Grp3 P6", DR_IN, DT_FLOAT, "0", nullptr, 0, s::kGroupPhase + 25},                          // 87
    {"Grp3 P7", DR_IN, DT_FLOAT, "0", nullptr, 0, s::kGroupPhase + 26},                          // 88
    {"Grp3 P8", DR_IN, DT_FLOAT, "0", nullptr, 0, s::kGroupPhase + 27},                          // 89
    {"Grp3 P9", DR_IN, DT_FLOAT, "0", nullptr, 0, s::kGroupPhase + 28},                          // 90
    {"Grp3 P10", DR_IN, DT_FLOAT, "0", nullptr, 0, s::kGroupPhase + 29},                         // 91
    {"Grp4 P1", DR_IN, DT_FLOAT, "0", nullptr, 0, s::kGroupPhase + 30},                          // 92
    {"Grp4 P2", DR_IN, DT_FLOAT, "0", nullptr, 0, s::kGroupPhase + 31},                          // 93
    {"Grp4 P3", DR_IN, DT_FLOAT, "0", nullptr, 0, s::kGroupPhase + 32},                          // 94
    {"Grp4 P4", DR_IN, DT_FLOAT, "0", nullptr, 0, s::kGroupPhase + 33},                          // 95
    {"Grp4 P5", DR_IN, DT_FLOAT, "0", nullptr, 0, s::kGroupPhase + 34},                          // 96
    {"Grp4 P6", DR_IN, DT_FLOAT, "0", nullptr, 0, s::kGroupPhase + 35},                          // 97
    {"Grp4 P7", DR_IN, DT_FLOAT, "0", nullptr, 0, s::kGroupPhase + 36},                          // 98
    {"Grp4 P8", DR_IN, DT_FLOAT, "0", nullptr, 0, s::kGroupPhase + 37},                          // 99
    {"Grp4 P9", DR_IN, DT_FLOAT, "0", nullptr, 0, s::kGroupPhase + 38},                          // 100
    {"Grp4 P10", DR_IN, DT_FLOAT, "0", nullptr, 0, s::kGroupPhase + 39},                         // 101
    {"Wave Nbr off", DR_IN, DT_ENUM, "-1",
     "Prst "
     "locked=-1,0=0,1=1,2=2,3=3,4=4,5=5,6=6,7=7,8=8,9=9,10=10,11=11,12=12,13=13,14=14,15=15,16=16,17=17,18=18,19=19",
     0, kNoSetting},                                                                   // 102
    {"Exe Path", DR_IN, DT_TEXT, nullptr, "exe", 16, kNoSetting},                      // 103
    {"gui_com_pin", DR_OUT, DT_FLOAT, nullptr, nullptr, 65792, kNoSetting},            // 104
    {"Val from DSP", DR_IN, DT_FLOAT, nullptr, nullptr, 66816, kNoSetting},            // 105
    {"WF1", DR_IN, DT_ENUM, "0", "Freq=0,Harm=1", 0, s::kWF1},                         // 106
    {"WF2", DR_IN, DT_ENUM, "0", "Freq=0,Harm=1", 0, s::kWF2},                         // 107
    {"TYPE 2", DR_IN, DT_ENUM, "0", "SINE=0,TRI=1,SAW=2,SQR=3,FREE=4", 0, s::kType2},  // 108
    {"Wave Nbr 2", DR_IN, DT_ENUM, "255", "range 0,255", 0, s::kWaveNumber2},          // 109
    {"Lo Mix WF", DR_IN, DT_FLOAT, "4", nullptr, 0, s::kLoMix},                        // 110
    {"Hi Mix WF", DR_IN, DT_FLOAT, "6", nullptr, 0, s::kHiMix},                        // 111
    {"Mix WF", DR_IN, DT_FLOAT, "1", nullptr, 0, s::kMixLevel},                        // 112
    {"Mix WF On", DR_IN, DT_ENUM, "0", "Off=0,Lo-Hi=1,Fixed=2", 0, s::kMixOn},         // 113
    {"Volt Disp", DR_IN, DT_FLOAT, "5", nullptr, 0, kNoSetting},                       // 114
    {"PC On", DR_IN, DT_FLOAT, "0", nullptr, 0, kNoSetting},                           // 115
    {"Global Phase", DR_IN, DT_FLOAT, "0", nullptr, 0, s::kGlobalPhase},               // 116
    {"Mix WF Inv", DR_IN, DT_ENUM, "1", "Nor=1,Inv=-1", 0, s::kMixInv},                // 117
    {"Mix WF Offset", DR_IN, DT_FLOAT, "0", nullptr, 0, s::kMixOffset},                // 118
    {"Read WF", DR_IN, DT_ENUM, "0", "Setting=0,File=1", 0, s::kReadWF},               // 119
    {"All WF Offset", DR_IN, DT_FLOAT, "0", nullptr, 0, s::kAllOffset},                // 120
    {"Multiply", DR_IN, DT_FLOAT, "1", nullptr, 0, s::kMultiply},                      // 121
    {"Mix WF Start", DR_IN, DT_FLOAT, "0", nullptr, 0, s::kMixStart},                  // 122
    {"TYPE 3", DR_IN, DT_ENUM, "0", "SINE=0,TRI=1,SAW=2,SQR=3,FREE=4", 0, s::kType3},  // 123
    {"Wave Nbr 3", DR_IN, DT_ENUM, "255", "range 0,255", 0, s::kWaveNumber3},          // 124
    {"Z-Crossing", DR_IN, DT_ENUM, "0", "0=0,1=1", 0, s::kZeroCrossing},               // 125
    {"COR Offset", DR_IN, DT_ENUM, "0", "0=0,1=1", 0, s::kCorOffset},                  // 126
    {"Filter type 1", DR_IN, DT_ENUM, "0", "Ser N1=0,N1=1,LP1=2,Ser N2=3,N2=4,LP2=5,N2 N1=6", 0,
     s::kFilterType1},  // 127
    {"Filter type 2", DR_IN, DT_ENUM, "0", "Ser N1=0,N1=1,LP1=2,Ser N2=3,N2=4,LP2=5,N2 N1=6", 0,
     s::kFilterType2},  // 128
}};

static_assert(kPins[kWaveNbrOff].settings_index == kNoSetting &&
              kPins[kPinCount - 1].settings_index == s::kFilterType2);

}  // namespace tonecaster_gui
