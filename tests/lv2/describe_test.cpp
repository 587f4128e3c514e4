// What a host learns of the bundle through lilv: who made the plug-ins and in which version, the
// effects (the instrument in synth_test.cpp) by name and class, every port named and typed and
// in its group, control ranges with their defaults inside and a unit, enumerations as integer
// ports whose scale points are the module's own list, switches as toggles.
#include <gtest/gtest.h>

#include <lv2/port-groups/port-groups.h>
#include <lv2/port-props/port-props.h>
#include <lv2/units/units.h>

#include <map>
#include <set>

#include "tests/lv2/lilv_rig.h"

namespace vorlane::test::lv2 {
namespace {

// Reads the bundle's descriptions through lilv and compares them with what hosts should see,
// without running a plug-in. The fixture holds the lilv world plus small query helpers that turn
// lilv nodes into bools, strings and maps, so that the tests compare plain values. One test goes
// over the plug-ins, one over their ports, and two compare chosen controls and lists with literal
// tables. Nodes lilv hands over are freed here, while plug-ins and ports belong to the world and
// are only borrowed.
class Description : public ::testing::Test {
protected:
    bool is(const LilvPlugin* plugin, const LilvPort* port, const char* class_uri) {
        return lilv_port_is_a(plugin, port, world_.uri(class_uri));
    }
    bool has(const LilvPlugin* plugin, const LilvPort* port, const char* property) {
        return lilv_port_has_property(plugin, port, world_.uri(property));
    }
    // The symbol of the port's unit ("V"), or the name of an LV2 unit ("coef", "hz"), or "".
    std::string unitOf(const LilvPlugin* plugin, const LilvPort* port) {
        // The caller owns the node lilv_port_get returns, so the paths below that have one end in
        // lilv_node_free. A port without a unit gives null and leaves early with nothing to free.
        LilvNode* unit = lilv_port_get(plugin, port, world_.uri(LV2_UNITS__unit));
        if (unit == nullptr) return "";
        std::string text;
        // A unit is either a reference to a named one, or a description inside the bundle with its
        // own symbol. The second kind is looked up as a further property of the unit node; without
        // a symbol the text stays empty.
        if (lilv_node_is_uri(unit)) {
            text = lilv_node_as_uri(unit);
            // Keeps what follows the '#', so a URI ending in "units#hz" gives "hz". Without a '#',
            // find returns npos, npos + 1 wraps to 0 and the whole URI is kept.
            text = text.substr(text.find('#') + 1);
        } else if (LilvNode* symbol = lilv_world_get(world_.get(), unit, world_.uri(LV2_UNITS__symbol), nullptr)) {
            text = lilv_node_as_string(symbol);
            lilv_node_free(symbol);
        }
        // Freed only now because the lookup of the symbol needs the unit node as its subject;
        // `text` already holds its own copy.
        lilv_node_free(unit);
        return text;
    }
    // The labels by their integer value. The map sorts them whatever order lilv lists them in,
    // which lets the range check read the lowest and highest from its two ends. If two points
    // share a value, the one visited later replaces the other; a port without points gives an
    // empty map.
    std::map<int, std::string> scalePoints(const LilvPlugin* plugin, const LilvPort* port) {
        std::map<int, std::string> points;
        LilvScalePoints* all = lilv_port_get_scale_points(plugin, port);
        LILV_FOREACH(scale_points, i, all) {
            const LilvScalePoint* point = lilv_scale_points_get(all, i);
            points[lilv_node_as_int(lilv_scale_point_get_value(point))] =
                lilv_node_as_string(lilv_scale_point_get_label(point));
        }
        lilv_scale_points_free(all);
        return points;
    }
    // Looks a port up by symbol and records a test failure when there is none. That failure does
    // not stop the test and null is still returned, so a caller that goes on to use the port has
    // to check it first.
    const LilvPort* port(const LilvPlugin* plugin, const char* symbol) {
        LilvNode* node = lilv_new_string(world_.get(), symbol);
        const LilvPort* found = lilv_plugin_get_port_by_symbol(plugin, node);
        // Only the search key is freed; the port found belongs to the plug-in and stays valid.
        lilv_node_free(node);
        if (found == nullptr) ADD_FAILURE() << "no port " << symbol;
        return found;
    }

