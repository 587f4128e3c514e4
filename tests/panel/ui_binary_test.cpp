// The UI binary as an LV2 host loads it (dlopen, lv2ui_descriptor), on a private X server: it
// opens its window at the panel's size times the host's scale factor, takes port values and the
// instrument's messages, draws, and is made and closed a hundred times (the sanitizer build's
// leak checker watches that run); a patch player's panel asks which patch plays and shows it.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <lv2/atom/forge.h>
#include <lv2/options/options.h>
#include <lv2/patch/patch.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "lv2/player_properties.h"
#include "lv2/ui/panel.h"
#include "lv2/ui/panel_messages.h"
#include "tests/panel/x_server.h"

namespace vorlane::test::panel {
namespace {

// Stands in for the host's URI table. Ids start at 1 because LV2 keeps 0 for no URID, and the same
// URI gets the same id for the table's lifetime.
class UridMap {
public:
    LV2_URID map(const char* uri) {
        // The new id is worked out before the insertion, so the first URI gets 1. For a known URI
        // try_emplace changes nothing and the stored id is returned.
        return ids_.try_emplace(uri, static_cast<LV2_URID>(ids_.size() + 1)).first->second;
    }
    LV2_URID_Map* feature() { return &map_; }

private:
    static LV2_URID callback(LV2_URID_Map_Handle handle, const char* uri) {
        return static_cast<UridMap*>(handle)->map(uri);
    }
    std::map<std::string, LV2_URID> ids_;
    // Holds this object's address as its handle, so a UridMap must stay where it was made.
    LV2_URID_Map map_{this, callback};
};

// One host's side of the conversation. Its address is both the controller and the resize handle
// given to the UI, so it must outlive every UI opened with it. The atoms it builds use its own
// map, and only a UI opened with that same host reads their ids correctly.
struct UiHost {
    UridMap map;
    std::vector<std::pair<int, int>> sizes;  // what the UI asked for through ui:resize
    float scale = 1.0f;
    std::vector<uint8_t> message;
    std::vector<uint8_t> patch_set;
    struct Write {
        uint32_t port, format;
        std::vector<uint8_t> bytes;
    };
    std::vector<Write> writes;  // what the UI wrote to the plug-in

    static int resize(LV2UI_Feature_Handle handle, int width, int height) {
        static_cast<UiHost*>(handle)->sizes.emplace_back(width, height);
        return 0;
    }
    static void write(LV2UI_Controller controller, uint32_t port, uint32_t size, uint32_t format, const void* data) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        // The bytes are copied because the UI's buffer need only last for the call.
        static_cast<UiHost*>(controller)->writes.push_back({port, format, {bytes, bytes + size}});
    }

    // A player's patch:Set of a property to a path or a text.
    void makePatchSet(const char* property, const char* type, const std::string& value) {
        // The 256 spare bytes leave room for the atom headers, keys and padding around the text.
        // Callers pass the whole buffer's size, and the object's own header says where its content
        // ends.
        patch_set.assign(value.size() + 256, 0);
        LV2_Atom_Forge forge;
        lv2_atom_forge_init(&forge, map.feature());
        lv2_atom_forge_set_buffer(&forge, patch_set.data(), patch_set.size());
        LV2_Atom_Forge_Frame frame;
        lv2_atom_forge_object(&forge, &frame, 0, map.map(LV2_PATCH__Set));
        lv2_atom_forge_key(&forge, map.map(LV2_PATCH__property));
        lv2_atom_forge_urid(&forge, map.map(property));
        lv2_atom_forge_key(&forge, map.map(LV2_PATCH__value));
        lv2_atom_forge_typed_string(&forge, map.map(type), value.c_str(), static_cast<uint32_t>(value.size()));
        lv2_atom_forge_pop(&forge, &frame);
    }

