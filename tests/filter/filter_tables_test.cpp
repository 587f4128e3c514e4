// The fourteen shared coefficient tables: their contents against the reference computation, and
// the rule that a group is computed only when its first table is new.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "tests/filter/filter_rig.h"

namespace {

using vorlane::test::filter::hostAt;
using vorlane::test::filter::kModule;

struct TableSize {
    const char* name;
    std::size_t floats;
};
constexpr TableSize kSizes[] = {{"m_ok0-pitch", 10552},   {"m_ok0_2-pitch", 10552}, {"m_os0-pitch", 10552},
                                {"m_oslo-pitch", 10552},  {"m-oslo1-pitch", 10552}, {"m_ohp-pitch", 10552},
                                {"m_oslo1-pitch", 10552}, {"m_o_Tanh", 20002},      {"m_QZ-SV-volt", 10002},
                                {"m_QZ-SV-res", 10002},   {"m_ok0_18_b", 10402},    {"m_or0_18_b", 10402},
                                {"m_ok0_18_bo", 10402},   {"m_or0_18_bo", 10402}};

const float* shared(vorlane::host::Host& host, const TableSize& table) {
    return host.engine().sharedTables().allocate(table.name, table.floats).data;
}

TEST(FilterTables, EveryEntryEqualsTheReferenceAndTheSpareReadsZero) {
    for (double rate : {44100.0, 48000.0, 96000.0}) {
        vorlane::host::Host host(hostAt(rate));
        host.add("f", kModule);
        host.run(1);
        const vorlane::test::filter_reference::Tables reference(static_cast<float>(rate));
        for (const TableSize& table : kSizes) {
            ASSERT_EQ(host.engine().sharedTables().size(table.name), table.floats) << table.name;
            const float* got = shared(host, table);
            const std::vector<float>& expected = reference.named(table.name);
            for (std::size_t i = 0; i < table.floats; ++i)
                ASSERT_EQ(std::bit_cast<uint32_t>(got[i]), std::bit_cast<uint32_t>(expected[i]))
                    << table.name << " at " << rate << " Hz, entry " << i << ": " << got[i] << " vs " << expected[i];
            EXPECT_EQ(got[table.floats - 1], 0.0f) << table.name;
        }
    }
}

// Tables that exist before the filter opens are used as they are; a group is computed only when
// its first-named table comes back new, whatever the others in the group do.
struct GroupCase {
    const char* existing;    // created (with a marker) before the filter opens
    const char* left_alone;  // another table of the same group (if any): stays zero
    const char* computed;    // a table of another group: computed as usual
};

class FilterTableGroups : public ::testing::TestWithParam<GroupCase> {};

TEST_P(FilterTableGroups, AGroupIsComputedOnlyWhenItsFirstTableIsNew) {
    const GroupCase c = GetParam();
    vorlane::host::Host host(hostAt(48000));
    auto find = [](const char* name) {
        for (const TableSize& table : kSizes)
            if (std::string(table.name) == name) return table;
        return kSizes[0];
    };
    float* marked = host.engine().sharedTables().allocate(c.existing, find(c.existing).floats).data;
    marked[5] = 7.0f;
    host.add("f", kModule);
    host.run(1);
    EXPECT_EQ(marked[5], 7.0f);
    EXPECT_EQ(marked[6], 0.0f);
    if (c.left_alone != nullptr) {
        EXPECT_EQ(shared(host, find(c.left_alone))[5], 0.0f) << c.left_alone;
    }
    EXPECT_NE(shared(host, find(c.computed))[5], 0.0f) << c.computed;
}

INSTANTIATE_TEST_SUITE_P(Groups, FilterTableGroups,
                         ::testing::Values(GroupCase{"m_ok0-pitch", "m_oslo1-pitch", "m_ok0_18_b"},
                                           GroupCase{"m_ok0_18_b", "m_or0_18_bo", "m_ok0-pitch"},
                                           GroupCase{"m_o_Tanh", nullptr, "m_QZ-SV-volt"},
                                           GroupCase{"m_QZ-SV-volt", "m_QZ-SV-res", "m_o_Tanh"}));

TEST(FilterTables, ALaterTableOfANewGroupIsOverwritten) {
    vorlane::host::Host host(hostAt(48000));
    float* marked = host.engine().sharedTables().allocate("m_os0-pitch", 10552).data;
    marked[5] = 7.0f;
    host.add("f", kModule);
    host.run(1);
    EXPECT_EQ(marked[5], vorlane::test::filter_reference::Tables(48000.0f).os0[5]);
}

TEST(FilterTables, AnInstanceFindingEveryTableComputesNoEntry) {
    vorlane::host::Host host(hostAt(48000));
    for (const TableSize& table : kSizes)
        host.engine().sharedTables().allocate(table.name, table.floats).data[0] = 3.0f;
    host.add("a", kModule);
    host.add("b", kModule);
    host.run(1);
    for (const TableSize& table : kSizes) {
        const float* data = shared(host, table);
        EXPECT_EQ(data[0], 3.0f) << table.name;
        EXPECT_EQ(data[1], 0.0f) << table.name;
    }
}

}  // namespace

namespace {

// A name already taken by a smaller block: the host gives no memory. The filter modes then write
// silence instead of reading through a null table; the bypass needs no table and still passes.
TEST(FilterTables, WithoutATableTheFilterModesAreSilentAndBypassStillPasses) {
    vorlane::test::filter::FilterRig rig(
        vorlane::test::filter::makeSignals(
            3000, [](std::size_t n) { return vorlane::test::filter::sineAt(300.0, 48000, n, 0.5); },
            [](std::size_t) { return 0.5f; }, [](std::size_t) { return 0.5f; }, [](std::size_t) { return 0.5f; }),
        48000);
    rig.host.engine().sharedTables().allocate("m_QZ-SV-res", 10);
    rig.addFilter("sv", vorlane::test::filter_reference::kSvLp);
    rig.addFilter("mg", vorlane::test::filter_reference::kMg);
    rig.addFilter("bypass", vorlane::test::filter_reference::kBypass);
    rig.run();
    for (const char* name : {"sv", "mg"})
        for (float v : rig.out(name)) ASSERT_EQ(v, 0.0f) << name;
    EXPECT_EQ(vorlane::test::filter::firstDifference(rig.out("bypass"), rig.signals.in), rig.signals.size());
    EXPECT_FALSE(rig.host.engine().warnings().empty());
}

}  // namespace