    // GoogleTest builds a new fixture for each test, so each has its own world. Plug-in and port
    // pointers taken from it must not outlive the test.
    World world_;
};

// Every plug-in as hosts list it: a name starting with "Vorlane", its class, the project's
// author, licence and version, the audio ports in a mono or stereo group.
TEST_F(Description, EveryPluginIsNamedCreditedAndVersioned) {
    struct Expected {
        const char* uri;
        const char* name;
        const char* lv2_class;
        int channels;  // audio inputs (none for the instrument) and outputs
    };
    const Expected table[] = {
        {kFilterUri, "Vorlane Filter (QZ-LPF)", LV2_CORE__FilterPlugin, 1},
        {kDistortionUri, "Vorlane Distortion (QZ-DIST5)", LV2_CORE__DistortionPlugin, 1},
        {kFilterStereoUri, "Vorlane Filter Stereo (QZ-LPF)", LV2_CORE__FilterPlugin, 2},
        {kDistortionStereoUri, "Vorlane Distortion Stereo (QZ-DIST5)", LV2_CORE__DistortionPlugin, 2},
        {"urn:vorlane:lv2:synth", "Vorlane Synth", LV2_CORE__InstrumentPlugin, 2},
        {"urn:vorlane:lv2:patch", "Vorlane Patch", LV2_CORE__InstrumentPlugin, 2},
        {"urn:vorlane:lv2:patch-fx", "Vorlane Patch FX", LV2_CORE__Plugin, 2},
    };
    // Ties the table to the bundle: a plug-in added without a row here fails, as does one that
    // lilv no longer finds.
    EXPECT_EQ(lilv_plugins_size(lilv_world_get_all_plugins(world_.get())), std::size(table));
    // Copies the string and frees the node, with null read as "". Pass it only nodes the caller
    // owns: a borrowed one, such as the result of lilv_plugin_get_uri, would be freed while the
    // world still uses it.
    const auto text = [](LilvNode* node) {
        std::string value = node != nullptr ? lilv_node_as_string(node) : "";
        lilv_node_free(node);
        return value;
    };
    for (const Expected& row : table) {
        SCOPED_TRACE(row.uri);
        const LilvPlugin* plugin = world_.plugin(row.uri);
        // An ASSERT leaves the whole test, so the rows after a plug-in that fails here are not
        // examined.
        ASSERT_TRUE(lilv_plugin_verify(plugin));
        EXPECT_EQ(text(lilv_plugin_get_name(plugin)), row.name);
        EXPECT_TRUE(lilv_world_ask(world_.get(), lilv_plugin_get_uri(plugin), world_.uri(LILV_NS_RDF "type"),
                                   world_.uri(row.lv2_class)));
        EXPECT_TRUE(lilv_plugin_has_feature(plugin, world_.uri(LV2_CORE__hardRTCapable)));
        EXPECT_EQ(text(lilv_plugin_get_author_name(plugin)), "Vorlane developers");
        const LilvNode* uri = lilv_plugin_get_uri(plugin);
        // One property of the plug-in itself as text; a missing property reads as "", which shows
        // up as a mismatch below.
        const auto value = [&](const char* predicate) {
            return text(lilv_world_get(world_.get(), uri, world_.uri(predicate), nullptr));
        };
        EXPECT_EQ(value(LV2_CORE__minorVersion), std::to_string(VORLANE_VERSION_MINOR));
        EXPECT_EQ(value(LV2_CORE__microVersion), std::to_string(VORLANE_VERSION_MICRO));
        EXPECT_EQ(value("http://usefulinc.com/ns/doap#license"), "http://opensource.org/licenses/MIT");
        LilvNode* project = lilv_plugin_get_project(plugin);
        ASSERT_NE(project, nullptr);
        EXPECT_EQ(text(lilv_world_get(world_.get(), project, world_.uri("http://usefulinc.com/ns/doap#name"), nullptr)),
                  "Vorlane");
        lilv_node_free(project);

        // The audio ports: left then right (or the centre of a mono group), in the main groups.
        for (const auto& [direction, group_property] : {std::pair{LV2_CORE__InputPort, LV2_PORT_GROUPS__mainInput},
                                                        std::pair{LV2_CORE__OutputPort, LV2_PORT_GROUPS__mainOutput}}) {
            // Both sides are C strings, so one is made a std::string to compare the characters and
            // not the addresses. The rows of the instrument class expect 0 audio inputs although
            // `channels` is 2; Vorlane Patch FX has the plain plug-in class and so expects 2 in
            // and 2 out.
            const bool instrument_input = row.lv2_class == std::string(LV2_CORE__InstrumentPlugin) &&
                                          direction == std::string(LV2_CORE__InputPort);
            const int expected = instrument_input ? 0 : row.channels;
            // Counts the ports that have both classes at once; the trailing nullptr ends lilv's
            // variable argument list.
            EXPECT_EQ(lilv_plugin_get_num_ports_of_class(plugin, world_.uri(LV2_CORE__AudioPort), world_.uri(direction),
                                                         nullptr),
                      static_cast<uint32_t>(expected));
            // With no ports in this direction there is no main group to ask for.
            if (expected == 0) continue;
            const std::string group = value(group_property);
            EXPECT_TRUE(lilv_world_ask(
                world_.get(), world_.uri(group), world_.uri(LILV_NS_RDF "type"),
                world_.uri(row.channels == 2 ? LV2_PORT_GROUPS__StereoGroup : LV2_PORT_GROUPS__MonoGroup)))
                << group;
            const char* designations[] = {LV2_PORT_GROUPS__left, LV2_PORT_GROUPS__right};
            for (int channel = 0; channel < expected; ++channel) {
                const LilvPort* port = lilv_plugin_get_port_by_designation(
                    plugin, world_.uri(direction),
                    world_.uri(row.channels == 2 ? designations[channel] : LV2_PORT_GROUPS__center));
                ASSERT_NE(port, nullptr) << direction << " " << channel;
                EXPECT_TRUE(is(plugin, port, LV2_CORE__AudioPort));
                // The link has to hold from both ends: the plug-in names its main group, and each
                // designated port names that same group.
                EXPECT_EQ(text(lilv_port_get(plugin, port, world_.uri(LV2_PORT_GROUPS__group))), group);
            }
        }
    }
}

// Every port of every plug-in: a unique symbol and a name; every control a range that holds
// its default, and either a unit or an integer enumeration whose scale points cover the range.
TEST_F(Description, EveryPortIsDescribed) {
    const LilvPlugins* plugins = lilv_world_get_all_plugins(world_.get());
    ASSERT_EQ(lilv_plugins_size(plugins), 7u);  // the instrument, the effects mono and stereo, the patch players
    LILV_FOREACH(plugins, i, plugins) {
        const LilvPlugin* plugin = lilv_plugins_get(plugins, i);
        SCOPED_TRACE(lilv_node_as_uri(lilv_plugin_get_uri(plugin)));
        const uint32_t count = lilv_plugin_get_num_ports(plugin);
        // Filled by port index, so each needs room for all ports, including those without a range.
        // lilv writes NaN where a value is missing, and since comparisons with NaN are false, a
        // control lacking its minimum, maximum or default fails the range checks below.
        std::vector<float> low(count), high(count), fallback(count);
        lilv_plugin_get_port_ranges_float(plugin, low.data(), high.data(), fallback.data());
        std::set<std::string> symbols;
        for (uint32_t index = 0; index < count; ++index) {
            const LilvPort* port = lilv_plugin_get_port_by_index(plugin, index);
            const std::string symbol = lilv_node_as_string(lilv_port_get_symbol(plugin, port));
            SCOPED_TRACE(symbol);
            // insert reports false in `second` when the symbol is already there, which is how a
            // duplicate is caught.
            EXPECT_TRUE(symbols.insert(symbol).second);
            LilvNode* name = lilv_port_get_name(plugin, port);
            ASSERT_NE(name, nullptr);
            EXPECT_FALSE(std::string(lilv_node_as_string(name)).empty());
            lilv_node_free(name);
            // Audio and atom ports carry signals or events and need no range or unit. Whatever is
            // left must be a control input.
            if (is(plugin, port, LV2_CORE__AudioPort) || is(plugin, port, LV2_ATOM__AtomPort)) continue;
            ASSERT_TRUE(is(plugin, port, LV2_CORE__ControlPort));
            EXPECT_TRUE(is(plugin, port, LV2_CORE__InputPort));
            EXPECT_LT(low[index], high[index]);
            EXPECT_LE(low[index], fallback[index]);
            EXPECT_LE(fallback[index], high[index]);
            // Switches are tested before enumerations because they may have scale points too
            // ("off" and "on") without being marked as enumerations; they are held to exactly 0
            // and 1.
            if (has(plugin, port, LV2_CORE__toggled)) {
                EXPECT_TRUE(has(plugin, port, LV2_CORE__integer));
                EXPECT_EQ(low[index], 0.0f);
                EXPECT_EQ(high[index], 1.0f);
            } else if (has(plugin, port, LV2_CORE__enumeration)) {
                EXPECT_TRUE(has(plugin, port, LV2_CORE__integer));
                const auto points = scalePoints(plugin, port);
                ASSERT_FALSE(points.empty());
                // The first and last keys of the sorted map must be the ends of the range, so
                // "over" with points 0 to 5 needs the range 0 to 5.
                EXPECT_EQ(static_cast<float>(points.begin()->first), low[index]);
                EXPECT_EQ(static_cast<float>(points.rbegin()->first), high[index]);
                EXPECT_TRUE(points.contains(static_cast<int>(fallback[index])));
            } else {
                EXPECT_NE(unitOf(plugin, port), "");
            }
        }
    }
}

// The ports a musician touches, as the modules define them.
TEST_F(Description, ControlsCarryTheModulesNamesRangesAndUnits) {
    struct Expected {
        const char* uri;
        const char* symbol;
        const char* name;
        float low, high, fallback;
        const char* unit;
    };
    // The cutoff limits follow from one octave per volt: 440 · 2^(0 - 5) = 13.75 Hz and 440 ·
    // 2^(10.5 - 5) ≈ 19912.13 Hz. The top of the gain is 20 · log10(4) ≈ 12.0412 dB. An empty unit
    // marks the enumerations and the switch, for which unitOf finds none.
    const Expected table[] = {
        // 0 … 10.5 V in Hz, 5 V = 440 Hz.
        {kFilterUri, "cutoff", "Cutoff", 13.75f, 19912.1289f, 440.0f, "hz"},
        {kFilterStereoUri, "cutoff", "Cutoff", 13.75f, 19912.1289f, 440.0f, "hz"},
        {kFilterUri, "res", "Res", 0.0f, 1.0f, 0.0f, "coef"},
        {kFilterUri, "svf_poles", "SVF Poles", 0.0f, 1.0f, 0.0f, "coef"},
        {kFilterUri, "mode", "Mode", 0.0f, 31.0f, 12.0f, ""},
        {kDistortionUri, "distortion", "Distortion", 0.0f, 1.0f, 1.0f, "coef"},
        {kDistortionUri, "boost_in", "Boost in", 0.0f, 8.0f, 1.0f, "coef"},
        // Factors 0 … 1 and 0 … 4 in dB, 0 as -80 dB.
        {kDistortionUri, "level", "Level", -80.0f, 0.0f, 0.0f, "db"},
        {kDistortionStereoUri, "gain", "Gain", -80.0f, 12.0412006f, 0.0f, "db"},
        {kDistortionUri, "dist_on", "Dist On", 0.0f, 1.0f, 1.0f, ""},
        {kDistortionUri, "over", "over", 0.0f, 5.0f, 0.0f, ""},
    };
    for (const Expected& row : table) {
        SCOPED_TRACE(row.symbol);
        const LilvPlugin* plugin = world_.plugin(row.uri);
        const LilvPort* found = port(plugin, row.symbol);
        ASSERT_NE(found, nullptr);
        LilvNode* name = lilv_port_get_name(plugin, found);
        EXPECT_STREQ(lilv_node_as_string(name), row.name);
        lilv_node_free(name);
        LilvNode *fallback = nullptr, *low = nullptr, *high = nullptr;
        // lilv takes the default first, then minimum and maximum. It hands over new nodes, hence
        // the three frees after the comparisons.
        lilv_port_get_range(plugin, found, &fallback, &low, &high);
        // Compared exactly, without a tolerance, so the table's literals must round to the same
        // floats as the numbers in the bundle.
        EXPECT_EQ(lilv_node_as_float(low), row.low);
        EXPECT_EQ(lilv_node_as_float(high), row.high);
        EXPECT_EQ(lilv_node_as_float(fallback), row.fallback);
        lilv_node_free(fallback);
        lilv_node_free(low);
        lilv_node_free(high);
        EXPECT_EQ(unitOf(plugin, found), row.unit);
    }
    const LilvPlugin* filter = world_.plugin(kFilterUri);
    EXPECT_TRUE(has(filter, port(filter, "cutoff"), LV2_PORT_PROPS__logarithmic));
    const LilvPlugin* distortion = world_.plugin(kDistortionUri);
    EXPECT_TRUE(has(distortion, port(distortion, "dist_on"), LV2_CORE__toggled));
    EXPECT_FALSE(has(distortion, port(distortion, "dist_on"), LV2_CORE__enumeration));
    // Not every pin is a port: the voice reset and the two pins no routine reads stay inside.
    for (const char* hidden : {"voice", "limiter", "boost_out"}) {
        LilvNode* node = lilv_new_string(world_.get(), hidden);
        // Asks lilv directly because the fixture's port() would record a failure for the null that
        // is wanted here.
        EXPECT_EQ(lilv_plugin_get_port_by_symbol(world_.plugin(kDistortionUri), node), nullptr) << hidden;
        lilv_node_free(node);
    }
}

TEST_F(Description, EnumerationsOfferTheModulesLists) {
    const auto mode = scalePoints(world_.plugin(kFilterUri), port(world_.plugin(kFilterUri), "mode"));
    // Matches the range 0 to 31 of "mode" in the table of controls. It stops the test on a
    // different count, before at() could throw for a missing value.
    ASSERT_EQ(mode.size(), 32u);
    EXPECT_EQ(mode.at(0), "--");
    EXPECT_EQ(mode.at(12), "LP12");
    EXPECT_EQ(mode.at(21), "SvBp");
    EXPECT_EQ(mode.at(31), "Vcs3*");
    const LilvPlugin* distortion = world_.plugin(kDistortionUri);
    // The whole map is compared, so an extra, missing or renumbered entry fails as well as a
    // changed label.
    EXPECT_EQ(
        scalePoints(distortion, port(distortion, "over")),
        (std::map<int, std::string>{{0, "x1 A"}, {1, "x2 A"}, {2, "x4 A"}, {3, "x1 B"}, {4, "x2 B"}, {5, "x4 B"}}));
    EXPECT_EQ(scalePoints(distortion, port(distortion, "dist_on")),
              (std::map<int, std::string>{{0, "off"}, {1, "on"}}));
}

}  // namespace
}  // namespace vorlane::test::lv2
