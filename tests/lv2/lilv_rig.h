/*
 * Lets a test load a bundle, make an instance of one of its plug-ins and push audio through it.
 * World holds the lilv world and the nodes made from it, UridMap numbers URIs for the plug-in, and
 * Running ties an instance to the memory its ports point at. A Running keeps a plug-in pointer
 * that belongs to the World, so the World has to outlive it. Control values are written into
 * memory the plug-in is connected to, and process() goes round a loop of callback, copy in, run
 * and copy out.
 */
#pragma once
// The bundle seen through lilv, the reference LV2 host library: a world that loaded the bundle
// (the build folder's, or a copy of it), and a plug-in instance run block by block as an LV2 host runs it
// (URID map and the maximum block length given as features, controls read at each run).
#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace vorlane::test::lv2 {

inline constexpr const char* kFilterUri = "urn:vorlane:lv2:filter";
inline constexpr const char* kDistortionUri = "urn:vorlane:lv2:distortion";
inline constexpr const char* kFilterStereoUri = "urn:vorlane:lv2:filter-stereo";
inline constexpr const char* kDistortionStereoUri = "urn:vorlane:lv2:distortion-stereo";

// URIs to numbers, as a host's map does.
class UridMap {
public:
    // The feature points at map_, and map_ carries `this` as its handle, so a copied object would
    // still call back into the old one.
    UridMap() : feature_{LV2_URID__map, &map_} {}
    UridMap(const UridMap&) = delete;
    UridMap& operator=(const UridMap&) = delete;
    LV2_URID map(const char* uri) {
        // The number is worked out before the insertion, so the first URI gets 1 and the second 2,
        // leaving 0 free, which LV2 reserves for no URID. A URI seen before keeps its first
        // number, since try_emplace leaves an existing entry alone.
        auto [at, added] = ids_.try_emplace(uri, static_cast<LV2_URID>(ids_.size() + 1));
        return at->second;
    }
    const LV2_Feature* feature() const { return &feature_; }

private:
    // LV2 calls a plain C function, so the handle brings back the object whose table is to be
    // used.
    static LV2_URID callback(LV2_URID_Map_Handle handle, const char* uri) {
        return static_cast<UridMap*>(handle)->map(uri);
    }
    std::map<std::string, LV2_URID> ids_;
    LV2_URID_Map map_{this, callback};
    LV2_Feature feature_;
};

// Owns the lilv world and each node made by uri(); plug-in pointers handed out by plugin() belong
// to the world and end with it.
class World {
public:
#ifdef VORLANE_LV2_BUNDLE
    World() : World(VORLANE_LV2_BUNDLE) {}
#endif
    explicit World(const std::string& bundle_folder) : world_(lilv_world_new()) {
        // lilv wants a bundle's URI to end in a slash, as it names a folder, so one is added to
        // the path here.
        LilvNode* bundle = lilv_new_file_uri(world_, nullptr, (bundle_folder + "/").c_str());
        lilv_world_load_bundle(world_, bundle);
        lilv_node_free(bundle);
    }
    ~World() {
        // Nodes belong to the world they were made in, so they are freed ahead of it.
        for (LilvNode* node : nodes_) lilv_node_free(node);
        lilv_world_free(world_);
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    LilvWorld* get() const { return world_; }
    // A node kept until the world goes.
    const LilvNode* uri(const std::string& text) {
        nodes_.push_back(lilv_new_uri(world_, text.c_str()));
        return nodes_.back();
    }
    const LilvPlugin* plugin(const std::string& plugin_uri) {
        const LilvPlugin* found = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world_), uri(plugin_uri));
        // A wrong URI or a bundle that did not load ends here with a clear message, so callers get
        // a plug-in that is not null.
        if (found == nullptr) throw std::runtime_error("the bundle has no plug-in " + plugin_uri);
        return found;
    }

private:
    LilvWorld* world_;
    std::vector<LilvNode*> nodes_;
};

