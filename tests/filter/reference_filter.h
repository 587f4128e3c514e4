/*
 * Turns input samples into the output of one of 32 filter modes, using lookup tables worked out
 * for one sample rate. Tables is built first for that rate and has to outlive the Filter objects
 * that refer to it. process() compares the controls with cached values, reworks the coefficients
 * when they have moved, then passes the sample to one of four families: four-pole ladder,
 * three-pole ladder with high-pass, state-variable sections, or a path that runs twice per sample.
 * The registers left by one sample feed the next, so samples must arrive in order, and reset()
 * begins a new run.
 */
#pragma once
// A straightforward per-sample reference of the multimode filter, written plainly from the
// formulas: its own tables, its own lookups, one switch over the mode per sample, the registers
// as plain members. The tests hold the plug-in equal to it sample for sample; the benchmarks
// run it beside the plug-in. Run it with denormals off, as the host runs modules.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace vorlane::test::filter_reference {

// The order is part of the logic: process() and coefficients() pick a family by comparing ranges
// such as kLP18 to kHP, and the tests pass plain numbers (18 is kHP). A mode inserted or moved
// changes which path its neighbours take.
enum Mode {
    kBypass,
    kNoRes,
    kHq,
    kHqM,
    kLoM,
    kMg,
    kMgd,
    kLP18Sat,
    kLP18dSat,
    kLP18,
    kBP18a,
    kBP18b,
    kLP12,
    kBP12a,
    kBP12b,
    kLP6,
    kBP6a,
    kBP6b,
    kHP,
    kSvLp,
    kSvHp,
    kSvBp,
    kSvBr,
    kLpCS,
    kHpCS,
    kBpCS,
    kRsvLp,
    kRsvHp,
    kRsvBp,
    kRsvBr,
    kSynthi,
    kVcs3,
};

// Indexed by Mode, so the two lists must keep the same order. The starred names are the modes that
// end up in oversampled().
inline const std::array<const char*, 32> kModeNames = {
    "--",    "NoRes", "Hq",    "HqM",   "LoM",   "Mg*",   "Mgd*",  "LP18*", "LP18d*",  "LP18", "BP18a",
    "BP18b", "LP12",  "BP12a", "BP12b", "LP6",   "BP6a",  "BP6b",  "HP",    "SvLp",    "SvHp", "SvBp",
    "SvBr",  "LpCS",  "HpCS",  "BpCS",  "RsvLp", "RsvHp", "RsvBp", "RsvBr", "Synthi*", "Vcs3*"};

// The fourteen coefficient tables, computed entry by entry (spare last entry 0).
struct Tables {
    // ok0, os0, ohp and oslo1 are worked out for the sample rate itself; ok0_2, oslo and
    // oslo1_hyphen for twice that rate, for the modes that run two sub-samples per sample.
    std::vector<float> ok0, ok0_2, os0, oslo, oslo1_hyphen, ohp, oslo1;  // pitch group
    std::vector<float> tanh_curve;                                       // saturation
    std::vector<float> sv_volt, sv_res;                                  // state-variable group
    std::vector<float> ok18b, or18b, ok18bo, or18bo;                     // three-pole group