    // A message as the instrument sends it: a sine at half scale.
    void makeMessage() {
        std::vector<float> samples(lv2::kPanelTapSamples);
        // 0.0288 radians a sample is about 220 Hz at the 48000 Hz rate sent with it.
        for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = 0.5f * std::sin(static_cast<float>(i) * 0.0288f);
        message.assign(sizeof(float) * samples.size() + 512, 0);
        LV2_Atom_Forge forge;
        lv2_atom_forge_init(&forge, map.feature());
        lv2_atom_forge_set_buffer(&forge, message.data(), message.size());
        LV2_Atom_Forge_Frame frame;
        lv2_atom_forge_object(&forge, &frame, 0, map.map(lv2::kPanelMessage));
        lv2_atom_forge_key(&forge, map.map(lv2::kPanelRate));
        lv2_atom_forge_float(&forge, 48000.0f);
        lv2_atom_forge_key(&forge, map.map(lv2::kPanelName));
        // The length leaves out the terminator, which the forge adds itself.
        lv2_atom_forge_string(&forge, "vorlane-synth", 13);
        lv2_atom_forge_key(&forge, map.map(lv2::kPanelSamples));
        lv2_atom_forge_vector(&forge, sizeof(float), forge.Float, static_cast<uint32_t>(samples.size()),
                              samples.data());
        lv2_atom_forge_pop(&forge, &frame);
    }
};

class UiBinary : public testing::Test {
protected:
    void SetUp() override {
        // Set before the library is loaded or any window is opened, so that the UI connects to the
        // private server. The server is a member of the fixture and therefore already exists here.
        setenv("DISPLAY", server_.display().c_str(), 1);
        // RTLD_NOW makes a missing symbol fail at this point with a message, not later in the
        // middle of a test.
        library_ = dlopen((std::string(VORLANE_LV2_BUNDLE) + "/vorlane_ui.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library_, nullptr) << dlerror();
        const auto entry = reinterpret_cast<const LV2UI_Descriptor* (*)(uint32_t)>(dlsym(library_, "lv2ui_descriptor"));
        ASSERT_NE(entry, nullptr);
        descriptor_ = entry(0);
        ASSERT_NE(descriptor_, nullptr);
        EXPECT_STREQ(descriptor_->URI, lv2::kUiUri);
        // A null answer past the last descriptor is how a host knows where the list ends.
        EXPECT_EQ(entry(1), nullptr);
    }
    void TearDown() override {
        // TearDown also runs when an assertion in SetUp has failed, so the library may never have
        // been opened. The descriptor points into the library, so every UI must be cleaned up
        // before this.
        if (library_ != nullptr) dlclose(library_);
    }

    LV2UI_Handle open(UiHost& host, LV2UI_Widget& widget, const char* plugin = "urn:vorlane:lv2:synth") {
        // The resize, feature and option structures live only until this function returns. The
        // scale and the URI map belong to the host and last longer.
        LV2UI_Resize resize{&host, UiHost::resize};
        const LV2_Feature map_feature{LV2_URID__map, host.map.feature()};
        const LV2_Feature resize_feature{LV2_UI__resize, &resize};
        // The scale is passed by pointer with its size and type. The zeroed second entry ends the
        // option list, as the null pointer ends the feature list.
        LV2_Options_Option options[] = {{LV2_OPTIONS_INSTANCE, 0, host.map.map(LV2_UI__scaleFactor), sizeof(float),
                                         host.map.map(LV2_ATOM__Float), &host.scale},
                                        {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr}};
        const LV2_Feature options_feature{LV2_OPTIONS__options, options};
        const LV2_Feature* features[] = {&map_feature, &resize_feature, &options_feature, nullptr};
        return descriptor_->instantiate(descriptor_, plugin, VORLANE_LV2_BUNDLE, UiHost::write, &host, &widget,
                                        features);
    }

    XServer server_;
    void* library_ = nullptr;
    const LV2UI_Descriptor* descriptor_ = nullptr;
};

TEST_F(UiBinary, OpensAtThePanelsSizeTimesTheHostsScale) {
    for (const float scale : {1.0f, 2.0f}) {
        UiHost host;
        host.scale = scale;
        LV2UI_Widget widget = nullptr;
        LV2UI_Handle ui = open(host, widget);
        ASSERT_NE(ui, nullptr);
        EXPECT_NE(widget, nullptr);
        // The size request must come during instantiation, once, since nothing else has been
        // called on the UI yet.
        ASSERT_EQ(host.sizes.size(), 1u);
        EXPECT_EQ(host.sizes.front(), std::make_pair(static_cast<int>(lv2::ui::kPanelWidth * scale),
                                                     static_cast<int>(lv2::ui::kPanelHeight * scale)));
        descriptor_->cleanup(ui);
    }
}

TEST_F(UiBinary, IsMadeAndClosedAHundredTimes) {
    UiHost host;
    host.makeMessage();
    // The interface belongs to the descriptor and not to an instance, so it is fetched once and
    // used with every handle.
    const auto* idle = static_cast<const LV2UI_Idle_Interface*>(descriptor_->extension_data(LV2_UI__idleInterface));
    ASSERT_NE(idle, nullptr);
    const uint32_t event_transfer = host.map.map(LV2_ATOM__eventTransfer);
    for (int round = 0; round < 100; ++round) {
        LV2UI_Widget widget = nullptr;
        LV2UI_Handle ui = open(host, widget);
        ASSERT_NE(ui, nullptr) << "round " << round;
        // Format 0 means a plain float. The values run from 1.5 at port 3 to 4 at port 8.
        for (uint32_t port = 3; port < 9; ++port) {
            const float value = 0.5f * static_cast<float>(port);
            descriptor_->port_event(ui, port, sizeof(float), 0, &value);
        }
        descriptor_->port_event(ui, 9, static_cast<uint32_t>(host.message.size()), event_transfer, host.message.data());
        // Zero means the UI is still open; any other answer would tell the host that it had
        // closed.
        EXPECT_EQ(idle->idle(ui), 0);
        // Cleaned up inside the round, so no two UIs are open at once and each round begins with a
        // new window.
        descriptor_->cleanup(ui);
    }
    // A player's panel too, shown a patch (its waves displayed) every round.
    host.makePatchSet(lv2::kPlayerFileProperty, LV2_ATOM__Path,
                      std::string(VORLANE_LV2_BUNDLE) + "/vorlane-synth.json");
    // The same host serves these rounds too, so the ids in the message built earlier still hold
    // and it can be sent again unchanged.
    for (int round = 0; round < 20; ++round) {
        LV2UI_Widget widget = nullptr;
        LV2UI_Handle ui = open(host, widget, "urn:vorlane:lv2:patch");
        ASSERT_NE(ui, nullptr) << "round " << round;
        // On the player, port 1 carries messages to the panel, both the patch's properties and the
        // samples.
        descriptor_->port_event(ui, 1, static_cast<uint32_t>(host.patch_set.size()), event_transfer,
                                host.patch_set.data());
        descriptor_->port_event(ui, 1, static_cast<uint32_t>(host.message.size()), event_transfer, host.message.data());
        EXPECT_EQ(idle->idle(ui), 0);
        descriptor_->cleanup(ui);
    }
}

// Opened, a player's panel asks the plug-in which patch plays (a patch:Get on its control port),
// and takes the answer's file and macro labels.
TEST_F(UiBinary, APlayersPanelAsksWhichPatchPlays) {
    UiHost host;
    LV2UI_Widget widget = nullptr;
    LV2UI_Handle ui = open(host, widget, "urn:vorlane:lv2:patch");
    ASSERT_NE(ui, nullptr);
    // The question is sent during instantiation, before the host has delivered any event.
    ASSERT_EQ(host.writes.size(), 1u);
    const UiHost::Write& get = host.writes.front();
    EXPECT_EQ(get.port, 0u);
    EXPECT_EQ(get.format, host.map.map(LV2_ATOM__eventTransfer));
    // The size is checked before the bytes are read as an object, as a shorter write would be read
    // past its end.
    ASSERT_GE(get.bytes.size(), sizeof(LV2_Atom_Object));
    const auto* object = reinterpret_cast<const LV2_Atom_Object*>(get.bytes.data());
    // The comparison works because the UI mapped its URIs through this same host.
    EXPECT_EQ(object->atom.type, host.map.map(LV2_ATOM__Object));
    EXPECT_EQ(object->body.otype, host.map.map(LV2_PATCH__Get));
    const uint32_t event_transfer = host.map.map(LV2_ATOM__eventTransfer);
    // A label arrives in the same kind of message as the file, told apart by its property. The
    // panel's title cannot be read through the descriptor, so what is checked is that the UI takes
    // the answer and stays open.
    host.makePatchSet("urn:vorlane:lv2:patch#macro_1", LV2_ATOM__String, "Cutoff: flt.Cutoff 2 … 9 V, linear");
    descriptor_->port_event(ui, 1, static_cast<uint32_t>(host.patch_set.size()), event_transfer, host.patch_set.data());
    const auto* idle = static_cast<const LV2UI_Idle_Interface*>(descriptor_->extension_data(LV2_UI__idleInterface));
    EXPECT_EQ(idle->idle(ui), 0);
    descriptor_->cleanup(ui);

    // A fresh host starts with an empty list of writes, so the player's question cannot be
    // mistaken for one from the synth.
    UiHost synth_host;
    ui = open(synth_host, widget);
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(synth_host.writes.empty());  // the synth has no patch to ask for
    descriptor_->cleanup(ui);
}

}  // namespace
}  // namespace vorlane::test::panel