// One instance with its audio buffers and control values; controls start at their defaults.
class Running {
public:
    Running(World& world, const std::string& plugin_uri, double rate, int max_block)
        : plugin_(world.plugin(plugin_uri)), max_block_(max_block) {
        // The option stores the address of max_block_, not its value, so both live in the object
        // and stay put as long as the instance does.
        options_[0] = {LV2_OPTIONS_INSTANCE,    0,          map_.map(LV2_BUF_SIZE__maxBlockLength), sizeof(int32_t),
                       map_.map(LV2_ATOM__Int), &max_block_};
        // A zeroed entry ends the option list, as the null pointer ends the feature list below.
        options_[1] = {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr};
        options_feature_ = {LV2_OPTIONS__options, options_};
        const LV2_Feature* features[] = {map_.feature(), &options_feature_, nullptr};
        instance_ = lilv_plugin_instantiate(plugin_, rate, features);
        if (instance_ == nullptr) throw std::runtime_error("cannot instantiate " + plugin_uri);
        const uint32_t ports = lilv_plugin_get_num_ports(plugin_);
        // Both vectors get their final size before a port is connected. The plug-in keeps the
        // addresses of their elements, so resizing either one later would leave it reading and
        // writing freed memory.
        controls_.assign(ports, 0.0f);
        buffers_.resize(ports);
        std::vector<float> defaults(ports, 0.0f);
        lilv_plugin_get_port_ranges_float(plugin_, nullptr, nullptr, defaults.data());
        LilvNode* audio = lilv_new_uri(world.get(), LV2_CORE__AudioPort);
        for (uint32_t i = 0; i < ports; ++i) {
            const LilvPort* port = lilv_plugin_get_port_by_index(plugin_, i);
            // Tests name ports by symbol, so they do not depend on the port order in the bundle's
            // data.
            symbols_[lilv_node_as_string(lilv_port_get_symbol(plugin_, port))] = i;
            // An audio port gets a buffer of max_block samples; each other port is treated as one
            // float starting at its default.
            if (lilv_port_is_a(plugin_, port, audio)) {
                buffers_[i].assign(static_cast<std::size_t>(max_block), 0.0f);
                lilv_instance_connect_port(instance_, i, buffers_[i].data());
            } else {
                controls_[i] = defaults[i];
                lilv_instance_connect_port(instance_, i, &controls_[i]);
            }
        }
        lilv_node_free(audio);
        lilv_instance_activate(instance_);
    }
    ~Running() {
        // Deactivation pairs with the activation in the constructor and has to come before the
        // instance is freed.
        lilv_instance_deactivate(instance_);
        lilv_instance_free(instance_);
    }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

    uint32_t port(const std::string& symbol) const {
        auto found = symbols_.find(symbol);
        if (found == symbols_.end()) throw std::runtime_error("no port " + symbol);
        return found->second;
    }
    // Gives the very float the port is connected to, so an assignment takes effect at the next
    // run. An unknown symbol throws.
    float& control(const std::string& symbol) { return controls_[port(symbol)]; }
    // Only audio ports have samples here; the vector of a control port stays empty.
    float* audio(const std::string& symbol) { return buffers_[port(symbol)].data(); }
    // `samples` may be at most the max_block given to the constructor, which is the length of each
    // audio buffer.
    void run(uint32_t samples) { lilv_instance_run(instance_, samples); }
    // Starts the plug-in afresh as a host does between two takes; connections, control values and
    // buffer contents stay as they are.
    void reactivate() {
        lilv_instance_deactivate(instance_);
        lilv_instance_activate(instance_);
    }

    // Feeds each input through the audio port of the same place in `in_symbols`, in blocks of
    // `block`, calling `before(block_index)` ahead of each run, and returns what the ports
    // `out_symbols` gave.
    template <typename BeforeBlock>
    std::vector<std::vector<float>> process(const std::vector<std::vector<float>>& inputs,
                                            const std::vector<std::string>& in_symbols,
                                            const std::vector<std::string>& out_symbols, int block,
                                            BeforeBlock before) {
        // The first input sets the length, so there must be at least one, and the others must be
        // no shorter.
        const std::size_t length = inputs.front().size();
        std::vector<std::vector<float>> outputs(out_symbols.size());
        // `block` must be above 0, or the loop would not advance, and no larger than max_block.
        // With 10 samples and a block of 4 the runs take 4, 4 and 2 samples at indexes 0, 1 and 2.
        for (std::size_t start = 0, index = 0; start < length; start += static_cast<std::size_t>(block), ++index) {
            const std::size_t count = std::min(length - start, static_cast<std::size_t>(block));
            // Comes ahead of the copy and the run, so a control changed in the callback counts for
            // this whole block, while anything it writes to a listed input buffer is overwritten.
            before(index);
            for (std::size_t i = 0; i < inputs.size(); ++i)
                std::copy(inputs[i].begin() + static_cast<std::ptrdiff_t>(start),
                          inputs[i].begin() + static_cast<std::ptrdiff_t>(start + count), audio(in_symbols[i]));
            run(static_cast<uint32_t>(count));
            // The next run writes over the same buffers, so each block's output is appended now.
            for (std::size_t i = 0; i < out_symbols.size(); ++i)
                outputs[i].insert(outputs[i].end(), audio(out_symbols[i]), audio(out_symbols[i]) + count);
        }
        return outputs;
    }
    // A mono effect: "in" to "out".
    template <typename BeforeBlock>
    std::vector<float> process(const std::vector<float>& input, int block, BeforeBlock before) {
        return process({input}, {"in"}, {"out"}, block, before).front();
    }

private:
    const LilvPlugin* plugin_;
    int32_t max_block_;
    UridMap map_;
    LV2_Options_Option options_[2];
    LV2_Feature options_feature_;
    LilvInstance* instance_ = nullptr;
    std::vector<float> controls_;
    std::vector<std::vector<float>> buffers_;
    std::map<std::string, uint32_t> symbols_;
};

}  // namespace vorlane::test::lv2