    // The tables hold for this one fs, so the Filter reading them has to be given the same rate.
    explicit Tables(float fs) {
        auto power2 = [](float u) { return static_cast<float>(std::pow(2.0, static_cast<double>(u))); };
        auto exponential = [](float a) { return static_cast<float>(std::exp(static_cast<double>(a))); };
        // Interpolation reads entry n + 1 as well as n. The spare entry keeps that read inside the
        // vector when a position falls exactly on the last computed entry, and its 0 has no effect
        // there because the fraction is 0.
        for (auto* t : {&ok0, &ok0_2, &os0, &oslo, &oslo1_hyphen, &ohp, &oslo1}) t->assign(10552, 0.0f);
        for (int i = 0; i <= 10550; ++i) {
            // One entry is a thousandth of an octave, so 0.1 of control is an octave. Entry 0 lies
            // near 12.4 Hz and entry 5153 near 440 Hz.
            const float f = 440.0f * power2(static_cast<float>(i) * 0.001f - 0.152999f - 5.0f);
            const float x = 2.0f * f / fs;
            // x is the pitch as a fraction of half the sample rate; z is half of x, the same pitch
            // seen from a ladder running at twice the rate.
            const float z = 2.0f * f * (1.0f / (2.0f * fs));
            const float k1 = 3.516399f * x - 0.52505f * (x * x) - 1.0f;
            const float q1 = (k1 + 1.0f) * 0.5f;
            ok0[i] = k1;
            os0[i] = exponential((1.449986f - q1) * 1.229991f) - 0.930001f;
            oslo1[i] = exponential(3.15f - 1.75f * q1);
            // y is 1 - 2f/fs, so it nears 1 at low pitch, where the polynomial tends to 3.6 -
            // 1.5999 - 1 = 1.0001. That is why coefficients() caps the value it reads from this
            // table.
            const float y = (0.5f * fs - f) * 2.0f / fs;
            ohp[i] = 3.6f * y - 1.5999f * (y * y) - 1.0f;
            const float k2 = 3.516399f * z - 0.52505f * (z * z) - 1.0f;
            const float q2 = (k2 + 1.0f) * 0.5f;
            ok0_2[i] = k2;
            oslo[i] = exponential((0.5f * q2 - 0.78f) * (-2.2f)) - 1.3f;
            oslo1_hyphen[i] = exponential(3.15f - 1.75f * q2);
        }
        for (auto* t : {&ok18b, &or18b, &ok18bo, &or18bo}) t->assign(10402, 0.0f);
        for (int i = 0; i <= 10400; ++i) {
            const float v = static_cast<float>(i) * 0.001f - 0.4f;
            // The three-pole pitch follows a slightly steeper line than the other tables and is
            // held between 13.75 Hz (w = 0) and 14080 Hz (w = 10). Up to about entry 1174 w stays
            // at 0, so the pitch there is constant.
            const float w = std::clamp(v + (v - 9.1f) * 0.093f, 0.0f, 10.0f);
            const float f = 440.0f * power2(w - 5.0f);
            // Scales the feedback down as the pitch rises: about 3.0 at entry 0 and 0.88 at entry
            // 10400, so the floor at 0 does not bind within the table.
            float r = (20.8f - (2.0f * v - 7.8f)) * 0.102f;
            if (r < 0.0f) r = 0.0f;
            const float x = 2.0f * f / fs;
            const float z = 2.0f * f * (1.0f / (2.0f * fs));
            const float k3 = 3.2f * x - 0.71f * (x * x) - 0.9987f;
            const float k4 = 3.2f * z - 0.71f * (z * z) - 0.9987f;
            ok18b[i] = k3;
            or18b[i] = exponential(3.15f - 1.75f * (k3 + 1.0f) * 0.5f) * r;
            ok18bo[i] = k4;
            or18bo[i] = exponential(3.15f - 1.75f * (k4 + 1.0f) * 0.5f) * r;
        }
        // Covers tanh from -1 to 1 in steps of 0.0001, with 0 at entry 10000. tanhAt() relies on
        // exactly this layout.
        tanh_curve.assign(20002, 0.0f);
        for (int i = 0; i <= 20000; ++i)
            tanh_curve[i] = static_cast<float>(std::tanh(static_cast<double>(static_cast<float>(i) * 0.0001f - 1.0f)));
        sv_volt.assign(10002, 0.0f);
        sv_res.assign(10002, 0.0f);
        for (int i = 0; i <= 10000; ++i) {
            // The frequency coefficient 2 sin(pi f / fs) of a state-variable section, for pitches
            // from 13.75 Hz at entry 0 to 14080 Hz at entry 10000.
            const float arg = 3.1415927f * 440.0f * power2(static_cast<float>(i) * 0.001f - 5.0f) / fs;
            sv_volt[i] = static_cast<float>(2.0 * std::sin(static_cast<double>(arg)));
            // A ceiling for that frequency coefficient, rising with resonance: 0.78 at entry 0,
            // about 1.896 at entry 10000. The more damping a section has, the lower its
            // coefficient must stay.
            const float g = 0.0512f * static_cast<float>(i);
            sv_res[i] = (g * (g * 0.000025f + 0.009f) + 7.8f) * 0.1f;
        }
    }

    // By shared name.
    const std::vector<float>& named(const std::string& name) const {
        if (name == "m_ok0-pitch") return ok0;
        if (name == "m_ok0_2-pitch") return ok0_2;
        if (name == "m_os0-pitch") return os0;
        if (name == "m_oslo-pitch") return oslo;
        // Differs from "m_oslo1-pitch" only in its first separator, yet it is another table: this
        // one is worked out for twice the sample rate.
        if (name == "m-oslo1-pitch") return oslo1_hyphen;
        if (name == "m_ohp-pitch") return ohp;
        if (name == "m_oslo1-pitch") return oslo1;
        if (name == "m_o_Tanh") return tanh_curve;
        if (name == "m_QZ-SV-volt") return sv_volt;
        if (name == "m_QZ-SV-res") return sv_res;
        if (name == "m_ok0_18_b") return ok18b;
        if (name == "m_or0_18_b") return or18b;
        if (name == "m_ok0_18_bo") return ok18bo;
        // Reached by "m_or0_18_bo" and by any name not matched above, so callers should pass names
        // from kTableNames.
        return or18bo;
    }
};

