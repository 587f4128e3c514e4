#pragma once
// The distortion through the host with its real plug-in file, and the reference run over what
// its input received (reference_distortion.h).
#include <string>
#include <vector>

#include "host/api/host.h"
#include "tests/distortion/reference_distortion.h"

namespace vorlane::test::distortion {

// The tables as the host holds them (after the first instance opened).
inline Tables hostTables(vorlane::host::Host& host) {
    auto& shared = host.engine().sharedTables();
    return {shared.allocate("M_QZ_S_EXP", kSoftFloats).data, shared.allocate("M_QZ_S_TANH", kSoftFloats).data,
            shared.allocate("M_QZ_TANH", kTanhFloats).data};
}

// A source ("signal" of that shape; noise by default) wired to "In"; "In" and "Out" recorded.
// Without a shape "In" is left unwired, a constant.
struct DistRig {
    vorlane::host::Host host;

    explicit DistRig(int block_size = 1024, const char* shape = "noise", double level = 1.2, double frequency = 440)
        : host(options(block_size)) {
        host.add("dist", "QZ-DIST5");
        host.record("dist.Out");
        if (shape == nullptr) return;
        host.add("src", "signal");
        host.set("src.Shape", shape);
        host.set("src.Level", level);
        host.set("src.Frequency", frequency);
        host.connect("src.Out", "dist.In");
        host.record("src.Out");
    }

    void set(const Params& p, int over, int dist_on = 1) {
        host.set("dist.Distortion", static_cast<double>(p.distortion));
        host.set("dist.Gain", static_cast<double>(p.gain));
        host.set("dist.Level", static_cast<double>(p.level));
        host.set("dist.Soft", static_cast<double>(p.soft));
        host.set("dist.Boost in", static_cast<double>(p.boost_in));
        host.set("dist.over", over);
        host.set("dist.Dist On", dist_on);
    }

    const std::vector<float>& in() const { return host.recorded("src.Out"); }
    const std::vector<float>& out() const { return host.recorded("dist.Out"); }

    static vorlane::host::HostOptions options(int block_size) {
        vorlane::host::HostOptions o;
        o.block_size = block_size;
        return o;
    }
};

// From sample `from` on: "over" (or the bypass), with all state reset at `from`.
struct Segment {
    int from = 0;
    int over = 0;
    bool dist_on = true;
};

// Out for every sample "In" received, the other pins held at `p`; 1× and 2× in float, 4× in double.
inline std::vector<double> reference(const std::vector<float>& in, const Params& p, const Tables& t,
                                     const std::vector<Segment>& segments) {
    const std::size_t count = in.size();
    const std::vector<float> distortion(count, p.distortion), gain(count, p.gain), level(count, p.level),
        soft(count, p.soft), boost_in(count, p.boost_in);
    const Pins pins{in.data(), distortion.data(), gain.data(), level.data(), soft.data(), boost_in.data()};
    ReferenceDistortion distortion_reference(t);
    std::vector<double> out(count);
    std::size_t next = 0;
    for (std::size_t n = 0; n < count; ++n) {
        if (next < segments.size() && static_cast<std::size_t>(segments[next].from) == n) {
            distortion_reference.start(segments[next].over, segments[next].dist_on);
            ++next;
        }
        out[n] = distortion_reference.sample(pins, n);
    }
    return out;
}

}  // namespace vorlane::test::distortion
