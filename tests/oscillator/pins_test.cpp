// The pin tables the host reads from the four plug-in files, row by row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/host.h"

namespace {

using vorlane::host::ModuleInfo;

// index|name|direction|datatype|default|extra|flags
std::vector<std::string> rowsOf(const ModuleInfo& info) {
    // Rows are plain strings so that a failed comparison prints pins in readable form. Default and
    // extra are compared as text, so a default of 0.0 would not match 0, and an empty field shows
    // as two bars in a row.
    std::vector<std::string> rows;
    // The number in front is the pin's own index, not its place in the list, so a pin that reports
    // a wrong index fails even when the order is right. A direction other than In is written as 1.
    for (const auto& pin : info.pins)
        rows.push_back(std::to_string(pin.index) + "|" + pin.name + "|" +
                       (pin.direction == vorlane::host::Direction::In ? "0" : "1") + "|" +
                       std::to_string(pin.datatype) + "|" + pin.default_value + "|" + pin.extra + "|" +
                       std::to_string(pin.flags));
    return rows;
}

// Each caller passes a fresh host, so the fixed name "m" is used once per host. The result is a
// reference, not a copy, and callers keep the host alive while they read it.
const ModuleInfo& infoOf(vorlane::host::Host& host, const std::string& module) { return host.add("m", module).info(); }

// Pins before "Sync On", alike in both oscillators. The shared rows are split at pin 4 because
// that pin differs between them.
const std::vector<std::string> kOscillatorFirstPins = {
    "0|Volt in|0|5|5||0",
    "1|Phase Mod|0|5|0|5,-5,5,-5|0",
    "2|Gate|0|5|0||0",
    "3|Wide mod|0|5|0|5,-5,5,-5|0",
};
// Pins 5 to 27, alike in both oscillators. The indexes are part of the text, so a pin added before
// or among these rows means renumbering every later one. Row 21 reads: input, datatype 1, empty
// default, extra "qzw", flags 16.
const std::vector<std::string> kOscillatorMiddlePins = {
    "5|Sync in|0|5|0||0",
    "6|Delta sync in|0|5|0||0",
    "7|Mix wav|0|5|0|5,-5,5,-5|0",
    "8|Mix Sub|0|5|0||0",
    "9|Soft Sync|0|0|0|Off=0,On=1|0",
    "10|Interpolation lookup|0|0|0|Off=0,On=1|0",
    "11|Waveform 1|0|0|0|sine=0,tri=1,saw=2,sqr=3,free=4|0",
    "12|Wave Number 1|0|0|0|range 0,255|0",
    "13|Waveform 2|0|0|0|sine=0,tri=1,saw=2,sqr=3,free=4|0",
    "14|Wave Number 2|0|0|0|range 0,255|0",
    "15|Mix out|1|5|0||0",
    "16|Wide out|1|5|0||0",
    "17|Ph>Sync out|0|0|0|Off=0,On=1|0",
    "18|Sync out|1|5|0||0",
    "19|Delta out|1|5|0||0",
    "20|Wave Quality|0|0|2|LOW=1,MED=2,HI=3|0",
    "21|Datas Path|0|1||qzw|16",
    "22|See & Listen|0|0|0|off=0,on=1|0",
    "23|Sub|0|0|0|sine=0,tri=1,saw=2,sqr=3,free=4|0",
    "24|Sub Number|0|0|0|range 0,255|0",
    "25|Sub Pitch|0|5|0||0",
    "26|Gate On|0|0|0|Free=0,Gate=1,Gate S=10,Gate M=50,Gate L=150|0",
    "27|On|0|0|1|off=0,on=1|0",
};

// Appends the parts in the order given, which must be pin order because the tests compare whole
// vectors.
std::vector<std::string> join(std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(PinTables, OscillatorWithSync) {
    vorlane::host::Host host;
    const ModuleInfo& info = infoOf(host, "QZ Oscillator 2");
    EXPECT_EQ(info.version, 2);
    EXPECT_EQ(info.id, "QZ Oscillator 2");
    EXPECT_EQ(info.about, "QZ Oscillator 2 v2.0");
    EXPECT_EQ(info.flags, 2240);
    EXPECT_FALSE(info.has_panel);
    // Vector equality also checks the count, here 4 + 1 + 23 + 8 = 36 rows. In "Sync BLT" the
    // labels run against the values: setting 1 selects "Sync 4" and 4 selects "Sync 1".
    EXPECT_EQ(rowsOf(info),
              join({kOscillatorFirstPins,
                    {"4|Sync On|0|0|0|off=0,on=1|0"},
                    kOscillatorMiddlePins,
                    {"28|Sync RP|0|5|0||0", "29|kw in|0|5|0||0", "30|vh in|0|5|0||0",
                     "31|Sync BLT|0|0|0|Sync 0=0,Sync 1=4,Sync 2=3,Sync 3=2,Sync 4=1|0", "32|Voice|0|5|0||0",
                     "33|Test1|0|6|1||0", "34|Test2|0|6|1||0", "35|Test3|0|6|1||0"}}));
}

TEST(PinTables, OscillatorWithoutSync) {
    vorlane::host::Host host;
    const ModuleInfo& info = infoOf(host, "QZ Oscillator 2 nosync");
    EXPECT_EQ(info.about, "QZ Oscillator 2 nosync v2.0");
    EXPECT_EQ(info.flags, 2240);
    // Here "Sync On" has datatype 5 and no choice list, and pins 28 and 29 are outputs. From 28 on
    // the indexes differ from the sync oscillator's: "Voice" is 30 here, 32 there.
    EXPECT_EQ(rowsOf(info), join({kOscillatorFirstPins,
                                  {"4|Sync On|0|5|0||0"},
                                  kOscillatorMiddlePins,
                                  {"28|kw out|1|5|0||0", "29|vh out|1|5|0||0", "30|Voice|0|5|0||0", "31|Test1|0|6|1||0",
                                   "32|Test2|0|6|1||0", "33|Test3|0|6|1||0"}}));
}

TEST(PinTables, LoadersDifferOnlyInTheirNames) {
    const std::vector<std::string> pins = {"0|Datas Path|0|1||qzw|16",
                                           "1|Update Waveform|0|0|0|off=0,on=1|0",
                                           "2|Wave Quality|0|0|2|LOW=1,MED=2,HI=3|0",
                                           "3|Waveform 1|0|0|0|sine=0,tri=1,saw=2,sqr=3,free=4|0",
                                           "4|Wave Number 1|0|0|0|range 0,255|0",
                                           "5|Waveform 2|0|0|0|sine=0,tri=1,saw=2,sqr=3,free=4|0",
                                           "6|Wave Number 2|0|0|0|range 0,255|0",
                                           "7|Sub|0|0|0|sine=0,tri=1,saw=2,sqr=3,free=4|0",
                                           "8|Sub Number|0|0|0|range 0,255|0",
                                           "9|Test1|1|6|0||0",
                                           "10|Test2|1|6|0||0",
                                           "11|Test3|1|6|0||0",
                                           "12|Read Send|1|5|0||0"};
    for (const char* name : {"INIT QZ Oscillator 2 ns", "INIT QZ Oscillator 2"}) {
        // A new host for each loader, as both are added under the same name.
        vorlane::host::Host host;
        const ModuleInfo& info = infoOf(host, name);
        EXPECT_EQ(info.id, name);
        EXPECT_EQ(info.about, std::string(name) + " v1.0");
        EXPECT_EQ(info.flags, 2240);
        // The name in the message tells which loader failed, since EXPECT lets the loop go on.
        EXPECT_EQ(rowsOf(info), pins) << name;
    }
}

}  // namespace