// In the order the members of Tables are declared.
inline const std::array<const char*, 14> kTableNames = {
    "m_ok0-pitch", "m_ok0_2-pitch", "m_os0-pitch", "m_oslo-pitch", "m-oslo1-pitch", "m_ohp-pitch", "m_oslo1-pitch",
    "m_o_Tanh",    "m_QZ-SV-volt",  "m_QZ-SV-res", "m_ok0_18_b",   "m_or0_18_b",    "m_ok0_18_bo", "m_or0_18_bo"};

// One voice in one mode. It keeps a reference to the tables rather than a copy, and its state sits
// in the registers at the end of the class.
class Filter {
public:
    Filter(const Tables& tables, float fs, int mode) : t_(tables), mode_(mode) {
        const bool above = fs > 44100.0f;
        // Entries 10 and 11 are equal, so the curve stays flat for Cutoff positions above 1.0. The
        // test is strict: 44100 Hz itself takes the lower-rate values.
        tc_[10] = tc_[11] = above ? 0.179f : 0.18146f;
        synthi_f_ = above ? 0.918f : 0.93f;
        // The highest Cutoff position each family may reach at this rate: where its pitch reaches
        // a fraction of the rate its ladder or section runs at. The bounds are meant never to
        // bind from 44100 Hz up, so there they are left out: the tests then show that they don't.
        if (fs < 44100.0f) setRateBounds(fs);
        reset(0.0f, 0.0f);
    }

    // Each lambda inverts the pitch formula of its tables, turning a frequency back into a control
    // position. At 8000 Hz the four-pole limit is 2200 Hz, log2(5) is 2.322, and (2.322 + 5.153) /
    // 10 gives 0.7475. A result of 2.0 lies above every clamp in coefficients() and so means no
    // bound. If a pitch formula in Tables changes, its inverse here must follow.
    void setRateBounds(float fs) {
        const double rate = fs;
        auto straight = [](double f) { return std::min((std::log2(f / 440.0) + 5.152999) / 10.0, 2.0); };
        auto state = [](double f) { return std::min((std::log2(f / 440.0) + 5.0) / 10.0, 2.0); };
        auto bent = [](double f) {
            const double w = std::log2(f / 440.0) + 5.0;
            // The three-pole pitch stops rising at w = 10, so a limit at or above 14080 Hz can
            // never be passed and needs no bound.
            return w >= 10.0 ? 2.0 : std::min(((w + 9.1 * 0.093) / 1.093 + 0.4) / 10.0, 2.0);
        };
        top_four_ = static_cast<float>(straight(0.275 * rate));
        // The x2 bounds take twice the rate because their ladders run two sub-samples per sample.
        top_four_x2_ = static_cast<float>(straight(0.215 * 2.0 * rate));
        top_three_ = static_cast<float>(bent(0.325 * rate));
        top_three_x2_ = static_cast<float>(bent(0.325 * 2.0 * rate));
        top_hp_ = static_cast<float>(straight(0.4 * rate));
        top_sv_ = static_cast<float>(state(0.35 * rate));
        top_undamped_ = static_cast<float>(state(0.2 * rate));
    }

    int mode() const { return mode_; }
    // Registers, caches and coefficients stay as they are. The new mode's coefficients are worked
    // out only when a control it compares next moves, or after reset().
    void setMode(int mode) { mode_ = mode; }

    // Caches beside the present control values, every register cleared.
    void reset(float cutoff_now, float res_now) {
        // The offset makes both caches differ from the present values, so the next process() call
        // with those values works out all coefficients, including the gains that are refreshed
        // only when Res has changed. With equal caches a fresh filter would run on with p_ and k_
        // at 0 and give silence.
        cutoff_cache_ = cutoff_now + 0.001f;
        res_cache_ = res_now + 0.001f;
        prev_ = 0.0f;
        for (int j = 0; j < 5; ++j) y_[j] = yu_[j] = 0.0f;
        for (int j = 0; j < 4; ++j) b_[j] = bu_[j] = h_[j] = hu_[j] = 0.0f;
        low1_ = band1_ = high1_ = low2_ = band2_ = high2_ = 0.0f;
        last_ = 0.0f;
        g_ = 0.0f;
        for (int j = 0; j < 6; ++j) xi_[j] = wi_[j] = xd_[j] = wd_[j] = 0.0f;
    }

