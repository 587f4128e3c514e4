// The pin table as the host reads it from the plug-in file.
#include <gtest/gtest.h>

#include <string>

#include "designer_rig.h"

namespace vorlane::test::designer {
namespace {

// Checks the totals, then a sample of pins in full. The other designer tests set pins by these
// names, "Wave Nbr" for one, so a renamed pin breaks them as well.
TEST(DesignerPins, TableAsReported) {
    vorlane::host::Host host;
    const vorlane::host::ModuleInfo& info = host.add("d", "TonecasterGUI-DRAW").info();
    EXPECT_EQ(info.version, 2);
    EXPECT_EQ(info.name, "TonecasterGUI-DRAW");
    EXPECT_EQ(info.id, "TonecasterGUI-DRAW");
    EXPECT_TRUE(info.has_panel);
    EXPECT_EQ(info.flags, 2240);
    EXPECT_EQ(info.panel_words[0], 66);
    EXPECT_EQ(info.panel_words[1], 384);
    // ASSERT stops the test here on a wrong count, because the rows below index the list directly,
    // up to 128.
    ASSERT_EQ(info.pins.size(), 129u);

    // What is expected of one pin; direction is 1 for an output and 0 for anything else. Defaults
    // are compared as text, so "0" and an empty default differ.
    struct Row {
        int index;
        const char* name;
        int direction;
        int datatype;
        const char* default_value;
        const char* extra;
        int flags;
    };
    // The long runs are checked at their two ends: "Grp1 H1" at 22 and "Grp4 H10" at 61 span 40
    // pins, four groups of ten, and the P pins follow from 62 to 101 in the same way. A pin
    // inserted before or inside a run shifts its end and fails here.
    const Row rows[] = {
        {0, "Datas Path", 0, 1, "", "qzw", 16},
        {1, "Save Datas", 0, 5, "0", "", 0},
        {6, "Wave Nbr", 0, 0, "255", "range 20,255", 0},
        {11, "Max/n\xC2\xB0", 0, 0, "1", "13.75=1,27.5=2,55=4,110=8,220=16,440=32",
         0},  // the module's byte 0xB0, shown as UTF-8
        {13, "Gibbs mode", 0, 0, "1", "Norm=1,Att=-1,", 0},
        {22, "Grp1 H1", 0, 6, "1", "", 0},
        {61, "Grp4 H10", 0, 6, "1", "", 0},
        {62, "Grp1 P1", 0, 6, "0", "", 0},
        {101, "Grp4 P10", 0, 6, "0", "", 0},
        {102, "Wave Nbr off", 0, 0, "-1",
         "Prst "
         "locked=-1,0=0,1=1,2=2,3=3,4=4,5=5,6=6,7=7,8=8,9=9,10=10,11=11,12=12,13=13,14=14,15=15,16=16,17=17,18=18,19="
         "19",
         0},
        {103, "Exe Path", 0, 1, "", "exe", 16},
        {104, "gui_com_pin", 1, 6, "", "", 65792},
        {105, "Val from DSP", 0, 6, "", "", 66816},
        {114, "Volt Disp", 0, 6, "5", "", 0},
        {115, "PC On", 0, 6, "0", "", 0},
        {117, "Mix WF Inv", 0, 0, "1", "Nor=1,Inv=-1", 0},
        {127, "Filter type 1", 0, 0, "0", "Ser N1=0,N1=1,LP1=2,Ser N2=3,N2=4,LP2=5,N2 N1=6", 0},
        {128, "Filter type 2", 0, 0, "0", "Ser N1=0,N1=1,LP1=2,Ser N2=3,N2=4,LP2=5,N2 N1=6", 0},
    };
    for (const Row& row : rows) {
        // Each check carries the pin's index, since a failure inside the loop would not otherwise
        // tell which row it came from.
        const vorlane::host::PinInfo& pin = info.pins[static_cast<std::size_t>(row.index)];
        EXPECT_EQ(pin.name, row.name) << row.index;
        EXPECT_EQ(pin.direction == vorlane::host::Direction::kOut ? 1 : 0, row.direction) << row.index;
        EXPECT_EQ(pin.datatype, row.datatype) << row.index;
        EXPECT_EQ(pin.default_value, row.default_value) << row.index;
        EXPECT_EQ(pin.extra, row.extra) << row.index;
        EXPECT_EQ(pin.flags, row.flags) << row.index;
    }
    EXPECT_FALSE(info.pins[105].has_variable);
}

}  // namespace
}  // namespace vorlane::test::designer
