#pragma once
// A patch played live, block by block, as a live driver hands it MIDI and takes its sound:
// built into a host off the audio thread, given a MIDI input and outputs (each the sum of
// audio output pins), started, then run by the audio thread, which only posts MIDI into
// queues with room reserved for it and runs blocks. The LV2 patch player and `vorlane play`
// drive a patch through this.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/api/host.h"
#include "host/live/live_io.h"
#include "host/patch/patch.h"

namespace vorlane::host {

class LivePatch {
public:
    // Builds the patch into a host with `options` (its rate and its block: no run is longer).
    // Throws HostError naming what is wrong.
    LivePatch(const Patch& patch, HostOptions options);
    ~LivePatch();
    LivePatch(const LivePatch&) = delete;
    LivePatch& operator=(const LivePatch&) = delete;

    // Before start. The host, for a driver's own additions (inputs, controls).
    Host& host() { return *host_; }
    // A MIDI input that postMidi feeds (each message reaches every one); throws HostError unless
    // `pin` is one.
    void addMidiInput(const std::string& pin);
    // An output, the sum of these audio output pins in the order given; returns its index.
    std::size_t addOutput(const std::vector<std::string>& pins);
    // Reserves room for a cycle's MIDI (`midi_room` events for every instance MIDI reaches) and
    // starts the modules.
    void start(std::size_t midi_room = kMidiRoom);

    bool hasMidiInput() const { return !midi_in_.empty(); }
    std::size_t outputCount() const { return outputs_.size(); }
    int blockSize() const { return block_size_; }

    // The rest runs on the audio thread and allocates nothing.
    // A MIDI message (1 to 3 bytes) `frame` samples after the present clock (no-op without an input).
    void postMidi(const uint8_t* bytes, uint32_t size, int64_t frame);
    // The same for a message held in a byte list: a long one's buffer is shared, not copied.
    void postMidi(const ByteList& bytes, int64_t frame);
    // Runs `count` samples (at most the block size) and sums every output.
    void run(uint32_t count);
    const float* output(std::size_t index) const { return outputs_[index].samples.data(); }
    // Blocks so far in which a module whose output is summed was called. Between two runs that
    // leave this unchanged, those modules slept: every output held one value throughout.
    int64_t loudBlocks() const { return loud_blocks_; }

private:
    struct Output {
        std::vector<PinAt> pins;
        std::vector<float> samples;
    };

    std::unique_ptr<Host> host_;
    int block_size_;
    std::vector<PinAt> midi_in_;
    std::vector<Output> outputs_;
    bool sums_held_ = false;  // the sums hold their sleeping pins' one value over the whole block
    int64_t loud_blocks_ = 0;
    bool outputsAsleep() const;   // every summed pin's module sleeps
    int64_t outputCalls() const;  // process calls of the summed pins' modules, added up
};

}  // namespace vorlane::host
