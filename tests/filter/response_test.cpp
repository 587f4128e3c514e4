// Frequency responses measured as `vorlane response` measures them: the measurement itself
// (bypass reads 0 dB), and one table per mode family against stored values, which catches any
// change in a family's sound. VORLANE_REGENERATE_GOLDEN=1 rewrites the stored table from the
// present plug-in (do that only for an intended change of sound).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "host/response/response.h"
#include "tests/filter/filter_rig.h"

namespace {

using vorlane::host::ResponseCurve;
using vorlane::host::ResponsePlan;

// Both FilterResponse tests measure under these conditions, and the stored table is valid only for
// them: a change to the level, the range, the points or the times calls for regenerating it. With
// 8 points, the table needs 8 rows per label.
ResponsePlan plan(std::vector<ResponseCurve> curves) {
    ResponsePlan p;
    p.module = vorlane::test::filter::kModule;
    p.level = 0.25;
    p.from_hz = 40.0;
    p.to_hz = 16000.0;
    p.points = 8;
    p.settle_seconds = 0.3;
    p.measure_seconds = 0.1;
    p.panels.push_back({"", std::move(curves)});
    return p;
}

ResponseCurve curve(const std::string& label, std::vector<std::pair<std::string, std::string>> pins) {
    return {label, std::move(pins)};
}

// The tolerance of 0.01 dB allows about 0.12 % in amplitude, since 10^(0.01/20) is 1.00115.
TEST(FilterResponse, BypassMeasuresFlatAtZeroDecibels) {
    const auto curves = vorlane::host::measureResponse(plan({curve("bypass", {{"Mode", "--"}})}), {});
    // Stops the test here on a wrong count, because curves[0] on an empty vector is undefined.
    ASSERT_EQ(curves.size(), 1u);
    for (const auto& point : curves[0].points) EXPECT_NEAR(point.gain_db, 0.0, 0.01) << point.frequency_hz << " Hz";
}

// Compares by label and position. A label is the key into the stored table, so it must be unique
// and hold no comma: two curves with one label would store 16 rows under it and fail the size
// check against 8.
TEST(FilterResponse, EveryFamilyMatchesItsStoredTable) {
    const auto measured = vorlane::host::measureResponse(
        plan({
            curve("NoRes", {{"Mode", "NoRes"}, {"Cutoff", "0.6"}}),
            curve("Hq", {{"Mode", "Hq"}, {"Cutoff", "0.6"}, {"Res", "0.5"}}),
            curve("HqM", {{"Mode", "HqM"}, {"Cutoff", "0.6"}, {"Res", "0.8"}}),
            curve("LoM", {{"Mode", "LoM"}, {"Cutoff", "0.6"}, {"Res", "0.8"}}),
            curve("LP18", {{"Mode", "LP18"}, {"Cutoff", "0.6"}, {"Res", "0.5"}}),
            curve("BP12a", {{"Mode", "BP12a"}, {"Cutoff", "0.6"}, {"Res", "0.5"}}),
            curve("BP6b", {{"Mode", "BP6b"}, {"Cutoff", "0.6"}, {"Res", "0.5"}}),
            curve("HP", {{"Mode", "HP"}, {"Cutoff", "0.6"}}),
            curve("SvLp", {{"Mode", "SvLp"}, {"Cutoff", "0.6"}, {"Res", "0.5"}, {"SVF Poles", "1"}}),
            curve("SvBr", {{"Mode", "SvBr"}, {"Cutoff", "0.6"}, {"Res", "0.5"}, {"SVF Poles", "0.5"}}),
            curve("BpCS", {{"Mode", "BpCS"}, {"Cutoff", "0.6"}, {"Res", "0.5"}}),
            curve("RsvLp", {{"Mode", "RsvLp"}, {"Cutoff", "0.6"}, {"Res", "0.8"}, {"SVF Poles", "0.5"}}),
            curve("RsvBr", {{"Mode", "RsvBr"}, {"Cutoff", "0.6"}, {"SVF Poles", "0.5"}}),
            curve("Mg*", {{"Mode", "Mg*"}, {"Cutoff", "0.6"}, {"Res", "0.5"}}),
            curve("Mgd*", {{"Mode", "Mgd*"}, {"Cutoff", "0.6"}, {"Res", "0.5"}}),
            curve("LP18d*", {{"Mode", "LP18d*"}, {"Cutoff", "0.6"}, {"Res", "0.5"}}),
            curve("Synthi*", {{"Mode", "Synthi*"}, {"Cutoff", "0.6"}, {"Res", "0.5"}, {"SVF Poles", "0.3"}}),
            curve("Vcs3*", {{"Mode", "Vcs3*"}, {"Cutoff", "0.6"}, {"Res", "0.5"}, {"SVF Poles", "0.3"}}),
        }),
        {});

    const char* regenerate = std::getenv("VORLANE_REGENERATE_GOLDEN");
    // Only the exact value "1" rewrites the table; "0", "yes" or an empty value still compare. The
    // null test comes first because a std::string must not be built from a null pointer.
    if (regenerate != nullptr && std::string(regenerate) == "1") {
        std::ofstream out(FILTER_GOLDEN_RESPONSES);
        out << "curve,frequency_hz,gain_db\n";
        // Gains are written in fixed notation with six decimals, far finer than the 0.01 dB
        // tolerance. std::defaultfloat then switches back, so that the next frequency is printed
        // in the short form.
        for (const auto& c : measured)
            for (const auto& p : c.points)
                out << c.label << "," << p.frequency_hz << "," << std::fixed << p.gain_db << std::defaultfloat << "\n";
        // Leaves the test body, so the new table is not compared with the measurement it was just
        // made from, and the run shows as skipped rather than passed.
        GTEST_SKIP() << "rewrote " << FILTER_GOLDEN_RESPONSES;
    }

    std::ifstream in(FILTER_GOLDEN_RESPONSES);
    ASSERT_TRUE(in) << FILTER_GOLDEN_RESPONSES;
    std::map<std::string, std::vector<double>> stored;
    std::string line;
    // Drops the header row, whose "gain_db" would make std::stod throw.
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string label, frequency, db;
        std::getline(fields, label, ',');
        // The frequency is read only to reach the third field. Nothing compares it, so rows must
        // stay in the order in which they were measured.
        std::getline(fields, frequency, ',');
        std::getline(fields, db, ',');
        stored[label].push_back(std::stod(db));
    }
    for (const auto& c : measured) {
        // A label that the file lacks gets an empty vector from operator[], so it fails here as 0
        // against 8. The assertion also keeps the index below within both vectors.
        ASSERT_EQ(stored[c.label].size(), c.points.size()) << c.label;
        for (std::size_t i = 0; i < c.points.size(); ++i)
            EXPECT_NEAR(c.points[i].gain_db, stored[c.label][i], 0.01)
                << c.label << " at " << c.points[i].frequency_hz << " Hz";
    }
}

}  // namespace

