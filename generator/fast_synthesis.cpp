#include "generator/fast_synthesis.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "dsp/harmonic/angles.h"
#include "dsp/harmonic/filter_kinds.h"
#include "generator/exact_sine.h"
#include "generator/harmonic_terms.h"
#include "generator/osc_band.h"

namespace vorlane::generator {

using dsp::harmonic::kTwoPi;

namespace {

constexpr int kChunk = 128;  // samples per unit of work

// What one table does with harmonic k, apart from the harmonic's value itself.
struct TableTerms {
    float sigma;
    float gibbs_factor;
    float window[2];
    void (*add)(float*, const float*, int, const TableTerms&, double, double, double);
};

struct TablePlan {
    int harmonics = 0;
    std::vector<TableTerms> terms;  // entry k - 1
};

// Per-harmonic terms that no table changes: E and the phase base.
struct HarmonicTerms {
    std::vector<float> power;
    std::vector<double> base;
};

HarmonicTerms harmonicTerms(const SynthesisSetup& setup, int harmonics) {
    HarmonicTerms h{std::vector<float>(harmonics), std::vector<double>(harmonics)};
    for (int n = 0; n < harmonics; ++n) {
        h.power[n] = terms::amplitudePower(setup.list->amplitude[n], setup.settings.k);
        h.base[n] = terms::phaseBase(setup.list->phase[n], setup.phase_shift);
    }
    return h;
}

// y of harmonic k (1-based) for `count` samples from `first`: terms::harmonicValue, with the
// sine taken through sineToFloat.
void harmonicValues(const HarmonicTerms& h, int k, int first, int count, float omega, float level, float* y) {
    const double base = h.base[k - 1];
    const float e = h.power[k - 1];
    for (int j = 0; j < count; ++j) {
        const double x = (first + j) * static_cast<double>(omega);
        const float arg = terms::harmonicAngle(base, x, k);
        y[j] = static_cast<float>(static_cast<double>(e) * static_cast<double>(sineToFloat(arg)) *
                                  static_cast<double>(level));
    }
}

// The full chain of one harmonic of one table: Gibbs smoothing, then the two filters.
// Two shortcuts give the same bits and are only taken where that is certain (see chooseAdder):
//  - kSmoothedOnly: with g = 1, Gibbs = 1 and 2^-26 <= sigma <= 2^26, y - (y - y sigma) is
//    exactly y sigma when that is not zero: two floats whose exponents lie at most 27 apart
//    differ exactly in double. When y sigma is zero the chain gives y - y: +0, or y if y is zero;
//  - kFiltersOff: with both filter levels +0, finite values and finite windows >= 0,
//    y - (y - y W) x 0 is y itself (signed zeros included).
template <bool kSmoothedOnly, bool kFiltersOff>
void addOscHarmonic(float* acc, const float* y, int count, const TableTerms& t, double gibbs, double level1,
                    double level2) {
    const float sigma = t.sigma;
    const double g = static_cast<double>(t.gibbs_factor);
    const float w1 = t.window[0];
    const float w2 = t.window[1];
    for (int j = 0; j < count; ++j) {
        const float v = y[j];
        const float smoothed = v * sigma;
        float yg;
        if constexpr (kSmoothedOnly)
            yg = smoothed != 0.0f ? smoothed : (v == 0.0f ? v : 0.0f);
        else
            yg = static_cast<float>(static_cast<double>(v) -
                                    g * (static_cast<double>(v) - static_cast<double>(smoothed)) * gibbs);
        if constexpr (kFiltersOff) {
            acc[j] += yg;
        } else {
            const float p1 = yg * w1;
            const float y1 = static_cast<float>(static_cast<double>(yg) -
                                                (static_cast<double>(yg) - static_cast<double>(p1)) * level1);
            const float p2 = y1 * w2;
            const float y2 = static_cast<float>(static_cast<double>(y1) -
                                                (static_cast<double>(y1) - static_cast<double>(p2)) * level2);
            acc[j] += y2;
        }
    }
}

using HarmonicAdder = void (*)(float*, const float*, int, const TableTerms&, double, double, double);

// The cheapest chain that gives the full chain's bits for this (table, harmonic).
HarmonicAdder chooseAdder(const TableTerms& t, float power, double phase_base, const SynthesisSettings& s) {
    // |y| <= |E x Level|; with the Gibbs stage growing it at most 1 + 2 |g Gibbs| times, every
    // value stays finite below this bound.
    const double largest = std::fabs(static_cast<double>(power) * static_cast<double>(s.level)) *
                           (1.0 + 2.0 * std::fabs(static_cast<double>(t.gibbs_factor) * static_cast<double>(s.gibbs)));
    const bool finite = largest < 1e37 && std::isfinite(phase_base) && std::isfinite(t.sigma);
    const bool smoothed_only =
        finite && t.gibbs_factor == 1.0f && s.gibbs == 1.0f && t.sigma >= 0x1p-26f && t.sigma <= 0x1p26f;
    const auto plus_zero = [](float level) { return level == 0.0f && !std::signbit(level); };
    const bool filters_off = finite && plus_zero(s.filter[0].level) && plus_zero(s.filter[1].level) &&
                             std::isfinite(t.window[0]) && std::isfinite(t.window[1]) && t.window[0] >= 0.0f &&
                             t.window[1] >= 0.0f;
    if (smoothed_only) return filters_off ? addOscHarmonic<true, true> : addOscHarmonic<true, false>;
    return filters_off ? addOscHarmonic<false, true> : addOscHarmonic<false, false>;
}

void addLfoHarmonic(float* acc, const float* y, int count, float sigma, double gibbs) {
    for (int j = 0; j < count; ++j) {
        const float v = y[j];
        const float d = v - v * sigma;
        acc[j] += static_cast<float>(static_cast<double>(v) - static_cast<double>(d) * gibbs);
    }
}

unsigned threadCount(unsigned wanted, int chunks) {
    unsigned n = wanted != 0 ? wanted : std::max(1u, std::thread::hardware_concurrency());
    n = std::min(n, 8u);
    return std::max(1u, std::min(n, static_cast<unsigned>(chunks)));
}

// Shares the chunks of [0, length) out between threads. work(first, count, y) fills one chunk
// with the help of a scratch buffer y of kChunk floats; marks follow the finished chunks.
template <class Work>
void runChunks(int length, unsigned wanted_threads, ProgressMarks& marks, long total_marks, const Work& work) {
    const int chunks = (length + kChunk - 1) / kChunk;
    std::atomic<int> next{0};
    std::mutex progress;
    int done = 0;
    long written = 0;
    auto worker = [&] {
        std::vector<float> y(kChunk);
        for (int c = next++; c < chunks; c = next++) {
            const int first = c * kChunk;
            work(first, std::min(kChunk, length - first), y.data());
            std::lock_guard<std::mutex> lock(progress);
            ++done;
            const long due = total_marks * done / chunks;
            marks.write(due - written);
            written = due;
        }
    };
    const unsigned n = threadCount(wanted_threads, chunks);
    std::vector<std::thread> helpers;
    for (unsigned i = 1; i < n; ++i) {
        try {
            helpers.emplace_back(worker);
        } catch (const std::system_error&) {
            break;  // no more threads to be had: the ones running share the rest
        }
    }
    worker();
    for (auto& h : helpers) h.join();
}

}  // namespace

void FastSynthesizer::oscTables(const SynthesisSetup& setup, FilterMemory& memory, float* tables,
                                ProgressMarks& marks) const {
    const SynthesisSettings& s = setup.settings;
    const int n = setup.table_count;
    const int length = setup.osc_length;
    const float omega = static_cast<float>(static_cast<double>(kTwoPi) / static_cast<double>(length));

    int most = 0;  // the most harmonics any table uses
    for (int t = 0; t < n; ++t) most = std::max(most, oscBand(setup, t).harmonics);
    const HarmonicTerms h = harmonicTerms(setup, most);

    // Table by table, in order: the notch filters remember their harmonic across tables.
    std::vector<TablePlan> plans(n);
    for (int t = 0; t < n; ++t) {
        const OscBand band = oscBand(setup, t);
        TablePlan& plan = plans[t];
        plan.harmonics = std::max(0, band.harmonics);
        plan.terms.resize(plan.harmonics);
        for (int k = 1; k <= plan.harmonics; ++k) {
            TableTerms& terms = plan.terms[k - 1];
            terms.sigma = terms::sigma(k, band.np, s.m);
            terms.gibbs_factor = terms::gibbsFactor(k, band.np, s.gibbs_mode);
            for (int j = 0; j < 2; ++j)
                terms.window[j] = dsp::harmonic::filterWindow(s.filter[j].kind, k, band.corner[j], band.step[j],
                                                              memory.remembered[j]);
            terms.add = chooseAdder(terms, h.power[k - 1], h.base[k - 1], s);
        }
    }

    const double gibbs = static_cast<double>(s.gibbs);
    const double level1 = static_cast<double>(s.filter[0].level);
    const double level2 = static_cast<double>(s.filter[1].level);
    const long total_marks = static_cast<long>(n) * marks.perTable(length);
    runChunks(length, threads_, marks, total_marks, [&](int first, int count, float* y) {
        for (int k = 1; k <= most; ++k) {
            harmonicValues(h, k, first, count, omega, s.level, y);
            for (int t = 0; t < n; ++t) {
                if (plans[t].harmonics < k) continue;
                float* acc = tables + static_cast<long>(t) * length + first;
                const TableTerms& terms = plans[t].terms[k - 1];
                terms.add(acc, y, count, terms, gibbs, level1, level2);
            }
        }
    });
}

void FastSynthesizer::lfoTable(const SynthesisSetup& setup, float* table, ProgressMarks& marks) const {
    const SynthesisSettings& s = setup.settings;
    const int length = setup.lfo_length;
    const float omega = static_cast<float>(static_cast<double>(kTwoPi) / static_cast<double>(length));
    const int harmonics = std::min(lfoHarmonics(s), kHarmonicListSize);
    const float np = static_cast<float>(static_cast<double>(harmonics) + 1.0);

    std::vector<float> sigma(std::max(0, harmonics));
    for (int k = 1; k <= harmonics; ++k) sigma[k - 1] = terms::sigma(k, np, s.m);
    const HarmonicTerms h = harmonicTerms(setup, std::max(0, harmonics));
    const double gibbs = static_cast<double>(s.gibbs);
    runChunks(length, threads_, marks, marks.perTable(length), [&](int first, int count, float* y) {
        for (int k = 1; k <= harmonics; ++k) {
            harmonicValues(h, k, first, count, omega, s.level, y);
            addLfoHarmonic(table + first, y, count, sigma[k - 1], gibbs);
        }
    });
}

}  // namespace vorlane::generator