    float process(float in, float cutoff, float res, float poles) {
        // Bypass returns before the caches and registers are touched.
        if (mode_ == kBypass) return in;
        // The coefficients of NoRes and RsvBr do not depend on Res, so a move of Res alone does
        // not rework them.
        const bool compares_res = mode_ != kNoRes && mode_ != kRsvBr;
        const bool res_changed = res != res_cache_;
        // The poles control is not compared. Synthi and Vcs3 therefore take it into m_ only when
        // Cutoff or Res moves, while the state-variable crossfade reads it on every sample.
        if (cutoff != cutoff_cache_ || (compares_res && res_changed)) {
            cutoff_cache_ = cutoff;
            res_cache_ = res;
            coefficients(cutoff, res, poles, res_changed);
        }
        if (mode_ <= kLoM) return fourPole(in, res);
        if (mode_ >= kLP18 && mode_ <= kHP) return threePoleOrHighPass(in, res);
        if (mode_ >= kSvLp && mode_ <= kRsvBr) return stateVariable(in, poles);
        return oversampled(in, res, poles);
    }

private:
    // Linear interpolation at control position v, where 1.0 is entry 10000. v must be finite and
    // not negative; at() throws if the position runs past the table.
    static float look(const std::vector<float>& t, float v) {
        const float pos = v * 10000.0f;
        const int n = static_cast<int>(pos);
        const float phi = pos - static_cast<float>(n);
        return t.at(n) + (t.at(n + 1) - t.at(n)) * phi;
    }
    // The same interpolation for the short member curves, but pos is already counted in entries.
    // The last entry of each curve repeats the one before it, so a position at or above the last
    // step reads a flat end.
    static float small(const std::vector<float>& t, float pos) {
        const int n = static_cast<int>(pos);
        const float phi = pos - static_cast<float>(n);
        return t.at(n) + (t.at(n + 1) - t.at(n)) * phi;
    }
    // Takes the entry below without interpolating, unlike look().
    float svRes(float u) const { return t_.sv_res.at(static_cast<std::size_t>(static_cast<int>(u * 10000.0f))); }

    // Eases the resonance after loud output: nothing up to a level of 1, 0.2 at 1.8, and 0.25 from
    // 2 upwards. It runs only while coefficients are being reworked, so with still controls the
    // reduction keeps its last value.
    void levelReduction() {
        const float l = std::fabs(last_);
        g_ = std::clamp((l - 1.0f) * 0.25f, 0.0f, 0.25f);
        last_ = l;
    }

    void coefficients(float cutoff, float res, float poles, bool res_changed) {
        float c = 0.0f;
        switch (mode_) {
            case kNoRes:
            case kHq:
            case kHqM:
            case kLoM:
                c = std::min(std::clamp(cutoff, 0.0f, 0.99f), top_four_);
                k_ = look(t_.ok0, c);
                // Gives each ladder stage unity gain for a steady input. With k_ = -0.5, p_ is
                // 0.25, and an input of 1 settles at 2 * 0.25 / (1 - 0.5) = 1.
                p_ = (k_ + 1.0f) * 0.5f;
                if (mode_ == kHq) {
                    scale_ = look(t_.os0, c);
                    fb_ = scale_ * res * 0.9f;
                } else if (mode_ == kHqM) {
                    scale_ = look(t_.os0, c);
                    fb_ = res * 0.74f * scale_;
                } else if (mode_ == kLoM) {
                    scale_ = look(t_.oslo1, c);
                    fb_ = res * 0.171f * scale_;
                }
                break;
            case kMg:
            case kMgd:
                // The offset comes off before the clamp, so Cutoff 0 reads entry 0 rather than a
                // negative position.
                c = std::min(std::clamp(cutoff - (mode_ == kMg ? 0.0009f : 0.00395f), 0.0f, 1.039f), top_four_x2_);
                k_ = look(t_.ok0_2, c);
                p_ = (k_ + 1.0f) * 0.5f;
                scale_ = look(t_.oslo, c);
                fb_ = mode_ == kMg ? res * 0.935f * scale_ : scale_ * res;
                break;
            case kLP18Sat:
            case kLP18dSat:
                c = std::min(std::clamp(cutoff, 0.0f, 1.039f), top_three_x2_);
                k_ = look(t_.ok18bo, c);
                p_ = (k_ + 1.0f) * 0.5f;
                scale_ = look(t_.or18bo, c);
                fb_ = mode_ == kLP18Sat ? res * 0.171f * scale_ : scale_ * res * 0.2f;
                break;
            case kSynthi:
            case kVcs3: {
                // The output gain follows Res alone, so a Cutoff move leaves it as it was. Res
                // 0.65 falls halfway between 1.05 and 1.1 and gives 1.075.
                if (res_changed) g_out_ = small(go_, res * 10.0f);
                // 1.054 becomes position 10.54 in the twelve-entry curves, which reads entries 10
                // and 11, the last two.
                const float d = std::clamp(cutoff, 0.0f, 1.054f);
                const float a = small(ta_, d * 10.0f);
                const float b = small(tb_, d * 10.0f);
                const float cc = small(tc_, d * 10.0f);
                // Crossfades two small Cutoff corrections by the poles control. At Cutoff 0 and
                // poles 0 the sum is -0.001, which the floor below brings to 0 so that the lookup
                // stays in the table.
                m_ = a + (b - a) * poles + d;
                if (m_ < 0.0f) m_ = 0.0f;
                m_ = std::min(m_, top_four_x2_);
                k_ = look(t_.ok0_2, m_);
                p_ = (k_ + 1.0f) * 0.5f;
                scale_ = look(t_.oslo1_hyphen, m_);
                fb_ = mode_ == kSynthi ? scale_ * res * cc * synthi_f_ : scale_ * res * cc;
                break;
            }
            case kHP:
                c = std::min(std::clamp(cutoff, 0.0f, 1.039f), top_hp_);
                // Keeps the pole below 1. At 192000 Hz the bottom of the table holds 1.0000484,
                // with which each stage would grow without end.
                khp_ = std::min(look(t_.ohp, c), 0.999999f);
                php_ = (khp_ + 1.0f) * 0.5f;
                break;
            default:
                if (mode_ >= kLP18 && mode_ <= kBP6b) {
                    const bool band_pass = mode_ != kLP18 && mode_ != kLP12 && mode_ != kLP6;
                    // A band-pass reads its ladder and its high-pass at the same position, so the
                    // lower of the two bounds applies. The tables map that position differently:
                    // 0.5 means roughly 250 Hz for the ladder and 396 Hz for the high-pass.
                    c = std::min(std::clamp(cutoff, 0.0f, 1.039f),
                                 band_pass ? std::min(top_three_, top_hp_) : top_three_);
                    k_ = look(t_.ok18b, c);
                    p_ = (k_ + 1.0f) * 0.5f;
                    scale_ = look(t_.or18b, c);
                    fb_ = res * 0.171f * scale_;
                    if (band_pass) {
                        khp_ = std::min(look(t_.ohp, c), 0.999999f);
                        php_ = (khp_ + 1.0f) * 0.5f;
                    }
                } else {
                    svCoefficients(cutoff, res, res_changed);
                }
                break;
        }
    }

