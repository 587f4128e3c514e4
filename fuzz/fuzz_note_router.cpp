// The MIDI note router's stream (dsp/midi/voice_router.h, the kernel inside "QZ-MOD VORLANE"):
// first settings, then MIDI messages of any size and setting changes, handled as the plug-in
// handles them (a change of any setting but Enable, or Enable set to 0, resets the router).
//
// Input: eight bytes, the first values of Mode, Voices, Rotate, Steal, Filtered Controller,
// Controller Filter, Enable and Channel (each a signed byte), then steps: a step byte whose bit
// 7 chooses a setting change (bits 0-2 the setting, then a signed byte value) or a MIDI message
// (bits 0-2 its size less one, 1-8 bytes, then the bytes; bit 3 set: a size of 0).
//
// After every step the voice table must hold together: busy 0 or 1, a free voice holds note -1,
// the search indices stay within the table, and one message sends at most one message per voice
// released plus the message itself (or its three copies).
#include <cstdio>
#include <cstdlib>

#include "dsp/midi/voice_router.h"
#include "fuzz/fuzz_input.h"

namespace {

using vorlane::dsp::RouterSettings;
using vorlane::dsp::VoiceRouter;

int32_t& setting(RouterSettings& settings, int index) {
    switch (index) {
        case 0: return settings.mode;
        case 1: return settings.voices;
        case 2: return settings.rotate;
        case 3: return settings.steal;
        case 4: return settings.filtered_controller;
        case 5: return settings.controller_filter;
        case 6: return settings.enable;
        default: return settings.channel;
    }
}

void fail(const char* what) {
    std::fprintf(stderr, "voice router: %s\n", what);
    std::abort();
}

void checkTable(const VoiceRouter& router) {
    for (const VoiceRouter::Voice& voice : router.voices()) {
        if (voice.busy != 0 && voice.busy != 1) fail("busy is neither 0 nor 1");
        if (voice.busy == 0 && voice.note != -1) fail("a free voice holds a note");
        if (voice.busy == 1 && (voice.note < 0 || voice.note > 255)) fail("a busy voice holds no byte");
    }
    if (router.nextVoice() < 0 || router.nextVoice() > VoiceRouter::kVoiceCount) fail("next voice out of the table");
    if (router.chosenVoice() < 0 || router.chosenVoice() >= VoiceRouter::kVoiceCount)
        fail("chosen voice out of the table");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, std::size_t size) {
    vorlane::fuzz::InputReader reader(input, size);
    RouterSettings settings;
    for (int i = 0; i < 8; ++i) setting(settings, i) = static_cast<int8_t>(reader.byte());
    VoiceRouter router;
    int sent = 0;
    int sent_size = 0;
    const auto sink = [&](const uint8_t* bytes, int count) {
        if (bytes == nullptr) fail("a message without bytes");
        ++sent;
        sent_size = count;
    };
    router.reset(sink);
    if (sent != 0) fail("the first reset sent a message");

    while (!reader.done()) {
        const uint8_t step = reader.byte();
        sent = 0;
        if ((step & 0x80) != 0) {
            const int index = step & 7;
            const int32_t value = static_cast<int8_t>(reader.byte());
            setting(settings, index) = value;
            if (index != 6 || value == 0) router.reset(sink);
            if (sent > 1 || (sent == 1 && sent_size != 3)) fail("a reset sends one All Notes Off of 3 bytes");
        } else {
            const int message_size = (step & 8) != 0 ? 0 : (step & 7) + 1;
            const auto bytes = reader.bytes(static_cast<std::size_t>(message_size));
            router.receive(settings, bytes.data(), static_cast<int>(bytes.size()), sink);
            if (sent > VoiceRouter::kVoiceCount + 3) fail("one message sent more than a voice table's worth");
            if (sent > 0 && sent_size != static_cast<int>(bytes.size())) fail("an answer of another size");
        }
        checkTable(router);
    }
    return 0;
}
