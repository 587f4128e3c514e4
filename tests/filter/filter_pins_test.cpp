// The module's names and pin table as the host reads them from the plug-in file, row by row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/filter/filter_rig.h"
#include "tests/support/pin_rows.h"

namespace {

TEST(FilterPins, NamesAndTheExactPinTableWithTheModeList) {
    vorlane::host::Host host;
    const vorlane::host::ModuleInfo& info = host.add("f", vorlane::test::filter::kModule).info();
    EXPECT_EQ(info.version, 2);
    EXPECT_EQ(info.name, "QZ-LPF over Vorlane");
    EXPECT_EQ(info.id, "QZ-LPF over Vorlane");
    EXPECT_NE(info.about.find("QZ-LPF over Vorlane"), std::string::npos);
    EXPECT_NE(info.about.find("2.5"), std::string::npos);
    EXPECT_EQ(info.flags, 2240);
    EXPECT_FALSE(info.has_panel);

    // index|name|direction|datatype|default|extra|flags
    const std::vector<std::string> expected = {
        "0|In|in|5|0||0",
        "1|Cutoff|in|5|5||0",
        "2|Res|in|5|0||0",
        "3|Out|out|5|0||0",
        "4|Mode|in|0|0|--=0,NoRes=1,Hq=2,HqM=3,LoM=4,Mg*=5,Mgd*=6,LP18*=7,LP18d*=8,LP18=9,BP18a=10,BP18b=11,LP12=12,"
        "BP12a=13,BP12b=14,LP6=15,BP6a=16,BP6b=17,HP=18,SvLp=19,SvHp=20,SvBp=21,SvBr=22,LpCS=23,HpCS=24,BpCS=25,"
        "RsvLp=26,RsvHp=27,RsvBp=28,RsvBr=29,Synthi*=30,Vcs3*=31|0",
        "5|Voice|in|5|0||0",
        "6|SVF Poles|in|5|0||0",
    };
    EXPECT_EQ(vorlane::test::pinRows(info), expected);
}

// The Cutoff default "5" is 5 V, the 440 Hz point: the sample value 0.5.
TEST(FilterPins, CutoffDefaultsToTheFiveVoltPoint) {
    vorlane::host::Host host;
    host.add("f", vorlane::test::filter::kModule);
    host.run(1);
    EXPECT_FLOAT_EQ(static_cast<float>(host.value("f.Cutoff").number), 0.5f);
}

}  // namespace