    void svCoefficients(float cutoff, float res, bool res_changed) {
        float hi = 1.0f;
        if (mode_ == kLpCS || mode_ == kHpCS || mode_ == kBpCS) hi = 0.9f;
        if (mode_ == kRsvBr) hi = 0.93f;
        // RsvBr does not pass f through the svRes() ceiling below, so it takes the lower bound
        // top_undamped_ instead of top_sv_.
        const float f =
            look(t_.sv_volt, std::min(std::clamp(cutoff, 0.0f, hi), mode_ == kRsvBr ? top_undamped_ : top_sv_));
        switch (mode_) {
            case kSvLp:
            case kSvBp:
            case kSvHp: {
                float h = res * 0.98f;
                // SvHp takes its resonance from res alone; the other two modes here ease it by the
                // level of the last output.
                if (mode_ != kSvHp) {
                    levelReduction();
                    h = res * 0.98f * (1.0f - g_);
                }
                q1_ = 1.0f - h;
                // The second section gets far less resonance than the first: l peaks at 0.25 when
                // h is 0.5, so q2_ never falls below 0.75.
                const float l = h - h * h;
                q2_ = 1.0f - l;
                f1_ = std::min(f, svRes(h));
                f2_ = std::min(f, svRes(l));
                break;
            }
            case kSvBr: {
                levelReduction();
                const float m = (res * 0.13f + 0.82f) * (1.0f - g_);
                q1_ = q2_ = 1.0f - m;
                f1_ = f2_ = std::min(f, svRes(m));
                break;
            }
            case kLpCS:
            case kHpCS:
            case kBpCS: {
                const float h = res * 0.88f;
                q1_ = 1.0f - h;
                f1_ = std::min(f, svRes(h));
                break;
            }
            case kRsvBr:
                q1_ = q2_ = 1.0f;
                f1_ = f2_ = f;
                break;
            default: {  // RsvLp, RsvHp, RsvBp
                if (res_changed) {
                    ga_ = small(gain_a_, res * 20.0f);
                    gb_ = small(gain_b_, res * 20.0f);
                }
                levelReduction();
                const float h = res * 0.996f * (1.0f - g_);
                q1_ = 1.0f - h;
                q2_ = 1.0f;
                f1_ = std::min(f, svRes(h));
                // The second section has full damping (q2_ = 1), so its ceiling is the
                // zero-resonance entry, 0.78.
                f2_ = std::min(f, t_.sv_res.at(0));
                break;
            }
        }
    }

    // n ladder stages on x, each previous input updated at once. Returns the last output.
    float ladder(float x, float* y, float* u, int n) const {
        for (int j = 0; j < n; ++j) {
            y[j] = (x + u[j]) * p_ - k_ * y[j];
            u[j] = x;
            x = y[j];
        }
        return x;
    }
    // A steady input gives a difference of 0 and dies away, while an input alternating at half the
    // sample rate passes at unity gain, since 2 * php_ equals 1 + khp_.
    float highPass(float x, int n) {
        for (int j = 0; j < n; ++j) {
            h_[j] = (x - hu_[j]) * php_ + khp_ * h_[j];
            hu_[j] = x;
            x = h_[j];
        }
        return x;
    }
    // Very gentle saturation that leaves values up to 0.5 untouched. At Res 1, an input of 2 loses
    // 8 * 0.16666667 * 0.015 = 0.02 and becomes 1.98.
    static float cubic(float x, float res) {
        if (std::fabs(x) > 0.5f) x = x - x * x * x * 0.16666667f * (res * 0.015f);
        return x;
    }

