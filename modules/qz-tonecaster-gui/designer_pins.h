/*
 * Declares the pin variables and a compile-time table that ties each one to a name, a default and,
 * for many pins, a slot in the settings block. Module inherits DesignerPins and walks kPins by
 * index, using the same index for enums and floats, so a row's position is also its storage
 * address. The two builder functions make the rows that live in those arrays, and the constants
 * after the table turn pin names back into indices. The assertions at the end stop the build when
 * the row count or a looked-up index moves.
 */
#pragma once
// The designer's pins: one row per pin in index order, binding the member the host writes and
// carrying (as its tag) the settings-block index the pin feeds. getPinProperties, the settings
// export and its read-back all walk this one table; the indices the code uses are found in it
// by name.
#include <array>

#include "common/enum_list.h"
#include "common/settings_block.h"
#include "common/wave_names.h"
#include "hostbind/v2/se_pins.h"

namespace vorlane::designer {

// Marks a row whose value is not copied to or from the settings block. The export and the
// read-back test for it before they convert the tag to an unsigned index; without that test, -1
// would become a huge index far outside the block.
inline constexpr int kNoSetting = -1;
// Sizes both value arrays, and must equal the number of rows, 0 to 128. Adding a pin means raising
// this number as well, since the loops in Module run to kPins.size() and index the arrays with the
// same counter.
inline constexpr int kPinCount = 129;

// The pin variables. Enumeration and float pins live in arrays indexed by pin number, so the
// table alone says which variable a pin uses.
struct DesignerPins {
    // Names the settings file that the export rewrites and that each preview refresh passes to the
    // reader. The export also derives its data folder from this path, and does nothing when the
    // file cannot be opened for reading.
    se_kit::TextIn datas_path;
    // Handed to writeGeneratorFiles at the end of an export. When that call reports failure, the
    // panel gets an error status in place of the last one and keeps its picture.
    se_kit::TextIn exe_path;
    // An audio-rate input, so its value is a buffer and not a single number. saveTrigger checks
    // that the buffer exists, adds the block's start offset and compares the samples one by one,
    // which lets a trigger be noticed in the middle of a block.
    se_kit::AudioIn save_datas;
    se_kit::FloatOut gui_com_pin;  // never written
    // Has a slot for each pin, though just the slots of enumeration rows carry a value. Mode is
    // row 3, so its value is enums[3], while floats[3] stays unused. The gaps cost a little memory
    // but save a second numbering: one index serves the table, the arrays and the pin events.
    std::array<se_kit::EnumIn, kPinCount> enums{};
    // The counterpart for float rows: Gibbs is row 7 and lives in floats[7]. Reading the wrong
    // array for a pin compiles without complaint and yields a value the host never set, so check
    // the row's builder before choosing enumPin or floatPin in Module.
    std::array<se_kit::FloatIn, kPinCount> floats{};
};

// Builds a row whose value lives in enums at the row's own position, so no member is named per
// pin. The default is a number in text form, because the Module constructor parses it with strtol:
// a label such as "Norm" would come out as 0. Leaving out the setting keeps the pin out of the
// block, as for See & Listen, Wave Nbr and Wave Nbr off. Inside Module, the unqualified name
// enumPin finds the member that reads a value, not this function.
constexpr auto enumPin(const char* name, const char* default_value, const char* extra, int setting = kNoSetting) {
    return se_kit::rowPin<&DesignerPins::enums>(name, default_value, extra).withTag(setting);
}
// Builds the same kind of row for floats, without a list text. The harmonic rows follow a fixed
// pattern: group g, number h uses offset 10 * (g - 1) + (h - 1) in its part of the block. Grp3 H4
// therefore has offset 23 and is pin 22 + 23 = 45, and Grp3 P4 has the same offset from
// kGroupPhase and is pin 62 + 23 = 85. Keep the offsets in step with the names when editing, as no
// assertion compares them.
constexpr auto floatPin(const char* name, const char* default_value, int setting = kNoSetting) {
    return se_kit::rowPin<&DesignerPins::floats>(name, default_value).withTag(setting);
}

namespace s = vorlane::settings;

// "Wave Nbr off": -1 keeps "Wave Nbr"; 0 … 19 choose that wave number instead.
inline constexpr int kWaveNumberLocked = -1;
// Supplies the list text of the Wave Nbr off pin through enumText. The locked entry comes first,
// so an entry's position is one more than its value: "0" is at position 1 and "19" at position 20.
// The pin delivers the value, not the position. Wave Nbr itself is declared with the range 20 to
// 255, so these presets are the way to reach wave numbers 0 to 19.
inline constexpr std::array<vorlane::EnumEntry, 21> kWaveNumberPresets{{{"Prst locked", kWaveNumberLocked},
                                                                        {"0", 0},
                                                                        {"1", 1},
                                                                        {"2", 2},
                                                                        {"3", 3},
                                                                        {"4", 4},
                                                                        {"5", 5},
                                                                        {"6", 6},
                                                                        {"7", 7},
                                                                        {"8", 8},
                                                                        {"9", 9},
                                                                        {"10", 10},
                                                                        {"11", 11},
                                                                        {"12", 12},
                                                                        {"13", 13},
                                                                        {"14", 14},
                                                                        {"15", 15},
                                                                        {"16", 16},
                                                                        {"17", 17},
                                                                        {"18", 18},
                                                                        {"19", 19}}};
// Shared by TYPE, TYPE 2 and TYPE 3, so one number means the same waveform on all three pins. The
// numbers go into the settings block as floats and into the wave file names, so renumbering an
// entry changes how existing settings are read.
inline constexpr const char* kTypeList = "SINE=0,TRI=1,SAW=2,SQR=3,FREE=4";
// Shared by both filter pins. Each value is stored in the block as a float and cut back to a short
// on read-back, which returns small whole numbers like 0 to 6 exactly.
inline constexpr const char* kFilterTypes = "Ser N1=0,N1=1,LP1=2,Ser N2=3,N2=4,LP2=5,N2 N1=6";

// "Max/n\xB0": the last character is the degree sign as the single byte 0xB0 (Windows-1252).
inline constexpr auto kPins =
    se_kit::pinTable(se_kit::pin<&DesignerPins::datas_path>("Datas Path", nullptr, "qzw", IO_FILENAME),        // 0
                     se_kit::pin<&DesignerPins::save_datas>("Save Datas", "0"),                                // 1
                     enumPin("See & Listen", "0", "off=0,on=1"),                                               // 2
                     enumPin("Mode", "0", vorlane::kModePinList, s::kMode),                                    // 3
                     enumPin("Wave Quality", "2", vorlane::kQualityPinList, s::kQuality),                      // 4
                     enumPin("TYPE", "0", kTypeList, s::kType),                                                // 5
                     enumPin("Wave Nbr", "255", "range 20,255"),                                               // 6
                     floatPin("Gibbs", "1", s::kGibbs),                                                        // 7
                     floatPin("Level", "1", s::kLevel),                                                        // 8
                     floatPin("M", "1", s::kM),                                                                // 9
                     floatPin("K", "1", s::kK),                                                                // 10
                     enumPin("Max/n\xB0", "1", "13.75=1,27.5=2,55=4,110=8,220=16,440=32", s::kMaxN),           // 11
                     floatPin("Limit freq", "23200", s::kLimitFreq),                                           // 12
                     enumPin("Gibbs mode", "1", "Norm=1,Att=-1,", s::kGibbsMode),                              // 13
                     floatPin("Int F1", "4000", s::kIntF1),                                                    // 14
                     floatPin("Int F2", "12000", s::kIntF2),                                                   // 15
                     floatPin("Int F1 Level", "0", s::kIntF1Level),                                            // 16
                     floatPin("Int F2 Level", "0", s::kIntF2Level),                                            // 17
                     enumPin("Loop Grp = 1>2>3>4", "1", "0=0,1=1,2=2,3=3,4=4", s::kLoopGroups),                // 18
                     enumPin("Loop Grp", "0", "on=0,off=1", s::kLoopSwitch),                                   // 19
                     enumPin("No loop GRP", "0", "off=0,1=1,2=2,3=3", s::kNoLoopGroups),                       // 20
                     enumPin("Loop Phase", "0", "off=0,on=1", s::kLoopPhase),                                  // 21
                     floatPin("Grp1 H1", "1", s::kGroupAmplitude + 0),                                         // 22
                     floatPin("Grp1 H2", "1", s::kGroupAmplitude + 1),                                         // 23
                     floatPin("Grp1 H3", "1", s::kGroupAmplitude + 2),                                         // 24
                     floatPin("Grp1 H4", "1", s::kGroupAmplitude + 3),                                         // 25
                     floatPin("Grp1 H5", "1", s::kGroupAmplitude + 4),                                         // 26
                     floatPin("Grp1 H6", "1", s::kGroupAmplitude + 5),                                         // 27
                     floatPin("Grp1 H7", "1", s::kGroupAmplitude + 6),                                         // 28
                     floatPin("Grp1 H8", "1", s::kGroupAmplitude + 7),                                         // 29
                     floatPin("Grp1 H9", "1", s::kGroupAmplitude + 8),                                         // 30
                     floatPin("Grp1 H10", "1", s::kGroupAmplitude + 9),                                        // 31
                     floatPin("Grp2 H1", "1", s::kGroupAmplitude + 10),                                        // 32
                     floatPin("Grp2 H2", "1", s::kGroupAmplitude + 11),                                        // 33
                     floatPin("Grp2 H3", "1", s::kGroupAmplitude + 12),                                        // 34
                     floatPin("Grp2 H4", "1", s::kGroupAmplitude + 13),                                        // 35
                     floatPin("Grp2 H5", "1", s::kGroupAmplitude + 14),                                        // 36
                     floatPin("Grp2 H6", "1", s::kGroupAmplitude + 15),                                        // 37
                     floatPin("Grp2 H7", "1", s::kGroupAmplitude + 16),                                        // 38
                     floatPin("Grp2 H8", "1", s::kGroupAmplitude + 17),                                        // 39
                     floatPin("Grp2 H9", "1", s::kGroupAmplitude + 18),                                        // 40
                     floatPin("Grp2 H10", "1", s::kGroupAmplitude + 19),                                       // 41
                     floatPin("Grp3 H1", "1", s::kGroupAmplitude + 20),                                        // 42
                     floatPin("Grp3 H2", "1", s::kGroupAmplitude + 21),                                        // 43
                     floatPin("Grp3 H3", "1", s::kGroupAmplitude + 22),                                        // 44
                     floatPin("Grp3 H4", "1", s::kGroupAmplitude + 23),                                        // 45
                     floatPin("Grp3 H5", "1", s::kGroupAmplitude + 24),                                        // 46
                     floatPin("Grp3 H6", "1", s::kGroupAmplitude + 25),                                        // 47
                     floatPin("Grp3 H7", "1", s::kGroupAmplitude + 26),                                        // 48
                     floatPin("Grp3 H8", "1", s::kGroupAmplitude + 27),                                        // 49
                     floatPin("Grp3 H9", "1", s::kGroupAmplitude + 28),                                        // 50
                     floatPin("Grp3 H10", "1", s::kGroupAmplitude + 29),                                       // 51
                     floatPin("Grp4 H1", "1", s::kGroupAmplitude + 30),                                        // 52
                     floatPin("Grp4 H2", "1", s::kGroupAmplitude + 31),                                        // 53
                     floatPin("Grp4 H3", "1", s::kGroupAmplitude + 32),                                        // 54
                     floatPin("Grp4 H4", "1", s::kGroupAmplitude + 33),                                        // 55
                     floatPin("Grp4 H5", "1", s::kGroupAmplitude + 34),                                        // 56
                     floatPin("Grp4 H6", "1", s::kGroupAmplitude + 35),                                        // 57
                     floatPin("Grp4 H7", "1", s::kGroupAmplitude + 36),                                        // 58
                     floatPin("Grp4 H8", "1", s::kGroupAmplitude + 37),                                        // 59
                     floatPin("Grp4 H9", "1", s::kGroupAmplitude + 38),                                        // 60
                     floatPin("Grp4 H10", "1", s::kGroupAmplitude + 39),                                       // 61
                     floatPin("Grp1 P1", "0", s::kGroupPhase + 0),                                             // 62
                     floatPin("Grp1 P2", "0", s::kGroupPhase + 1),                                             // 63
                     floatPin("Grp1 P3", "0", s::kGroupPhase + 2),                                             // 64
                     floatPin("Grp1 P4", "0", s::kGroupPhase + 3),                                             // 65
                     floatPin("Grp1 P5", "0", s::kGroupPhase + 4),                                             // 66
                     floatPin("Grp1 P6", "0", s::kGroupPhase + 5),                                             // 67
                     floatPin("Grp1 P7", "0", s::kGroupPhase + 6),                                             // 68
                     floatPin("Grp1 P8", "0", s::kGroupPhase + 7),                                             // 69
                     floatPin("Grp1 P9", "0", s::kGroupPhase + 8),                                             // 70
                     floatPin("Grp1 P10", "0", s::kGroupPhase + 9),                                            // 71
                     floatPin("Grp2 P1", "0", s::kGroupPhase + 10),                                            // 72
                     floatPin("Grp2 P2", "0", s::kGroupPhase + 11),                                            // 73
                     floatPin("Grp2 P3", "0", s::kGroupPhase + 12),                                            // 74
                     floatPin("Grp2 P4", "0", s::kGroupPhase + 13),                                            // 75
                     floatPin("Grp2 P5", "0", s::kGroupPhase + 14),                                            // 76
                     floatPin("Grp2 P6", "0", s::kGroupPhase + 15),                                            // 77
                     floatPin("Grp2 P7", "0", s::kGroupPhase + 16),                                            // 78
                     floatPin("Grp2 P8", "0", s::kGroupPhase + 17),                                            // 79
                     floatPin("Grp2 P9", "0", s::kGroupPhase + 18),                                            // 80
                     floatPin("Grp2 P10", "0", s::kGroupPhase + 19),                                           // 81
                     floatPin("Grp3 P1", "0", s::kGroupPhase + 20),                                            // 82
                     floatPin("Grp3 P2", "0", s::kGroupPhase + 21),                                            // 83
                     floatPin("Grp3 P3", "0", s::kGroupPhase + 22),                                            // 84
                     floatPin("Grp3 P4", "0", s::kGroupPhase + 23),                                            // 85
                     floatPin("Grp3 P5", "0", s::kGroupPhase + 24),                                            // 86
                     floatPin("Grp3 P6", "0", s::kGroupPhase + 25),                                            // 87
                     floatPin("Grp3 P7", "0", s::kGroupPhase + 26),                                            // 88
                     floatPin("Grp3 P8", "0", s::kGroupPhase + 27),                                            // 89
                     floatPin("Grp3 P9", "0", s::kGroupPhase + 28),                                            // 90
                     floatPin("Grp3 P10", "0", s::kGroupPhase + 29),                                           // 91
                     floatPin("Grp4 P1", "0", s::kGroupPhase + 30),                                            // 92
                     floatPin("Grp4 P2", "0", s::kGroupPhase + 31),                                            // 93
                     floatPin("Grp4 P3", "0", s::kGroupPhase + 32),                                            // 94
                     floatPin("Grp4 P4", "0", s::kGroupPhase + 33),                                            // 95
                     floatPin("Grp4 P5", "0", s::kGroupPhase + 34),                                            // 96
                     floatPin("Grp4 P6", "0", s::kGroupPhase + 35),                                            // 97
                     floatPin("Grp4 P7", "0", s::kGroupPhase + 36),                                            // 98
                     floatPin("Grp4 P8", "0", s::kGroupPhase + 37),                                            // 99
                     floatPin("Grp4 P9", "0", s::kGroupPhase + 38),                                            // 100
                     floatPin("Grp4 P10", "0", s::kGroupPhase + 39),                                           // 101
                     enumPin("Wave Nbr off", "-1", vorlane::enumText<kWaveNumberPresets>()),                   // 102
                     se_kit::pin<&DesignerPins::exe_path>("Exe Path", nullptr, "exe", IO_FILENAME),            // 103
                     se_kit::pin<&DesignerPins::gui_com_pin>("gui_com_pin", nullptr, nullptr, IO_PANEL_LINK),  // 104
                     se_kit::panelPin<DesignerPins>(DR_IN, DT_FLOAT, "Val from DSP", nullptr, nullptr,
                                                    IO_PANEL_LINK | IO_PANEL_ONLY),  // 105
                     enumPin("WF1", "0", "Freq=0,Harm=1", s::kWF1),                  // 106
                     enumPin("WF2", "0", "Freq=0,Harm=1", s::kWF2),                  // 107
                     enumPin("TYPE 2", "0", kTypeList, s::kType2),                   // 108
                     enumPin("Wave Nbr 2", "255", "range 0,255", s::kWaveNumber2),   // 109
                     floatPin("Lo Mix WF", "4", s::kLoMix),                          // 110
                     floatPin("Hi Mix WF", "6", s::kHiMix),                          // 111
                     floatPin("Mix WF", "1", s::kMixLevel),                          // 112
                     enumPin("Mix WF On", "0", "Off=0,Lo-Hi=1,Fixed=2", s::kMixOn),  // 113
                     floatPin("Volt Disp", "5"),                                     // 114
                     floatPin("PC On", "0"),                                         // 115
                     floatPin("Global Phase", "0", s::kGlobalPhase),                 // 116
                     enumPin("Mix WF Inv", "1", "Nor=1,Inv=-1", s::kMixInv),         // 117
                     floatPin("Mix WF Offset", "0", s::kMixOffset),                  // 118
                     enumPin("Read WF", "0", "Setting=0,File=1", s::kReadWF),        // 119
                     floatPin("All WF Offset", "0", s::kAllOffset),                  // 120
                     floatPin("Multiply", "1", s::kMultiply),                        // 121
                     floatPin("Mix WF Start", "0", s::kMixStart),                    // 122
                     enumPin("TYPE 3", "0", kTypeList, s::kType3),                   // 123
                     enumPin("Wave Nbr 3", "255", "range 0,255", s::kWaveNumber3),   // 124
                     enumPin("Z-Crossing", "0", "0=0,1=1", s::kZeroCrossing),        // 125
                     enumPin("COR Offset", "0", "0=0,1=1", s::kCorOffset),           // 126
                     enumPin("Filter type 1", "0", kFilterTypes, s::kFilterType1),   // 127
                     enumPin("Filter type 2", "0", kFilterTypes, s::kFilterType2)    // 128
    );
// Ties the table to the array size. With a row too many, the loops over kPins in Module would
// index past the end of enums and floats, so the mismatch has to fail at compile time.
static_assert(kPins.size() == kPinCount);

// Pins the module's code refers to by index.
inline constexpr int kDatasPath = se_kit::pinIndex(kPins, "Datas Path");
// The lookups here go by the pin's exact name, including case and spaces: "Wave Nbr" and "Wave Nbr
// off" are different pins, as are "TYPE" and "TYPE 2". Renaming a row means changing its string
// here too.
inline constexpr int kSaveDatas = se_kit::pinIndex(kPins, "Save Datas");
// A change to 1 refreshes the preview whether PC On is 0 or 1; a change back to 0 does not.
inline constexpr int kSeeAndListen = se_kit::pinIndex(kPins, "See & Listen");
// Besides taking part in the file names, the value decides which table length belongs in the
// block: 0 selects the oscillator length and other values the LFO length.
inline constexpr int kMode = se_kit::pinIndex(kPins, "Mode");
// Goes into the file names and, at export, into the lookup of both table lengths and the table
// count. Its default of 2 is in place before the host delivers a value.
inline constexpr int kWaveQuality = se_kit::pinIndex(kPins, "Wave Quality");
// Gives the waveform of the target file; the two mix files take theirs from TYPE 2 and TYPE 3.
inline constexpr int kType = se_kit::pinIndex(kPins, "TYPE");
// Read when Wave Nbr off is -1. The row carries no setting because the block stores the number
// finally chosen, which may come from the preset instead.
inline constexpr int kWaveNbr = se_kit::pinIndex(kPins, "Wave Nbr");
// Takes precedence over Wave Nbr whenever it is not -1. With 3 here and 255 there, the preview and
// the block use 3.
inline constexpr int kWaveNbrOff = se_kit::pinIndex(kPins, "Wave Nbr off");
inline constexpr int kExePath = se_kit::pinIndex(kPins, "Exe Path");
inline constexpr int kGuiComPin = se_kit::pinIndex(kPins, "gui_com_pin");
// This row binds no member of DesignerPins but still takes up index 105. Removing it would move
// the pins after it down by one, Volt Disp from 114 to 113.
inline constexpr int kValFromDsp = se_kit::pinIndex(kPins, "Val from DSP");
// Feeds mix2_name_ together with Wave Nbr 2. Mind the crossing: TYPE 3 goes with mix1_name_.
inline constexpr int kType2 = se_kit::pinIndex(kPins, "TYPE 2");
// Its range starts at 0, not 20, and no preset overrides it, so a mix wave can be any number from
// 0 to 255 directly.
inline constexpr int kWaveNbr2 = se_kit::pinIndex(kPins, "Wave Nbr 2");
// Passed to the preview reader and not stored in the block. A change has no effect on the picture
// until something else causes a refresh.
inline constexpr int kVoltDisp = se_kit::pinIndex(kPins, "Volt Disp");
inline constexpr int kPcOn = se_kit::pinIndex(kPins, "PC On");
inline constexpr int kType3 = se_kit::pinIndex(kPins, "TYPE 3");
// Completes the pair for mix1_name_; it is read during an export, not during a refresh.
inline constexpr int kWaveNbr3 = se_kit::pinIndex(kPins, "Wave Nbr 3");
// Fixes the numbers behind the names. A row inserted before Wave Nbr off would still be found by
// name, but at 103 instead of 102, and the build would stop here. Update these numbers only when
// the new pin order is intended.
static_assert(kDatasPath == 0 && kSaveDatas == 1 && kSeeAndListen == 2 && kMode == 3 && kWaveQuality == 4 &&
              kType == 5 && kWaveNbr == 6 && kWaveNbrOff == 102 && kExePath == 103 && kGuiComPin == 104 &&
              kValFromDsp == 105 && kType2 == 108 && kWaveNbr2 == 109 && kVoltDisp == 114 && kPcOn == 115 &&
              kType3 == 123 && kWaveNbr3 == 124);
// Spot checks on the tags. Wave Nbr off must stay untagged, since its -1 is a choice and not a
// wave number, and the last row must still feed the second filter's slot, which would fail if rows
// at the end were swapped.
static_assert(kPins[kWaveNbrOff].tag == kNoSetting && kPins[kPinCount - 1].tag == s::kFilterType2);

}  // namespace vorlane::designer
