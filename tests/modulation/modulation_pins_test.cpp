// The seven utilities' names and pin tables, row by row, as the host reads them.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "host/api/host.h"
#include "tests/support/pin_rows.h"

namespace {

struct TableCase {
    // Serves as the key given to the host, the expected name and id, and the source of the test's
    // own name.
    const char* module;
    const char* about;
    // An empty field keeps its bars: "12|Out|out|5|||0" has no default, "10|Out|out|5|0||0" has
    // the default 0. The extra field lists label=value choices, so the default -5 of the "Note"
    // row selects A3.
    std::vector<std::string> rows;  // index|name|direction|datatype|default|extra|flags
};

using vorlane::test::pinRows;

class UtilityPins : public ::testing::TestWithParam<TableCase> {};

// Each case gets a fresh host. The checks are EXPECT, so a wrong header field still lets the pin
// rows be compared.
TEST_P(UtilityPins, ExactTable) {
    const TableCase& c = GetParam();
    vorlane::host::Host host;
    const auto& info = host.add("m", c.module).info();
    // Version, flags and the absent panel are the same for all seven modules, so they are not in
    // the table.
    EXPECT_EQ(info.version, 2);
    EXPECT_EQ(info.name, c.module);
    EXPECT_EQ(info.id, c.module);
    EXPECT_EQ(info.about, c.about);
    EXPECT_EQ(info.flags, 2240);
    EXPECT_FALSE(info.has_panel);
    // Comparing whole vectors also catches a missing, extra or reordered row.
    EXPECT_EQ(pinRows(info), c.rows);
}

// The index is part of each row's text, so a tail must go on from 8, and a pair added here means
// renumbering both tails.
const std::vector<std::string> kAllmodPairs = {"0|In 1|in|5|0||0", "1|1|in|5|0||0",    "2|In 2|in|5|0||0",
                                               "3|2|in|5|0||0",    "4|In 3|in|5|0||0", "5|3|in|5|0||0",
                                               "6|In 4|in|5|0||0", "7|4|in|5|0||0"};

// The head is taken by value, so the insert grows a copy and kAllmodPairs stays intact for the
// next table.
std::vector<std::string> joined(std::vector<std::string> head, const std::vector<std::string>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

INSTANTIATE_TEST_SUITE_P(
    Modules, UtilityPins,
    ::testing::Values(
        TableCase{"QZ-6-MOD",
                  "QZ-6-MOD v1.0",
                  {"0|In Lfo1|in|5|0||512", "1|Val Lfo1|in|5|0||512", "2|In Lfo2|in|5|0||512", "3|Val Lfo2|in|5|0||512",
                   "4|In Lfo1 Dir|in|5|0||512", "5|Val Lfo1 Dir|in|5|0||512", "6|In Lfo2 dir|in|5|0||512",
                   "7|Val Lfo2 Dir|in|5|0||512", "8|In SH|in|5|0||512", "9|Val SH|in|5|0||512", "10|In EG4|in|5|0||512",
                   "11|Val EG4|in|5|0||512", "12|Out|out|5|||0", "13|Run test|in|5|10||512"}},
        TableCase{"QZ-4-MOD",
                  "QZ-4-MOD v1.0",
                  {"0|In Noise|in|5|0||512", "1|Val Noise|in|5|0||512", "2|In EG1|in|5|0||512", "3|Val EG1|in|5|0||512",
                   "4|In EG2|in|5|0||512", "5|Val EG2|in|5|0||512", "6|In EG3|in|5|0||512", "7|Val EG3|in|5|0||512",
                   "8|Out|out|5|||0", "9|Run test|in|5|10||512"}},
        TableCase{"QZ-5-ALLMOD", "QZ-5-ALLMOD v1.0",
                  joined(kAllmodPairs,
                         {"8|In 5|in|5|0||0", "9|5|in|5|0||0", "10|Out|out|5|0||0", "11|On|in|0|1|off=0,on=1|0"})},
        TableCase{"QZ-4-ALLMOD", "QZ-4-ALLMOD v1.0",
                  joined(kAllmodPairs, {"8|Out|out|5|0||0", "9|On|in|0|1|off=0,on=1|0"})},
        TableCase{
            "QZ-MIX-MOD2",
            "QZ-MIX-MOD2 v2.0",
            {"0|in|in|5|0||0", "1|Mod|in|5|0||0", "2|vcf1|in|5|0||0", "3|vcf2|in|5|0||0", "4|vca|in|5|0||0",
             "5|Mix Mod|in|5|10||0", "6|Output vcf1|out|5|||0", "7|Output vcf2|out|5|||0", "8|Output vca|out|5|||0"}},
        TableCase{"QZ-MOD KBD",
                  "QZ-MOD KBD v1.0",
                  {"0|Pitch In|in|5|0||0", "1|Kbd Val|in|5|0||0", "2|Out|out|5|||0",
                   "3|Note|in|0|-5|A-2=0,A-1=-1,A0=-2,A1=-3,A2=-4,A3=-5,A4=-6,A5=-7,A6=-8|0", "4|mod|in|5|0||0"}},
        TableCase{
            "QZ MM",
            "QZ MM",
            {"0|In|in|5|0||0", "1|Val|in|5|0||0", "2|Mod|in|5|10||0", "3|Mod On|in|5|0||0", "4|Output|out|5|||0"}}),
    [](const auto& test) {
        // GoogleTest needs unique names without spaces or dashes: "QZ-6-MOD" becomes QZ6MOD.
        // Modules that differ only in punctuation would collide.
        std::string name;
        for (const char* c = test.param.module; *c != '\0'; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        return name;
    });

}  // namespace