    // Feedback is taken from y_[3] before the ladder runs, so it is the output of the previous
    // sample.
    float fourPole(float in, float res) {
        switch (mode_) {
            case kNoRes: return ladder(in, y_, yu_, 4);
            case kLoM: return ladder(std::clamp(in / (res + 1.0f) - fb_ * y_[3], -2.0f, 2.0f), y_, yu_, 4);
            case kHq: {
                // At Res 0 the resonant ladder stands still and keeps its registers; the plain
                // ladder below runs on every sample, so its output carries no gap.
                if (res > 0.0f) ladder(cubic(std::clamp(in - fb_ * y_[3], -15.0f, 15.0f), res), y_, yu_, 4);
                const float clean = ladder(in, b_, bu_, 4);
                if (res > 0.0f) return (y_[3] - clean) * 0.15f + clean;
                return clean;
            }
            default: {  // HqM
                const float clean = ladder(std::clamp(in, -1.5f, 1.5f), b_, bu_, 4);
                if (res > 0.0f) ladder(cubic(std::clamp(in - fb_ * y_[3], -1.5f, 1.5f), res), y_, yu_, 4);
                // At Res 0 this is the plain ladder alone; at Res 1 it is (3.2 * y_[3] + clean) /
                // 3.
                return (res * y_[3] * 3.2f + clean) / (res * 2.0f + 1.0f);
            }
        }
    }

    float threePoleOrHighPass(float in, float res) {
        if (mode_ == kHP) return highPass(std::clamp(in, -2.0f, 2.0f), 4);
        // The drive rises with Res, from 1 at Res 0 to 7.65 / 2 = 3.825 at Res 1, and the clamp
        // then limits the sum with the feedback.
        const float x = std::clamp((res * 6.65f + 1.0f) * in / (res + 1.0f) - fb_ * y_[2], -2.0f, 2.0f);
        // All three stages run even for the 12 and 6 modes, which tap an earlier stage, because
        // the feedback comes from y_[2].
        ladder(x, y_, yu_, 3);
        switch (mode_) {
            case kLP18: return y_[2];
            case kBP18a: return highPass(y_[2], 4);
            case kBP18b: return highPass(y_[2], 3);
            case kLP12: return (1.0f - res * 0.5f) * y_[1];
            case kBP12a: return (1.0f - res * 0.5f) * highPass(y_[1], 4);
            case kBP12b: return (1.0f - res * 0.5f) * highPass(y_[1], 3);
            case kLP6: return (1.0f - res * 0.5f) * y_[0];
            case kBP6a: return (1.0f - res * 0.5f) * highPass(y_[0], 4);
            default: return (1.0f - res * 0.5f) * highPass(y_[0], 3);
        }
    }

    // The order of the steps matters: low uses the old band, high the new low, and band the new
    // high. Updating from old values throughout would give a different filter. clamp_low limits
    // low before high is formed, so the limit also reaches high and band.
    static void svStep(float u, float f, float q, float& low, float& band, float& high, bool clamp_low) {
        low = low + f * band;
        if (clamp_low) low = std::clamp(low, -50.0f, 50.0f);
        high = u - low - q * band;
        band = band + f * high;
    }

    // Runs two sections in series, the second fed by the tap taken from the first, and lets poles
    // crossfade from the first section's output to the second's. last_ keeps the result for
    // levelReduction().
    float stateVariable(float in, float poles) {
        float out = 0.0f;
        switch (mode_) {
            case kSvLp:
            case kSvHp:
                svStep(in, f1_, q1_, low1_, band1_, high1_, mode_ == kSvHp);
                svStep(low1_, f2_, q2_, low2_, band2_, high2_, mode_ == kSvHp);
                out = low1_ + (low2_ - low1_) * poles;
                last_ = out;
                return out;
            case kSvBp:
                svStep(in, f1_, q1_, low1_, band1_, high1_, false);
                svStep(band1_, f2_, q2_, low2_, band2_, high2_, false);
                out = band1_ + (band2_ - band1_) * poles;
                last_ = out;
                return out;
            case kSvBr:
            case kRsvBr: {
                svStep(in, f1_, q1_, low1_, band1_, high1_, false);
                const float notch = high1_ + low1_;
                svStep(notch, f2_, q2_, low2_, band2_, high2_, false);
                out = notch + (high2_ + low2_ - notch) * poles;
                last_ = out;
                return out;
            }
            // The three CS modes use one section only and ignore poles. They leave last_ alone
            // because their coefficients do not call levelReduction().
            case kLpCS: svStep(in, f1_, q1_, low1_, band1_, high1_, false); return low1_;
            case kHpCS: svStep(in, f1_, q1_, low1_, band1_, high1_, false); return high1_;
            case kBpCS: svStep(in, f1_, q1_, low1_, band1_, high1_, false); return band1_;
            default: {  // RsvLp, RsvHp, RsvBp
                svStep(0.25f * in, f1_, q1_, low1_, band1_, high1_, true);
                float first = low1_;
                if (mode_ == kRsvHp) first = high1_;
                if (mode_ == kRsvBp) first = band1_;
                svStep(first, f2_, q2_, low2_, band2_, high2_, false);
                float second = low2_;
                if (mode_ == kRsvHp) second = high2_;
                if (mode_ == kRsvBp) second = band2_;
                // The input is quartered above and the output multiplied by 4 below, so last_ sees
                // the quarter-scale signal. At Res 1, ga_ * gb_ is 0.125 * 2 = 0.25.
                const float y = (first + (second - first) * poles * 0.98f) * ga_;
                last_ = y;
                return 4.0f * y * gb_;
            }
        }
    }

