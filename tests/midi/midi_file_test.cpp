// "midi-file": the channel and system-exclusive messages of type 0 and type 1 files at their
// samples, through a tempo change, with running status, and meta events left out; bad files
// refused before anything runs.
#include <gtest/gtest.h>

#include "tests/midi/render_rig.h"
#include "tests/midi/smf_bytes.h"

namespace vorlane::test::midi {
namespace {

using MidiFile = RenderRig;

// 96 ticks a quarter note at 0.5 s, then from tick 192 at 0.25 s: at 48 kHz tick 96 is sample
// 24000, tick 288 is 1.25 s (60000) and tick 384 1.5 s (72000).
const std::vector<std::string> kPlayed = {
    "0\tmf.Out\t90 3c 64",        "24000\tmf.Out\t90 3c 00", "24000\tmf.Out\t90 40 5a", "60000\tmf.Out\tb0 07 64",
    "60000\tmf.Out\tf0 7e 01 f7", "72000\tmf.Out\te1 00 40", "72000\tmf.Out\tc2 05",
};

const std::string kPatch = R"({ "sample_rate": 48000, "block_size": 1000, "duration": 2,
    "modules": [ { "name": "mf", "module": "midi-file", "pins": { "File": "song.mid" } } ],
    "outputs": { "log": [ { "file": "played.txt", "pins": [ "mf.Out" ] } ] } })";

TEST_F(MidiFile, PlaysChannelAndSystemExclusiveMessagesAtTheirTimesInTypeZeroAndTypeOne) {
    const Bytes text = {0xFF, 0x01, 2, 'h', 'i'};
    const Bytes sysex = {0xF0, 3, 0x7E, 0x01, 0xF7};
    // One track: tempo, notes (all but the first in running status), a text that is not played,
    // a controller, a system-exclusive message, a bend and a program change.
    const Track all = {{0, tempo(500000)},  {0, {0x90, 60, 100}}, {96, {60, 0}}, {0, {64, 90}},       {0, text},
                       {96, tempo(250000)}, {96, {0xB0, 7, 100}}, {0, sysex},    {96, {0xE1, 0, 64}}, {0, {0xC2, 5}}};
    // The same song in three tracks: tempo alone, the notes, the rest. Messages at one time keep
    // the order of their tracks.
    const Track tempos = {{0, tempo(500000)}, {192, tempo(250000)}};
    const Track notes = {{0, {0x90, 60, 100}}, {96, {60, 0}}, {0, {64, 90}}, {288, {0xE1, 0, 64}}};
    const Track rest = {{0, text}, {288, {0xB0, 7, 100}}, {0, sysex}, {96, {0xC2, 5}}};
    const std::pair<int, std::vector<Track>> files[] = {{0, {all}}, {1, {tempos, notes, rest}}};
    for (const auto& [type, tracks] : files) {
        SCOPED_TRACE(testing::Message() << "type " << type);
        writeBytes(folder_ / "song.mid", smfBytes(type, 96, tracks));
        render(kPatch);
        EXPECT_EQ(lines("played.txt"), kPlayed);
    }
}

