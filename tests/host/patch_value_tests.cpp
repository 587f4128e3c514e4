// The texts a patch may write for a value: enumeration lists as modules state them, and volts.
#include <gtest/gtest.h>

#include <cmath>

#include "host/patch/patch_values.h"
#include "host/text/enum_list_text.h"

namespace vorlane::host {
namespace {

TEST(EnumList, ReadsNamedValuesRunsOfNamesAndRanges) {
    struct Case {
        const char* extra;
        std::vector<int> allowed;
        std::vector<int> refused;
        const char* name;  // a name and the value it stands for (-1: no such name)
        int value;
    };
    const Case cases[] = {
        {"LOW=1,MED=2,HI=3", {1, 2, 3}, {0, 4, -1}, "MED", 2},
        {"LOW=1,MED=2,HI=3", {}, {}, "med", 2},  // case does not matter when it is unambiguous
        {"off=0,on=1", {0, 1}, {2}, "on", 1},
        {"sine, tri ,saw", {0, 1, 2}, {3}, "tri", 1},  // no values: counted from 0
        {"a=5,b,c=9,d", {5, 6, 9, 10}, {7, 8, 0}, "d", 10},
        {"range 0,255", {0, 128, 255}, {-1, 256}, "0", -1},
        {"range 7, -3", {-3, 0, 7}, {-4, 8}, "x", -1},
        {"", {-32768, 0, 32767}, {}, "x", -1},
        {"a=x,b=2", {-5, 99}, {}, "a", -1},  // not a list this host reads: any value
    };
    for (const Case& c : cases) {
        const EnumList list = EnumList::parse(c.extra);
        for (int value : c.allowed) EXPECT_TRUE(list.allows(value)) << c.extra << " " << value;
        for (int value : c.refused) EXPECT_FALSE(list.allows(value)) << c.extra << " " << value;
        const auto found = list.valueOf(c.name);
        EXPECT_EQ(found.value_or(-1), c.value) << c.extra << " " << c.name;
    }
    EXPECT_EQ(EnumList::parse("LOW=1,MED=2,HI=3").describe(), "LOW=1, MED=2, HI=3");
    EXPECT_EQ(EnumList::parse("range 0,255").describe(), "range 0..255");
    EXPECT_EQ(EnumList::parse("A=1,a=2").valueOf("a"), 2);                 // the exact name wins
    EXPECT_FALSE(EnumList::parse("Ab=1,aB=2").valueOf("ab").has_value());  // two names differ only in case
    EXPECT_FALSE(EnumList::parse("A=1").valueOf("A ").has_value());
}

TEST(Volts, ANumberAndTheUnitV) {
    struct Case {
        const char* text;
        double volts;  // NaN: not volts
    };
    const double no = std::nan("");
    const Case cases[] = {
        {"5 V", 5.0}, {"-2.5V", -2.5}, {"+1 V", 1.0},  {" 0.25 v", 0.25}, {"1e-3 V", 0.001}, {"5", no}, {"5 Hz", no},
        {"V", no},    {"5 V V", no},   {"five V", no}, {"5 mV", no},      {"inf V", no},     {"", no},
    };
    for (const Case& c : cases) {
        const auto volts = parseVolts(c.text);
        if (std::isnan(c.volts))
            EXPECT_FALSE(volts.has_value()) << c.text;
        else
            EXPECT_EQ(volts.value_or(no), c.volts) << c.text;
    }
}

}  // namespace
}  // namespace vorlane::host