    // The sixth-order low-pass with its own histories.
    static float sixthOrder(float* xh, float* wh, float x) {
        static const float kB[7] = {0.00312097f, 0.01872582f, 0.04681455f, 0.06241940f,
                                    0.04681455f, 0.01872582f, 0.00312097f};
        static const float kA[7] = {0.0f, -2.7638726f, 4.4769044f, -4.6205797f, 3.1924593f, -1.3892148f, 0.3078565f};
        float w = kB[0] * x;
        // kA[0] is never read. Keep the grouping of the sum: float addition is not associative,
        // and a regrouped sum can differ in its last bits, which the sample-exact comparison would
        // catch.
        for (int j = 1; j <= 6; ++j) w = w + (kB[j] * xh[j - 1] - kA[j] * wh[j - 1]);
        // Runs from the oldest entry down so that no value is overwritten before it has moved on.
        for (int j = 5; j > 0; --j) {
            xh[j] = xh[j - 1];
            wh[j] = wh[j - 1];
        }
        xh[0] = x;
        // The history takes w without the 0.98, which keeps that gain out of the recursion.
        wh[0] = w;
        return 0.98f * w;
    }

    // w must lie within -1 to 1. The callers see to that by clamping first and then scaling by
    // about the reciprocal of the limit, such as 4 and 0.25.
    float tanhAt(float w) const {
        const float pos = (w + 1.0f) * 10000.0f;
        const int n = static_cast<int>(pos);
        const float phi = pos - static_cast<float>(n);
        return t_.tanh_curve.at(n) + (t_.tanh_curve.at(n + 1) - t_.tanh_curve.at(n)) * phi;
    }

    // One sub-sample of the oversampled modes.
    float subSample(float u, float res, float s) {
        switch (mode_) {
            case kMg: {
                const float x = std::clamp(u - fb_ * y_[3], -4.0f, 4.0f);
                // The clamp at 4 becomes at most 4 * tanh(1), about 3.05, at the ladder input.
                return ladder(4.0f * tanhAt(x * 0.25f), y_, yu_, 4);
            }
            case kMgd: {
                ladder(u - fb_ * y_[3], y_, yu_, 4);
                // The bent value is stored back, so it shapes both the next feedback and the last
                // stage's own recursion. At Res 1, an output of 1 becomes 0.8333.
                y_[3] = y_[3] - y_[3] * y_[3] * y_[3] * res * 0.16666667f;
                return y_[3];
            }
            case kLP18Sat:
            case kLP18dSat: {
                // Previous inputs stay as the last input sample left them (updated after the pair).
                float x = std::clamp(u / (res + 1.0f) - fb_ * y_[2], -4.0f, 4.0f);
                x = 4.0f * tanhAt(x * 0.25f);
                for (int j = 0; j < 3; ++j) {
                    // Both sub-samples read the same yu_; the second overwrites what the first
                    // left in pending_.
                    pending_[j] = x;
                    y_[j] = (x + yu_[j]) * p_ - k_ * y_[j];
                    x = y_[j];
                }
                return x;
            }
            default: {  // Synthi*, Vcs3*
                const bool synthi = mode_ == kSynthi;
                const float level = synthi ? 1.687f : 3.38f;
                // Synthi extends the line from the fourth to the fifth stage slightly past the
                // fifth; Vcs3 feeds back its fourth stage and outputs its third.
                const float fed = synthi ? (y_[3] + (y_[4] - y_[3]) * 1.079f) * fb_ : fb_ * y_[3];
                const float x = std::clamp(u - fed, -level, level);
                const float w = x * (synthi ? 0.5927682f : 0.29585797f);
                // At Res 0 this is nearly x itself. s acts on negative w only, which makes the
                // curve lopsided: at Res 1 and s = 0.5, w = 0.5 gives 0.481 and w = -0.5 gives
                // -0.606, both times level.
                const float shaped = level * (w + res * std::fabs(w) * (tanhAt(w) + s * std::min(w, 0.0f) - w));
                ladder(shaped, y_, yu_, synthi ? 5 : 4);
                return synthi ? y_[3] : y_[2];
            }
        }
    }

