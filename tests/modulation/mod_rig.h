#pragma once
// One modulation utility through the host with its real plug-in file: chosen inputs fed by
// streaming test signals, the others held at constants, the outputs recorded.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "host/api/host.h"

namespace vorlane::test::modulation {

inline constexpr int kBlock = 256;

// A streaming signal into one input.
struct Feed {
    std::string pin;
    const char* shape = "sine";  // "sine" starts at 0
    double frequency = 100;
    double level = 1;
};

// A constant on an unwired input (the sample value).
struct Fixed {
    std::string pin;
    double value = 0;
};

struct ModRig {
    vorlane::host::Host host;
    std::map<std::string, double> constants;

    ModRig(const std::string& module, const std::vector<std::string>& outputs, const std::vector<Feed>& feeds,
           const std::vector<Fixed>& fixed)
        : host(options()) {
        host.add("m", module);
        for (const std::string& output : outputs) host.record("m." + output);
        int n = 0;
        for (const Feed& feed : feeds) {
            const std::string source = "s" + std::to_string(n++);
            host.add(source, "signal");
            host.set(source + ".Shape", feed.shape);
            host.set(source + ".Frequency", feed.frequency);
            host.set(source + ".Level", feed.level);
            host.connect(source + ".Out", "m." + feed.pin);
            host.record(source + ".Out");
            sources_[feed.pin] = source;
        }
        for (const Fixed& f : fixed) {
            host.set("m." + f.pin, f.value);
            constants[f.pin] = f.value;
        }
    }

    // Every sample an input saw: its feed, or its constant (pins not named hold `otherwise`).
    std::vector<float> input(const std::string& pin, std::size_t count, double otherwise = 0) const {
        auto fed = sources_.find(pin);
        if (fed != sources_.end()) return host.recorded(fed->second + ".Out");
        auto held = constants.find(pin);
        return std::vector<float>(count, static_cast<float>(held != constants.end() ? held->second : otherwise));
    }
    const std::vector<float>& out(const std::string& output) const { return host.recorded("m." + output); }
    vorlane::host::Instance& module() { return host.instance("m"); }

private:
    static vorlane::host::HostOptions options() {
        vorlane::host::HostOptions o;
        o.block_size = kBlock;
        return o;
    }
    std::map<std::string, std::string> sources_;
};

// What an output does after the first events.
enum class Expect {
    kStreams,  // announced streaming, computed, awake
    kSilent,   // announced one change, zeros for one block, then asleep
    kTail,     // announced one change (or static), computed for one block, then asleep
};

// One row of a module's behaviour table: its streaming feeds, its constants and what follows.
struct BehaviourCase {
    const char* name;
    std::vector<Feed> feeds;
    std::vector<Fixed> fixed;
    Expect expect;
};

// Runs four blocks and checks the output's status, the module's sleep and the output's values
// (`computed` holds what the formula gives for every sample).
inline void expectBehaviour(ModRig& rig, const std::string& output, Expect expect, const std::vector<float>& computed) {
    const auto& out = rig.out(output);
    auto& module = rig.module();
    if (expect == Expect::kStreams) {
        EXPECT_EQ(rig.host.status("m." + output), 2) << output;
        EXPECT_FALSE(module.sleeping());
        EXPECT_EQ(module.processCalls(), 4);
        for (std::size_t n = 0; n < out.size(); ++n) ASSERT_EQ(out[n], computed[n]) << output << " " << n;
        return;
    }
    EXPECT_LE(rig.host.status("m." + output), 1) << output;
    EXPECT_TRUE(module.sleeping());
    EXPECT_EQ(module.processCalls(), 1) << "one more block, then sleep";
    for (std::size_t n = 0; n < static_cast<std::size_t>(kBlock); ++n)
        ASSERT_EQ(out[n], expect == Expect::kSilent ? 0.0f : computed[n]) << output << " " << n;
}

}  // namespace vorlane::test::modulation
