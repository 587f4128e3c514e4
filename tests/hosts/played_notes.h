#pragma once
// A recording held against the notes that were played into the host: every note (or chord)
// sounds at its pitch while it is held, and the level is sane. The windows skip the first
// 100 ms of each note (the attack, and the period of latency a JACK graph may add) and its last
// 20 ms.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/hosts/midi_sequence.h"
#include "tests/hosts/recording.h"
#include "tests/hosts/sound_checks.h"

namespace vorlane::test::hosts {

// Notes that start together (a chord) share a window: from their start to the first of them to end.
struct NoteWindow {
    std::vector<int> keys;
    double from = 0.0;
    double to = 0.0;
};

inline std::vector<NoteWindow> noteWindows(const std::vector<Note>& notes) {
    std::map<double, NoteWindow> by_start;
    for (const Note& n : notes) {
        NoteWindow& w = by_start[n.start];
        w.to = w.keys.empty() ? n.start + n.length - 0.02 : std::min(w.to, n.start + n.length - 0.02);
        w.from = n.start + 0.1;
        w.keys.push_back(n.key);
    }
    std::vector<NoteWindow> windows;
    for (const auto& [start, w] : by_start) windows.push_back(w);
    return windows;
}

// Every channel is finite and peaks between -40 and 0 dBFS.
inline void expectSaneLevel(const Recording& recording) {
    ASSERT_FALSE(recording.channels.empty());
    for (std::size_t c = 0; c < recording.channels.size(); ++c) {
        SCOPED_TRACE("channel " + std::to_string(c));
        const std::vector<float>& x = recording.channels[c];
        ASSERT_TRUE(allFinite(x));
        EXPECT_GT(peakDb(x), -40.0);
        EXPECT_LT(peakDb(x), 0.0);
    }
}

// A single note's pitch (YIN) within `tolerance` cents; each tone of a chord as a clear spectral
// peak within `tolerance` cents (chords need windows of half a second and more).
inline void expectNotesAtTheirPitches(const Recording& recording, const std::vector<Note>& notes,
                                      double tolerance = 3.0, std::size_t channel = 0) {
    for (const NoteWindow& w : noteWindows(notes)) {
        const std::span<const float> x = recording.seconds(channel, w.from, w.to);
        for (const int key : w.keys) {
            SCOPED_TRACE("key " + std::to_string(key) + " from " + std::to_string(w.from) + " s");
            const double expected = keyFrequency(key);
            if (w.keys.size() == 1) {
                const double measured = pitchHz(x, recording.rate);
                ASSERT_GT(measured, 0.0) << "no pitch";
                EXPECT_NEAR(cents(measured, expected), 0.0, tolerance) << measured << " Hz";
            } else {
                const SpectralPeak peak = peakNear(x, recording.rate, expected);
                EXPECT_NEAR(cents(peak.frequency, expected), 0.0, tolerance) << peak.frequency << " Hz";
                EXPECT_GT(peak.prominence_db, 10.0);
            }
        }
        EXPECT_GT(rmsDb(x), -50.0) << "quiet while held, from " << w.from << " s";
    }
}

// RMS in dBFS of each note window, in time order.
inline std::vector<double> noteLevelsDb(const Recording& recording, const std::vector<Note>& notes,
                                        std::size_t channel = 0) {
    std::vector<double> levels;
    for (const NoteWindow& w : noteWindows(notes)) levels.push_back(rmsDb(recording.seconds(channel, w.from, w.to)));
    return levels;
}

// After a failure, the recording as `name` in the test's working folder, to listen to.
inline void keepOnFailure(const Recording& recording, const std::string& name) {
    if (!::testing::Test::HasFailure()) return;
    writeWav(recording, name);
    std::printf("the recording is in %s\n", std::filesystem::absolute(name).c_str());
}

}  // namespace vorlane::test::hosts
