// The pin tables the host reads from the four plug-in files, row by row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/api/host.h"
#include "tests/support/pin_rows.h"

namespace {

using vorlane::host::ModuleInfo;

using vorlane::test::pinRows;

// The returned reference belongs to the module inside the host, so the host must outlive it. The
// module name is fixed, and each caller brings a fresh host, so "m" is used once per host.
const ModuleInfo& infoOf(vorlane::host::Host& host, const std::string& module) { return host.add("m", module).info(); }

// Rows are single strings with fields parted by "|", beginning with pin number, name and
// direction; an empty field leaves two bars side by side. The list stops at 3 because pin 4 is not
// the same in the two oscillators.
const std::vector<std::string> kOscillatorFirstPins = {
    "0|Volt in|in|5|5||0",
    "1|Phase Mod|in|5|0|5,-5,5,-5|0",
    "2|Gate|in|5|0||0",
    "3|Wide mod|in|5|0|5,-5,5,-5|0",
};
// Shared rows 5 to 27, placed after each oscillator's own pin 4. The numbers are part of the text,
// so inserting a pin here means renumbering the rows after it, including the closing rows in both
// oscillator tests.
const std::vector<std::string> kOscillatorMiddlePins = {
    "5|Sync in|in|5|0||0",
    "6|Delta sync in|in|5|0||0",
    "7|Mix wav|in|5|0|5,-5,5,-5|0",
    "8|Mix Sub|in|5|0||0",
    "9|Soft Sync|in|0|0|Off=0,On=1|0",
    "10|Interpolation lookup|in|0|0|Off=0,On=1|0",
    "11|Waveform 1|in|0|0|sine=0,tri=1,saw=2,sqr=3,free=4|0",
    "12|Wave Number 1|in|0|0|range 0,255|0",
    "13|Waveform 2|in|0|0|sine=0,tri=1,saw=2,sqr=3,free=4|0",
    "14|Wave Number 2|in|0|0|range 0,255|0",
    "15|Mix out|out|5|0||0",
    "16|Wide out|out|5|0||0",
    "17|Ph>Sync out|in|0|0|Off=0,On=1|0",
    "18|Sync out|out|5|0||0",
    "19|Delta out|out|5|0||0",
    "20|Wave Quality|in|0|2|LOW=1,MED=2,HI=3|0",
    "21|Datas Path|in|1||qzw|16",
    "22|See & Listen|in|0|0|off=0,on=1|0",
    "23|Sub|in|0|0|sine=0,tri=1,saw=2,sqr=3,free=4|0",
    "24|Sub Number|in|0|0|range 0,255|0",
    "25|Sub Pitch|in|5|0||0",
    "26|Gate On|in|0|0|Free=0,Gate=1,Gate S=10,Gate M=50,Gate L=150|0",
    "27|On|in|0|1|off=0,on=1|0",
};

// Keeps the parts in the order given, which matters because the tests compare whole vectors: a
// missing, extra or moved pin fails, not only a changed one.
std::vector<std::string> join(std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The expected table has 4 + 1 + 23 + 8 = 36 rows, pins 0 to 35.
TEST(PinTables, OscillatorWithSync) {
    vorlane::host::Host host;
    const ModuleInfo& info = infoOf(host, "QZ Oscillator 2");
    EXPECT_EQ(info.version, 2);
    EXPECT_EQ(info.id, "QZ Oscillator 2");
    EXPECT_EQ(info.about, "QZ Oscillator 2 v2.0");
    EXPECT_EQ(info.flags, 2240);
    EXPECT_FALSE(info.has_panel);
    EXPECT_EQ(pinRows(info),
              join({kOscillatorFirstPins,
                    {"4|Sync On|in|0|0|off=0,on=1|0"},
                    kOscillatorMiddlePins,
                    {"28|Sync RP|in|5|0||0", "29|kw in|in|5|0||0", "30|vh in|in|5|0||0",
                     "31|Sync BLT|in|0|0|Sync 0=0,Sync 1=4,Sync 2=3,Sync 3=2,Sync 4=1|0", "32|Voice|in|5|0||0",
                     "33|Test1|in|6|1||0", "34|Test2|in|6|1||0", "35|Test3|in|6|1||0"}}));
}

// Here "Sync On" has type 5 and no value list, where the other oscillator has type 0 with off and
// on. "kw" and "vh" are outputs instead of inputs, and without the two sync pins "Voice" moves
// from 32 to 30, giving 34 rows in all.
TEST(PinTables, OscillatorWithoutSync) {
    vorlane::host::Host host;
    const ModuleInfo& info = infoOf(host, "QZ Oscillator 2 nosync");
    EXPECT_EQ(info.about, "QZ Oscillator 2 nosync v2.0");
    EXPECT_EQ(info.flags, 2240);
    EXPECT_EQ(pinRows(info), join({kOscillatorFirstPins,
                                   {"4|Sync On|in|5|0||0"},
                                   kOscillatorMiddlePins,
                                   {"28|kw out|out|5|0||0", "29|vh out|out|5|0||0", "30|Voice|in|5|0||0",
                                    "31|Test1|in|6|1||0", "32|Test2|in|6|1||0", "33|Test3|in|6|1||0"}}));
}

// One list serves both loaders, so a pin changed in only one of them fails for that name.
TEST(PinTables, LoadersDifferOnlyInTheirNames) {
    const std::vector<std::string> pins = {"0|Datas Path|in|1||qzw|16",
                                           "1|Update Waveform|in|0|0|off=0,on=1|0",
                                           "2|Wave Quality|in|0|2|LOW=1,MED=2,HI=3|0",
                                           "3|Waveform 1|in|0|0|sine=0,tri=1,saw=2,sqr=3,free=4|0",
                                           "4|Wave Number 1|in|0|0|range 0,255|0",
                                           "5|Waveform 2|in|0|0|sine=0,tri=1,saw=2,sqr=3,free=4|0",
                                           "6|Wave Number 2|in|0|0|range 0,255|0",
                                           "7|Sub|in|0|0|sine=0,tri=1,saw=2,sqr=3,free=4|0",
                                           "8|Sub Number|in|0|0|range 0,255|0",
                                           "9|Test1|out|6|0||0",
                                           "10|Test2|out|6|0||0",
                                           "11|Test3|out|6|0||0",
                                           "12|Read Send|out|5|0||0"};
    for (const char* name : {"INIT QZ Oscillator 2 ns", "INIT QZ Oscillator 2"}) {
        // A new host for each name, since infoOf() adds every module as "m".
        vorlane::host::Host host;
        const ModuleInfo& info = infoOf(host, name);
        EXPECT_EQ(info.id, name);
        // The loaders report v1.0 while the oscillators report v2.0, so the version text cannot be
        // shared between these tests.
        EXPECT_EQ(info.about, std::string(name) + " v1.0");
        EXPECT_EQ(info.flags, 2240);
        EXPECT_EQ(pinRows(info), pins) << name;
    }
}

}  // namespace