    // Draws a straight line from the previous driven input to the present one: from 0 to 1 the
    // sub-samples are 0.5 and 1. Each passes the low-pass, the mode's ladder and a second low-pass
    // with separate histories.
    float oversampled(float in, float res, float poles) {
        float e = in;
        if (mode_ == kLP18Sat) e = (res * 6.65f + 1.0f) * in;
        if (mode_ == kLP18dSat) e = (res * 0.2f * 6.65f + 1.0f) * (in * 3.0f);
        float s = 0.0f;
        // poles is the present value, while m_ dates from the last coefficient update.
        if (mode_ == kSynthi || mode_ == kVcs3) s = std::max(poles - m_, 0.0f);
        const float step = (e - prev_) * 0.5f;
        float d[3] = {0.0f, 0.0f, 0.0f};
        for (int i = 1; i <= 2; ++i) {
            const float u = sixthOrder(xi_, wi_, prev_ + static_cast<float>(i) * step);
            const float v = subSample(u, res, s);
            d[i] = sixthOrder(xd_, wd_, v);
        }
        if (mode_ == kLP18Sat || mode_ == kLP18dSat)
            for (int j = 0; j < 3; ++j) yu_[j] = pending_[j];
        // Stores the input after the drive, so a change of drive is spread over the two
        // sub-samples as well.
        prev_ = e;
        // The output is the first sub-sample. The second still has to run, because it moves the
        // ladder and both low-pass histories on to the next input sample.
        if (mode_ == kLP18dSat) return d[1] * 0.5f;
        if (mode_ == kSynthi || mode_ == kVcs3) return d[1] * g_out_;
        return d[1];
    }

    const Tables& t_;
    int mode_;
    std::vector<float> ta_{-0.001f,    -0.001f,    -0.000907f, -0.000907f, -0.000873f, -0.000793f,
                           -0.000633f, -0.000323f, 0.00015f,   0.000644f,  -0.000317f, -0.000317f};
    std::vector<float> tb_{0.000868f,  0.000868f,  0.000868f, 0.000465f, 0.000049f,  -0.000221f,
                           -0.000334f, -0.000207f, 0.000185f, 0.000645f, -0.000317f, -0.000317f};
    std::vector<float> tc_{0.174f, 0.174f, 0.174f, 0.174f, 0.174f, 0.173f, 0.172f, 0.171f, 0.17f, 0.17f, 0.0f, 0.0f};
    std::vector<float> go_{1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.05f, 1.1f, 1.05f, 1.0f, 0.5f, 0.5f};
    // Read at res * 20, so the cut sets in above Res 0.8: 0.5 at 0.9 and 0.125 at 1. gain_b_ gives
    // part of it back from just above 0.9, but only after last_ has been taken.
    std::vector<float> gain_a_{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0.75f, 0.5f, 0.25f, 0.125f, 0.125f};
    std::vector<float> gain_b_{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1.5f, 2, 2};
    float synthi_f_ = 0.93f;
    float top_four_ = 2.0f, top_four_x2_ = 2.0f, top_three_ = 2.0f, top_three_x2_ = 2.0f, top_hp_ = 2.0f;
    float top_sv_ = 2.0f, top_undamped_ = 2.0f;

    float cutoff_cache_ = 0.0f, res_cache_ = 0.0f;
    float k_ = 0.0f, p_ = 0.0f, scale_ = 0.0f, fb_ = 0.0f, khp_ = 0.0f, php_ = 0.0f;
    float f1_ = 0.0f, f2_ = 0.0f, q1_ = 0.0f, q2_ = 0.0f, g_ = 0.0f, ga_ = 1.0f, gb_ = 1.0f, g_out_ = 1.0f, m_ = 0.0f;
    // pending_ needs no clearing in reset(), since both sub-samples write it before oversampled()
    // copies it.
    float y_[5] = {}, yu_[5] = {}, b_[4] = {}, bu_[4] = {}, h_[4] = {}, hu_[4] = {}, pending_[3] = {};
    float low1_ = 0.0f, band1_ = 0.0f, high1_ = 0.0f, low2_ = 0.0f, band2_ = 0.0f, high2_ = 0.0f, last_ = 0.0f;
    float prev_ = 0.0f;
    float xi_[6] = {}, wi_[6] = {}, xd_[6] = {}, wd_[6] = {};
};

}  // namespace vorlane::test::filter_reference