TEST_F(MidiFile, AMissingOrMalformedFileIsABadPatchAndNothingIsWritten) {
    const Track notes = {{0, {0x90, 60, 100}}};
    Bytes truncated = smfBytes(0, 96, {notes});
    truncated.resize(truncated.size() - 3);
    Bytes smpte = smfBytes(0, 96, {notes});
    smpte[12] = 0xE7;  // -25 frames a second, 40 ticks a frame
    // Files that libsmf would stop the program on, or read past: each is refused with a reason.
    const auto with_track = [](const Track& track) { return smfBytes(0, 96, {track}); };
    Bytes no_end = with_track(notes);
    no_end.resize(no_end.size() - 4);  // End Of Track left out
    no_end[21] = 4;                    // the track's length: the note alone
    Bytes too_long = with_track(notes);
    too_long[21] = 0x40;  // the track's length: far past the end of the file
    Bytes long_header = with_track(notes);
    long_header[7] = 7;  // a header chunk of 7 bytes: one more after the division
    long_header.insert(long_header.begin() + 14, 0);
    struct Case {
        const char* name;
        Bytes bytes;  // empty: no file
        const char* says;
    };
    const Case cases[] = {
        {"missing", {}, "does not exist"},
        {"not MIDI", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 0, 0}, "not a Standard MIDI File"},
        {"truncated", truncated, "is malformed"},
        {"type 2", smfBytes(2, 96, {notes}), "is of type 2"},
        {"SMPTE time", smpte, "SMPTE frames"},
        {"no ticks a quarter note", smfBytes(0, 0, {notes}), "has no ticks per quarter note"},
        {"no End Of Track", no_end, "track 1 has no End Of Track"},
        {"chunk past the end", too_long, "runs past the end of the file"},
        {"header of 7 bytes", long_header, "its header chunk is 7 bytes long, not 6"},
        {"data byte of 128 or more", with_track({{0, {0x90, 60, 0xFC}}}),
         "a message cut short or with a bad data byte"},
        {"system exclusive without its end", with_track({{0, {0xF0, 2, 0x7E, 0x01}}}), "ends with 247"},
        {"system exclusive with a status byte inside", with_track({{0, {0xF0, 3, 0x7E, 0x90, 0xF7}}}),
         "byte 3 of a system-exclusive message is 144"},
        {"running status first", with_track({{0, {60, 100}}}), "a data byte where a status byte is due"},
        // A meta event ends running status; libsmf read the data bytes after one as further meta
        // events, past End Of Track, and stopped the program.
        {"running status after a meta event",
         with_track({{0, {0x90, 60, 100}}, {0, {0xFF, 0x01, 0}}, {2, {62, 0}}, {60, {0, 4}}}),
         "a data byte where a status byte is due"},
        {"running status after system exclusive",
         with_track({{0, {0x90, 60, 100}}, {0, {0xF0, 1, 0xF7}}, {2, {62, 0}}}),
         "a data byte where a status byte is due"},
        // libsmf reads a meta event's length from one byte: a longer one (or one written in more
        // bytes than it needs) made it read past End Of Track.
        {"long meta event",
         [&] {
             Bytes text = {0xFF, 0x01, 0x81, 0x00};  // 128 bytes of text
             text.insert(text.end(), 128, 'a');
             return with_track({{0, text}, {0, {0x90, 60, 100}}});
         }(),
         "a meta event whose length is written in 2 bytes"},
        {"meta length written long", with_track({{0, {0xFF, 0x06, 0x80, 0x01, 'm'}}, {0, {0x90, 60, 100}}}),
         "a meta event whose length is written in 2 bytes"},
        {"escape 0xF7", with_track({{0, {0xF7, 1, 0x7E}}}), "a system message (247)"},
        {"short tempo", with_track({{0, {0xFF, 0x51, 2, 7, 0xA1}}}), "a tempo change of 2 bytes"},
        {"ticks beyond 2^31",
         [] {
             Track long_one;
             for (int i = 0; i < 9; ++i) long_one.push_back({0x0FFFFFFF, {0x90, 60, 100}});
             return smfBytes(0, 96, {long_one});
         }(),
         "a track longer than 2147483647 ticks"},
        {"bytes after the end", with_track({{0, {0xFF, 0x2F, 0}}, {0, {0x90, 60, 100}}}), "bytes after End Of Track"},
        {"fewer tracks than counted",
         [&] {
             Bytes two = smfBytes(1, 96, {notes, notes});
             two.resize(14 + 8 + 8);  // the header and the first track (4 bytes of note, 4 of End Of Track)
             return two;
         }(),
         "holds 1 of the 2 tracks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(folder_ / "song.mid");
        if (!c.bytes.empty()) writeBytes(folder_ / "song.mid", c.bytes);
        const std::string refused = refusal(kPatch);
        EXPECT_NE(refused.find("pin \"mf.File\": MIDI file"), std::string::npos) << refused;
        EXPECT_NE(refused.find(c.says), std::string::npos) << refused;
        EXPECT_THROW(render(kPatch), host::HostError);
        EXPECT_FALSE(std::filesystem::exists(folder_ / "played.txt"));
    }
    std::filesystem::remove(folder_ / "song.mid");
    std::filesystem::create_directory(folder_ / "song.mid");  // as "File": "." names the patch's folder
    EXPECT_NE(refusal(kPatch).find("is a folder, not a file"), std::string::npos);
}

}  // namespace
}  // namespace vorlane::test::midi
