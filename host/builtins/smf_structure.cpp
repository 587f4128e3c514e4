/*
 * Walks the bytes of a MIDI file and returns the first problem as text, or an empty string once
 * every track the header counts has passed. smfStructureProblem reads the header, then gives each
 * track's byte range to trackProblem as a Reader of its own, so that no event can read into the
 * next chunk. The outer reader waits at the start of the chunk's data and then skips it by its
 * length. Bytes after the last counted track are not looked at.
 */
#include "host/builtins/smf_structure.h"

#include <cstddef>

namespace vorlane::host {

namespace {

// Reads within [at, end); every read says whether it stayed inside.
class Reader {
public:
    // Holds a reference, so the bytes must outlive the reader. `end` must not exceed their size:
    // the reads check against `end` alone.
    Reader(const std::vector<uint8_t>& bytes, std::size_t at, std::size_t end) : bytes_(bytes), at_(at), end_(end) {}

    bool done() const { return at_ >= end_; }
    std::size_t position() const { return at_; }
    bool byte(uint8_t& out) {
        if (at_ >= end_) return false;
        out = bytes_[at_++];
        return true;
    }
    // Leaves the byte unread, so that under running status it is still there as the first data
    // byte.
    bool peek(uint8_t& out) const {
        if (at_ >= end_) return false;
        out = bytes_[at_];
        return true;
    }
    // The first byte weighs most: 00 00 01 E0 gives 480. More than 4 bytes would push the first
    // ones out of `out`.
    bool bigEndian(int count, uint32_t& out) {
        out = 0;
        for (int i = 0; i < count; ++i) {
            uint8_t next = 0;
            if (!byte(next)) return false;
            out = (out << 8) | next;
        }
        return true;
    }
    // A variable-length quantity: at most 4 bytes, 7 bits each.
    bool variableLength(uint32_t& out) {
        out = 0;
        for (int i = 0; i < 4; ++i) {
            uint8_t next = 0;
            if (!byte(next)) return false;
            // The top bit only says that another byte follows: 0x81 0x48 gives 1 x 128 + 72 = 200.
            out = (out << 7) | (next & 0x7Fu);
            if ((next & 0x80) == 0) return true;
        }
        return false;
    }
    bool skip(uint32_t count) {
        // Compared with what is left, not by adding to at_, so a huge count cannot wrap round. at_
        // never passes end_, so the subtraction cannot either.
        if (count > end_ - at_) return false;
        at_ += count;
        return true;
    }
    bool dataBytes(int count) {
        for (int i = 0; i < count; ++i) {
            uint8_t next = 0;
            if (!byte(next) || next >= 0x80) return false;
        }
        return true;
    }

private:
    const std::vector<uint8_t>& bytes_;
    std::size_t at_;
    std::size_t end_;
};

// libsmf counts a track's time in an int.
constexpr uint64_t kLongestTrack = 0x7FFFFFFF;

// For channel statuses 0x80 to 0xEF only. The low four bits are the channel and do not matter
// here: 0xC5 counts as 0xC0, one data byte.
int dataBytesOf(uint8_t status) {
    const int type = status & 0xF0;
    return type == 0xC0 || type == 0xD0 ? 1 : 2;
}

// The events of one track chunk; `number` counts tracks from 1 for messages.
std::string trackProblem(Reader track, int number) {
    const std::string where = "track " + std::to_string(number);
    uint64_t ticks = 0;
    uint8_t running = 0;  // the last channel status, for running status
    while (!track.done()) {
        // Taken before the time step, so messages give the event's first byte, counted from the
        // start of the file.
        const std::string at = where + " at byte " + std::to_string(track.position());
        uint32_t delta = 0;
        if (!track.variableLength(delta)) return at + ": a time step that runs past its track or is too long";
        // A step is below 2^28 and the sum is checked after each one, so 64 bits cannot overflow.
        ticks += delta;
        if (ticks > kLongestTrack) return at + ": a track longer than " + std::to_string(kLongestTrack) + " ticks";
        uint8_t status = 0;
        if (!track.peek(status)) return at + ": the track ends after a time step";
        if (status < 0x80) {
            if (running == 0) return at + ": a data byte where a status byte is due";
            // After 90 3C 40, the bytes 00 3E 40 are a step of 0 and a second note-on.
            if (!track.dataBytes(dataBytesOf(running))) return at + ": a message cut short or with a bad data byte";
            continue;
        }
        track.byte(status);
        if (status < 0xF0) {
            running = status;
            if (!track.dataBytes(dataBytesOf(status))) return at + ": a message cut short or with a bad data byte";
            continue;
        }
        // Running status ends at system exclusive and at meta events (libsmf would take a data
        // byte after a meta event for another meta event and read past the track's end).
        running = 0;
        uint8_t type = 0;
        if (status == 0xFF && !track.byte(type)) return at + ": a meta event cut short";
        if (status != 0xFF && status != 0xF0) return at + ": a system message (" + std::to_string(status) + ")";
        uint32_t length = 0;
        // Kept to work out the size of the length field after the skip: a field at byte 30
        // announcing 200 bytes of data ends at 232, and 232 - 200 - 30 = 2 bytes.
        const std::size_t length_at = track.position();
        if (!track.variableLength(length) || !track.skip(length)) return at + ": an event longer than its track";
        if (status != 0xFF) continue;
        // libsmf takes a meta event's length from one byte alone and reads on from there.
        if (const std::size_t written = track.position() - length - length_at; written > 1)
            return at + ": a meta event whose length is written in " + std::to_string(written) +
                   " bytes (only one-byte lengths, up to 127, are read)";
        if (type == 0x51 && length != 3) return at + ": a tempo change of " + std::to_string(length) + " bytes";
        if (type == 0x58 && length != 4) return at + ": a time signature of " + std::to_string(length) + " bytes";
        if (type == 0x2F) {
            if (length != 0) return at + ": an End Of Track with data";
            // The only way a track passes: End Of Track must also be the last event of its chunk.
            return track.done() ? "" : at + ": bytes after End Of Track";
        }
    }
    return where + " has no End Of Track";
}

}  // namespace

std::string smfStructureProblem(const std::vector<uint8_t>& file) {
    Reader reader(file, 0, file.size());
    uint32_t id = 0;
    uint32_t length = 0;
    uint32_t tracks = 0;
    if (!reader.bigEndian(4, id) || id != 0x4D546864 || !reader.bigEndian(4, length))
        return "not a Standard MIDI File (no MThd header)";
    uint32_t type = 0;
    uint32_t division = 0;
    // libsmf refuses any other header length, and loses memory doing so: refused here first.
    if (length != 6) return "its header chunk is " + std::to_string(length) + " bytes long, not 6";
    if (!reader.bigEndian(2, type) || !reader.bigEndian(2, tracks) || !reader.bigEndian(2, division))
        return "its header is cut short";
    // With no track to find, the loop below would not run and the file would pass.
    if (tracks == 0) return "it holds no track";
    uint32_t found = 0;
    // Each round uses up at least the 8 bytes of a chunk header or returns, so the loop ends even
    // on chunks of length 0.
    while (found < tracks) {
        const std::size_t chunk_at = reader.position();
        if (!reader.bigEndian(4, id) || !reader.bigEndian(4, length))
            return "it holds " + std::to_string(found) + " of the " + std::to_string(tracks) +
                   " tracks its header counts";
        // Checked for chunks of every kind, and before the track's Reader is built with this
        // length as its end.
        if (length > file.size() - reader.position())
            return "the chunk at byte " + std::to_string(chunk_at) + " runs past the end of the file";
        if (id == 0x4D54726B) {
            ++found;
            const std::string problem =
                trackProblem(Reader(file, reader.position(), reader.position() + length), static_cast<int>(found));
            if (!problem.empty()) return problem;
        }
        // The result can be ignored: the length was compared with the bytes left above.
        reader.skip(length);
    }
    return {};
}

}  // namespace vorlane::host