namespace {

// The command as a user runs it.
TEST(FilterResponseCommand, WritesTheTableAndThePlot) {
    vorlane::test::filter::TempFolder folder;
    const auto csv = folder.path() / "r.csv";
    const auto png = folder.path() / "r.png";
    // The first --pins goes with label a, the second with b. The second is quoted for the shell
    // because "SVF Poles" holds a space. Only standard output is discarded, so error messages
    // still reach the test log.
    const std::string command = std::string("\"") + VORLANE_BINARY + "\" response \"" + vorlane::test::filter::kModule +
                                "\" --pins Mode=NoRes,Cutoff=0.5 --pins \"Mode=SvLp,Cutoff=0.5,SVF Poles=1\" --label a "
                                "--label b --points 5 --settle 0.1 --measure 0.05 --csv \"" +
                                csv.string() + "\" --png \"" + png.string() + "\" > /dev/null";
    // The files are worth reading only after a successful run, so a non-zero status ends the test.
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(csv);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "panel,curve,input_peak,frequency_hz,gain_db");
    int rows = 0;
    while (std::getline(in, line)) ++rows;
    // Two curves of 5 points each give 10 rows after the header.
    EXPECT_EQ(rows, 10);
    // A rough check that a plot was written, not what it shows. file_size throws when the file
    // does not exist, which fails the test too.
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
}

// One case misspells a pin name, the other gives a known pin an unknown value. Each needs two
// runs, one for the message and one for the exit status.
TEST(FilterResponseCommand, NamesAnUnknownPinOrValueAndFails) {
    for (const char* pins : {"Mode=NoRes,Cutof=0.5", "Mode=LP19"}) {
        // The status of a pipeline is that of its last command, so 0 here means that grep found
        // the name, whatever the program returned. 2>&1 lets the message come from either stream.
        const std::string command =
            std::string("\"") + VORLANE_BINARY + "\" response \"" + vorlane::test::filter::kModule + "\" --pins " +
            pins + " --points 3 2>&1 | grep -q '" + (std::string(pins) == "Mode=LP19" ? "LP19" : "Cutof") + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << pins;
        // Without a pipe, the shell passes on the program's own status, which must not be 0.
        const std::string status = std::string("\"") + VORLANE_BINARY + "\" response \"" +
                                   vorlane::test::filter::kModule + "\" --pins " + pins +
                                   " --points 3 > /dev/null 2>&1";
        EXPECT_NE(std::system(status.c_str()), 0) << pins;
    }
}

}  // namespace
