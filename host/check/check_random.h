#pragma once
// The check's random numbers: one seed gives the same sequence on every machine (xoshiro256**
// seeded through splitmix64; no standard distribution, whose results vary between libraries).
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace vorlane::host::check {

// A 64-bit seed mixed from a seed and a name (FNV-1a of the name), so that each plug-in and
// each run draws its own sequence from the one seed a user repeats.
inline uint64_t mixSeed(uint64_t seed, std::string_view name) {
    uint64_t hash = 14695981039346656037ull;
    for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return seed ^ (hash + 0x9E3779B97F4A7C15ull + (seed << 6) + (seed >> 2));
}

class Random {
public:
    explicit Random(uint64_t seed) {
        for (uint64_t& word : state_) {
            seed += 0x9E3779B97F4A7C15ull;
            uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            word = z ^ (z >> 31);
        }
    }

    uint64_t next() {
        const uint64_t result = rotate(state_[1] * 5, 7) * 9;
        const uint64_t shifted = state_[1] << 17;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= shifted;
        state_[3] = rotate(state_[3], 45);
        return result;
    }

    // A whole number in [low, high].
    int64_t between(int64_t low, int64_t high) {
        const auto span = static_cast<uint64_t>(high - low) + 1;
        return span == 0 ? static_cast<int64_t>(next()) : low + static_cast<int64_t>(next() % span);
    }
    int below(int count) { return static_cast<int>(between(0, count - 1)); }
    // A number in [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    double uniform(double low, double high) { return low + (high - low) * unit(); }
    bool chance(double probability) { return unit() < probability; }
    template <class Container>
    const auto& pick(const Container& items) {
        return items[static_cast<std::size_t>(below(static_cast<int>(std::size(items))))];
    }

private:
    static uint64_t rotate(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    uint64_t state_[4] = {};
};

}  // namespace vorlane::host::check
