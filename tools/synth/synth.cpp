// A small offline synthesiser that renders the game's sound effects and music.
//
//   synth OUT_DIR             render every effect, both music tracks and sounds.json into OUT_DIR
//   synth --stats FILE.wav... print duration, peak, RMS, DC offset, edge and loop-seam levels
//
// Every sound is built from code: oscillators, envelopes, filters, echo and reverb, then
// loudness-matched and limited. Noise is seeded, so the same program writes the same bytes.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kFxRate = 44100.0;
// Half the effects' rate, which halves the loops' size but leaves nothing above 11025 Hz. Song
// counts its samples at this rate, so the voices placed in a song must be rendered with it too.
constexpr double kMusicRate = 22050.0;
// The limiter aims half a dB under the -1 dBFS promise so that rounding to 16 bits cannot cross it.
constexpr double kCeilingDb = -1.5;
// Checked against the samples after rounding to 16 bits, by RenderAll and by --stats alike.
constexpr double kMaxPeakDb = -1.0;
// The target for an effect's loudest 100 ms, before its own trim is added.
constexpr double kFxLoudnessDb = -18.0;
// The target for a whole loop, so it is not directly comparable with the effects' figure although
// the number is the same.
constexpr double kMusicLoudnessDb = -18.0;

using Buf = std::vector<float>;

double DbToGain(double db) {
    // Amplitude decibels, hence the 20: -6 dB is about half, and the -1.5 dB ceiling is a sample
    // value of about 0.841.
    return std::pow(10.0, db / 20.0);
}
double GainToDb(double g) {
    // Silence would give minus infinity; the floor of -240 dB keeps the figures printable and
    // matches the 1e-12 threshold.
    return g > 1e-12 ? 20.0 * std::log10(g) : -240.0;
}
double Clamp01(double x) {
    return std::clamp(x, 0.0, 1.0);
}
double Smooth(double x) {
    // The clamp lets callers pass times outside the ramp: `1 - Smooth((t - 0.3) / 0.15)` stays 1
    // until 0.3 s and is 0 from 0.45 s on. The slope is zero at both ends, so no click starts
    // there.
    x = Clamp01(x);
    return x * x * (3.0 - 2.0 * x);
}
double MidiToHz(double midi) {
    // Equal temperament round A4: note 69 is 440 Hz, note 81 is 880 Hz, and middle C, note 60,
    // comes to about 261.6 Hz.
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}
double Cents(double c) {
    // A frequency factor: 1200 cents double the pitch, and 7 cents are about 1.004. Two voices at
    // +7 and -7 cents beat slowly against each other.
    return std::pow(2.0, c / 1200.0);
}

Buf Silence(double seconds, double sr) {
    // The length is rounded to the nearest sample, so 0.35 s at 22050 Hz, 7717.5 samples, is not
    // simply cut down.
    return Buf(static_cast<size_t>(std::lround(seconds * sr)), 0.0f);
}

// ---------------------------------------------------------------------------------------------
// Randomness: splitmix64, so results do not depend on the standard library's distributions.

class Rng {
  public:
    explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint64_t Next() {
        // The state only steps by a constant; the mixing below works on a copy. The sequence
        // therefore depends on nothing but the seed and the number of draws, and an added or
        // removed draw shifts every later value of that generator.
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Keeps the top 53 bits, which a double holds exactly, so the result lies in [0, 1) and never
    // reaches 1. BlockCrush relies on that when it takes log(1 - Uni()).
    double Uni() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
    double Bi() { return Uni() * 2.0 - 1.0; }
    double Range(double lo, double hi) { return lo + (hi - lo) * Uni(); }

  private:
    uint64_t state_;
};

// ---------------------------------------------------------------------------------------------
// Oscillators

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// Polynomial band-limited step: rounds off the jumps of saw and square so they alias less.
double Blep(double t, double dt) {
    // `t` is the phase since the jump and `dt` the phase step per sample, so only the sample on
    // each side of a jump is changed. Just after it the correction runs from -1 at t = 0 up to 0
    // at t = dt. With dt = 0 neither branch is entered, so nothing is divided by zero.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    // The sample before the jump: the correction climbs from 0 at 1 - dt towards 1 at the wrap,
    // mirroring the branch above.
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// One running oscillator whose phase is counted in cycles, 0 to 1. Tick returns the value at the
// current phase and then advances it, so the pitch may change with each sample without a jump in
// the wave. It has to be ticked once per output sample, in order.
class Osc {
  public:
    explicit Osc(Wave wave, uint64_t seed = 1, double width = 0.5, double phase = 0.0)
        : wave_(wave), rng_(seed), width_(width), phase_(phase) {
        // Held noise needs a value before its first period ends. The draw is made for the other
        // waves as well, where it has no effect.
        held_ = rng_.Bi();
    }

    // For noise, `freq` > 0 makes sample-and-hold noise at that rate (grittier); 0 is white.
    double Tick(double freq, double sr) {
        // Half a cycle per sample is the highest step, the Nyquist limit. It also means the phase
        // can pass 1 at most once per tick, so the single subtraction at the end is enough to wrap
        // it.
        const double dt = std::clamp(freq / sr, 0.0, 0.5);
        double v = 0.0;
        switch (wave_) {
            case Wave::Sine:
                v = std::sin(2.0 * kPi * phase_);
                break;
            case Wave::Square: {
                v = phase_ < width_ ? 1.0 : -1.0;
                v += Blep(phase_, dt);
                // The phase measured from the falling edge, which lies at `width_`. With a width
                // of 0.25 and a phase of 0.25 this is 1.0, wrapped to 0, so the second correction
                // is centred on the fall as the first is on the rise.
                double fall = phase_ + 1.0 - width_;
                if (fall >= 1.0) fall -= 1.0;
                v -= Blep(fall, dt);
                // The mean of the pulse is 2 * width - 1: at width 0.25 it is -0.5, and taking it
                // away moves the levels from 1 and -1 to 1.5 and -0.5. At width 0.5 nothing
                // changes.
                v -= 2.0 * width_ - 1.0;  // narrow pulses would otherwise carry DC
                break;
            }
            case Wave::Saw:
                // The saw jumps down at the wrap, where the square jumps up, so the same
                // correction is subtracted. At phase 0 the result is -1 + 1 = 0, the middle of the
                // jump.
                v = 2.0 * phase_ - 1.0 - Blep(phase_, dt);
                break;
            case Wave::Triangle: {
                // A quarter-cycle shift makes the triangle start at 0 and rise, like the sine:
                // phase 0 gives p = 0.25 and v = 0, phase 0.25 gives the peak of 1. Notes built
                // from both then begin without a step.
                double p = phase_ + 0.25;
                if (p >= 1.0) p -= 1.0;
                v = 1.0 - 4.0 * std::abs(p - 0.5);
                break;
            }
            case Wave::Noise:
                // Draws when this tick will complete a cycle, or on each sample when no rate is
                // given. At 9000 Hz and a 44100 Hz rate a value is held for about five samples.
                if (freq <= 0.0 || phase_ + dt >= 1.0) held_ = rng_.Bi();
                v = held_;
                break;
        }
        phase_ += dt;
        if (phase_ >= 1.0) phase_ -= 1.0;
        return v;
    }

  private:
    Wave wave_;
    Rng rng_;
    double width_;
    double phase_;
    double held_ = 0.0;
};

// ---------------------------------------------------------------------------------------------
// Envelopes and sweeps

// Attack ramp, then exponential decay with time constant `tau`.
double Perc(double t, double attack, double tau) {
    // Negative times are silent, so a caller delays a sound by passing `t - delay`, as the glints
    // in ChipCrush do.
    if (t < 0.0) return 0.0;
    // The ramp ends at 1, exactly where the decay starts, so the two parts join without a step.
    // After the attack the level falls to about 37 % for each `tau` that passes.
    if (t < attack) return Smooth(t / attack);
    return std::exp(-(t - attack) / tau);
}

// A held note's envelope, in seconds except for `sustain`, which is a level from 0 to 1. The times
// are divisors, so `decay` and `release` have to be above zero.
struct Adsr {
    double attack, decay, sustain, release;

    double Held(double t) const {
        if (t < attack) return t / attack;
        // `decay` is the time in which most of the fall is done, not a time constant: the factor
        // of 4 leaves about 2 % of the way to go after it. With decay 0.2 and sustain 0.8 the
        // level at that point is about 0.804.
        return sustain + (1.0 - sustain) * std::exp(-4.0 * (t - attack) / decay);
    }
    // `gate` is how long the note is held; the release starts from wherever the level is then.
    double operator()(double t, double gate) const {
        if (t < 0.0) return 0.0;
        if (t < gate) return Held(t);
        const double x = 1.0 - (t - gate) / release;
        // The square makes the release fall fast and land softly: halfway through, a quarter of
        // the level is left. Taking Held(gate) as its start means that a note let go during its
        // attack fades from the level it had reached.
        return x <= 0.0 ? 0.0 : Held(gate) * x * x;
    }
};

// Exponential glide from f0 to f1 over `time` seconds, then holds f1.
double Sweep(double t, double f0, double f1, double time) {
    // The curve is even in pitch rather than in Hz: 150 to 42 Hz passes about 79 Hz halfway. Both
    // frequencies must be above zero. Times before 0 hold f0, which lets callers pass a shifted
    // time.
    if (t >= time) return f1;
    if (t <= 0.0) return f0;
    return f0 * std::pow(f1 / f0, t / time);
}

double Vibrato(double t, double delay, double rate, double depth) {
    // A factor to multiply a frequency by. It stays 1 until `delay` and the wobble then grows over
    // 0.15 s, as a player's would. A depth of 0.005 is half a percent either way, about 9 cents.
    return 1.0 + depth * Smooth((t - delay) / 0.15) * std::sin(2.0 * kPi * rate * t);
}

// ---------------------------------------------------------------------------------------------
// Filters

// Trapezoidal state-variable filter: stays stable while its cutoff moves every sample.
class Svf {
  public:
    double Lp(double x, double fc, double q, double sr) {
        // Each of the three outputs advances the same state, so one filter object serves one
        // signal and one of these calls per sample. Two calls for the same sample would run the
        // filter at double speed.
        Run(x, fc, q, sr);
        return lp_;
    }
    // Unity gain at the centre frequency.
    double Bp(double x, double fc, double q, double sr) {
        Run(x, fc, q, sr);
        // The raw band output peaks at `q` times the input, so dividing by it keeps a narrower
        // band from also being a louder one.
        return bp_ / q;
    }
    double Hp(double x, double fc, double q, double sr) {
        Run(x, fc, q, sr);
        return hp_;
    }

  private:
    void Run(double x, double fc, double q, double sr) {
        // The tangent below grows without bound towards half the sample rate. The clamp lets
        // sweeps and wide wobbles ask for any cutoff; at 22050 Hz the highest one used is 9922.5
        // Hz.
        fc = std::clamp(fc, 5.0, 0.45 * sr);
        const double g = std::tan(kPi * fc / sr);
        const double k = 1.0 / q;
        const double a1 = 1.0 / (1.0 + g * (g + k));
        const double a2 = g * a1;
        const double a3 = g * a2;
        const double v3 = x - ic2_;
        const double v1 = a1 * ic1_ + a2 * v3;
        const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
        // The two integrator states carry over to the next sample. Since they hold signal levels
        // and not coefficients, the cutoff can move between samples without a jump.
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        lp_ = v2;
        bp_ = v1;
        // What remains of the input once the band and low parts are taken out, so the three
        // outputs always describe the same input.
        hp_ = x - k * v1 - v2;
    }
    double ic1_ = 0.0, ic2_ = 0.0, lp_ = 0.0, bp_ = 0.0, hp_ = 0.0;
};

// A second-order filter that lifts or lowers what lies above `fc` by `gainDb` and leaves the bass
// at unity gain. Loudness uses it as the presence lift of its ear weighting.
class HighShelf {
  public:
    HighShelf(double fc, double gainDb, double sr) {
        // Divided by 40 and not 20 because the formulas below apply this factor twice: for 4 dB it
        // is about 1.259, and its square, about 1.585, is the gain at the top.
        const double a = std::pow(10.0, gainDb / 40.0);
        const double w0 = 2.0 * kPi * fc / sr;
        const double cw = std::cos(w0);
        const double alpha = std::sin(w0) / 2.0 * std::sqrt(2.0);
        const double sa = 2.0 * std::sqrt(a) * alpha;
        // The other coefficients are divided by this one, so Run needs no division per sample and
        // a0 itself is not stored.
        const double a0 = (a + 1.0) - (a - 1.0) * cw + sa;
        b0_ = a * ((a + 1.0) + (a - 1.0) * cw + sa) / a0;
        b1_ = -2.0 * a * ((a - 1.0) + (a + 1.0) * cw) / a0;
        b2_ = a * ((a + 1.0) + (a - 1.0) * cw - sa) / a0;
        a1_ = 2.0 * ((a - 1.0) - (a + 1.0) * cw) / a0;
        a2_ = ((a + 1.0) - (a - 1.0) * cw - sa) / a0;
    }
    double Run(double x) {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        // The history moves on only after the output is computed, older value first; the other way
        // round both slots would hold the same sample.
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

  private:
    double b0_, b1_, b2_, a1_, a2_;
    double x1_ = 0.0, x2_ = 0.0, y1_ = 0.0, y2_ = 0.0;
};

// ---------------------------------------------------------------------------------------------
// Whole-buffer processing

void Scale(Buf& x, double g) {
    for (float& s : x) s = static_cast<float>(s * g);
}

void MixAt(Buf& dst, const Buf& src, double atSec, double gain, double sr) {
    // `atSec` must not be negative, since the position is unsigned. What runs past the end of
    // `dst` is cut off rather than making it longer; Song::Place is the variant that wraps round
    // instead.
    const size_t at = static_cast<size_t>(std::lround(atSec * sr));
    for (size_t i = 0; i < src.size() && at + i < dst.size(); ++i)
        dst[at + i] += static_cast<float>(src[i] * gain);
}

// Feedback delay with a low-passed loop, so repeats grow darker like a real room.
void Echo(Buf& x, double sr, double delay, double feedback, double wet, double dampHz) {
    // At least one sample, as the line is indexed modulo its length. A delay of 0.07 s at 44100 Hz
    // gives 3087 samples.
    const size_t d = std::max<size_t>(1, static_cast<size_t>(std::lround(delay * sr)));
    std::vector<double> line(d, 0.0);
    // The coefficient of a one-pole low-pass with its corner at `dampHz`. It sits inside the loop,
    // so the first repeat is filtered once, the second twice and so on.
    const double a = 1.0 - std::exp(-2.0 * kPi * dampHz / sr);
    double lp = 0.0;
    size_t pos = 0;
    for (float& s : x) {
        lp += a * (line[pos] - lp);
        // The line is read before it is overwritten, which makes the cell just read exactly `d`
        // samples old. `feedback` has to stay below 1 or the repeats would grow. The buffer keeps
        // its length, so repeats past its end are lost.
        line[pos] = s + feedback * lp;
        pos = (pos + 1) % d;
        s = static_cast<float>(s + wet * lp);
    }
}

// Eight damped combs into four all-passes (the classic Schroeder layout), mono.
void Reverb(Buf& x, double sr, double feedback, double damp, double wet) {
    static constexpr int kCombs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static constexpr int kAllpasses[] = {556, 441, 341, 225};
    struct Line {
        std::vector<double> buf;
        size_t pos = 0;
        double store = 0.0;
    };
    // The lengths above are sample counts at 44.1 kHz. Scaling keeps the room the same size at the
    // music's rate: 1116 samples become 558 at 22050 Hz, the same 25 ms.
    const double scale = sr / 44100.0;
    std::vector<Line> combs, allpasses;
    for (int n : kCombs) combs.push_back({std::vector<double>(std::lround(n * scale), 0.0)});
    for (int n : kAllpasses)
        allpasses.push_back({std::vector<double>(std::lround(n * scale), 0.0)});
    for (float& s : x) {
        // Eight combs are summed and each builds up over many passes, so they are fed a very small
        // signal. At feedback 0.8 a steady input grows fivefold in one comb.
        const double in = s * 0.015;
        double out = 0.0;
        for (Line& c : combs) {
            const double y = c.buf[c.pos];
            // A low-pass inside the loop: the higher `damp`, the faster the treble of the tail
            // dies. At 0 the loop passes unfiltered, and `feedback` alone sets how long the tail
            // lasts.
            c.store = y * (1.0 - damp) + c.store * damp;
            c.buf[c.pos] = in + c.store * feedback;
            c.pos = (c.pos + 1) % c.buf.size();
            out += y;
        }
        for (Line& ap : allpasses) {
            const double b = ap.buf[ap.pos];
            ap.buf[ap.pos] = out + b * 0.5;
            ap.pos = (ap.pos + 1) % ap.buf.size();
            // The all-passes run in series, each taking the previous one's output. They smear the
            // distinct repeats of the combs into a dense tail while colouring it little.
            out = b - out;
        }
        // Adds the room on top of the dry signal instead of replacing it. Master needs the room
        // alone and subtracts the dry part again.
        s = static_cast<float>(s + wet * 3.0 * out);
    }
}

void DcBlock(Buf& x, double sr, double hz = 15.0) {
    // The pole lies just inside the unit circle, about 0.998 at 44.1 kHz, so a constant offset
    // fades out while sound well above `hz` passes almost untouched.
    const double r = std::exp(-2.0 * kPi * hz / sr);
    double x1 = 0.0, y1 = 0.0;
    for (float& s : x) {
        const double y = s - x1 + r * y1;
        x1 = s;
        y1 = y;
        s = static_cast<float>(y);
    }
}

// Look-ahead peak limiter. The gain wanted at each sample is min-filtered over +-L and then
// averaged over the previous L samples: every average covers the sample that needs it, so the
// result never exceeds the ceiling, yet the gain glides instead of stepping.
void Limit(Buf& x, double sr, double ceilingDb, double lookahead = 0.004, double release = 0.1) {
    const double ceiling = DbToGain(ceilingDb);
    const size_t n = x.size();
    if (n == 0) return;
    const size_t l = std::max<size_t>(1, static_cast<size_t>(std::lround(lookahead * sr)));
    std::vector<double> want(n), low(n);
    for (size_t i = 0; i < n; ++i) {
        const double a = std::abs(x[i]);
        // The gain that brings this sample exactly down to the ceiling: a sample of 1.2 under a
        // ceiling of 0.841 wants about 0.70. Samples below the ceiling want 1.
        want[i] = a > ceiling ? ceiling / a : 1.0;
    }
    // Indices whose wanted gains rise from front to back, so the front is the minimum of the
    // window. An entry that is older and not smaller than a new one can never be the minimum again
    // and is dropped. Each index enters once, which keeps the pass linear.
    std::deque<size_t> window;
    size_t next = 0;
    for (size_t i = 0; i < n; ++i) {
        const size_t hi = std::min(n - 1, i + l);
        for (; next <= hi; ++next) {
            while (!window.empty() && want[window.back()] >= want[next]) window.pop_back();
            window.push_back(next);
        }
        // The window reaches `l` samples back as well as ahead. A peak at p therefore lowers the
        // minimum of each sample from p - l to p + l, and the average below, taken over p - l to
        // p, holds nothing above the gain the peak needs.
        const size_t lo = i >= l ? i - l : 0;
        while (window.front() < lo) window.pop_front();
        low[i] = want[window.front()];
    }
    // Prefix sums give the mean of any stretch from two lookups: the sum over lo..i is sum[i + 1]
    // - sum[lo].
    std::vector<double> sum(n + 1, 0.0);
    for (size_t i = 0; i < n; ++i) sum[i + 1] = sum[i] + low[i];
    const double coef = 1.0 - std::exp(-1.0 / (release * sr));
    double g = 1.0;
    for (size_t i = 0; i < n; ++i) {
        // Near the start fewer than `l` earlier samples exist, so the average is taken over those
        // there are and divided by their number.
        const size_t lo = i >= l ? i - l : 0;
        const double avg = (sum[i + 1] - sum[lo]) / static_cast<double>(i + 1 - lo);
        // Downwards the gain follows the average at once, upwards it only creeps by `coef`. It
        // therefore never exceeds the average, which is what keeps the peaks under the ceiling
        // during the release.
        g = avg < g ? avg : g + (avg - g) * coef;
        // The clamp catches what is left of floating-point rounding; the gain has done the
        // limiting by then.
        const double y = std::clamp(x[i] * g, -ceiling, ceiling);
        x[i] = static_cast<float>(y);
    }
}

void FadeEdges(Buf& x, double sr, double in, double out) {
    // Capped at the buffer's length, so a sound shorter than its fade is not overrun. A count of
    // zero skips the loop and with it the division by it.
    const size_t nIn = std::min(x.size(), static_cast<size_t>(std::lround(in * sr)));
    const size_t nOut = std::min(x.size(), static_cast<size_t>(std::lround(out * sr)));
    for (size_t i = 0; i < nIn; ++i)
        x[i] = static_cast<float>(x[i] * (0.5 - 0.5 * std::cos(kPi * i / nIn)));
    for (size_t i = 0; i < nOut; ++i) {
        // The weight is 0 at i = 0, so the very last sample becomes exactly 0, as does the first
        // in the loop above. This is what the edge check in RenderAll looks for.
        const double w = 0.5 - 0.5 * std::cos(kPi * i / nOut);
        x[x.size() - 1 - i] = static_cast<float>(x[x.size() - 1 - i] * w);
    }
}

// Runs a stateful effect over a loop as if it had been playing forever: the loop is processed
// three times in a row and the middle copy kept, so tails and look-ahead wrap round the seam.
void Looped(Buf& x, const std::function<void(Buf&)>& fx) {
    // `fx` has to keep the buffer's length, since the middle copy is found by position. The first
    // copy fills the effect's memory, and the third gives look-ahead something to see. A tail
    // longer than the loop would only partly be covered.
    const size_t n = x.size();
    Buf tripled;
    tripled.reserve(3 * n);
    for (int k = 0; k < 3; ++k) tripled.insert(tripled.end(), x.begin(), x.end());
    fx(tripled);
    std::copy(tripled.begin() + static_cast<std::ptrdiff_t>(n),
              tripled.begin() + static_cast<std::ptrdiff_t>(2 * n), x.begin());
}

double Peak(const Buf& x) {
    double p = 0.0;
    for (float s : x) p = std::max(p, static_cast<double>(std::abs(s)));
    return p;
}

double Rms(const Buf& x) {
    double e = 0.0;
    // Squares are summed in double: a loop has several hundred thousand samples, and a float total
    // would lose the quiet ones.
    for (float s : x) e += static_cast<double>(s) * s;
    return x.empty() ? 0.0 : std::sqrt(e / static_cast<double>(x.size()));
}

// Rough loudness: the signal weighted the way ears weigh it (little bass, a lift in the
// presence range), then the RMS of its loudest 100 ms, or of the whole when `integrated`.
double Loudness(const Buf& x, double sr, bool integrated = false) {
    Svf hp;
    HighShelf shelf(1500.0, 4.0, sr);
    std::vector<double> e(x.size());
    // Both filters start from silence and see the samples in order. From here on only the weighted
    // energy per sample matters, and both ways of measuring average it.
    for (size_t i = 0; i < x.size(); ++i) {
        const double w = shelf.Run(hp.Hp(x[i], 100.0, 0.7071, sr));
        e[i] = w * w;
    }
    if (integrated) {
        double total = 0.0;
        for (double v : e) total += v;
        return GainToDb(std::sqrt(total / static_cast<double>(std::max<size_t>(1, e.size()))));
    }
    const size_t win = static_cast<size_t>(0.1 * sr);
    const size_t hop = static_cast<size_t>(0.01 * sr);
    // A sound shorter than the window is padded with silence so that at least one window fits. The
    // 60 ms button click is thus averaged over 100 ms and reads about 2.2 dB lower than over its
    // own length. The integrated figure has returned before this padding.
    e.resize(std::max(e.size(), win), 0.0);
    std::vector<double> sum(e.size() + 1, 0.0);
    // Prefix sums again: each window's energy is one subtraction, however far the windows overlap.
    // They start 10 ms apart.
    for (size_t i = 0; i < e.size(); ++i) sum[i + 1] = sum[i] + e[i];
    double best = 0.0;
    for (size_t start = 0; start + win <= e.size(); start += hop)
        best = std::max(best, (sum[start + win] - sum[start]) / static_cast<double>(win));
    return GainToDb(std::sqrt(best));
}

// ---------------------------------------------------------------------------------------------
// Voices shared by effects, jingles and music. Each returns one note in a fresh buffer.

// FM bell: the modulation index dies away faster than the note, so it starts bright and mellows.
Buf Bell(double f, double decay, double ratio, double index, double sr) {
    // Six time constants, after which the decay is down to about 0.25 %, so the note can end there
    // without an audible cut.
    Buf out = Silence(decay * 6.0, sr);
    double pc = 0.0, pm = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = i / sr;
        // `index` is in radians and sets how rich the start is. It fades with 0.4 of the note's
        // time constant. A whole-number `ratio` such as 2 gives overtones in tune with the note,
        // 3.5 gives a metallic clang.
        const double mod = index * std::exp(-t / (decay * 0.4)) * std::sin(2.0 * kPi * pm);
        out[i] = static_cast<float>(std::sin(2.0 * kPi * pc + mod) * Perc(t, 0.002, decay));
        pc += f / sr;
        pm += f * ratio / sr;
        // Phases are kept in cycles, and dropping the whole cycles changes nothing audible while
        // it keeps the sine's argument small and precise.
        pc -= std::floor(pc);
        pm -= std::floor(pm);
    }
    return out;
}

// One sample of a held note: the oscillators' mix and the low-pass cutoff for it.
struct Voiced {
    double x, cutoff;
};

// A note held for `len` under `env` and released after it, low-passed with
// resonance `q`; `voice(t)` gives each sample at time t.
template <class Voice>
Buf HeldNote(double len, const Adsr& env, double q, double sr, Voice voice) {
    // The buffer is longer than `len` by the release, so a caller placing notes end to end gets
    // them overlapping by that much.
    Buf out = Silence(len + env.release, sr);
    Svf lp;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = i / sr;
        // Called exactly once per sample and in order, because the voices tick their oscillators
        // inside it.
        const Voiced v = voice(t);
        // The filter runs before the envelope, so its ringing is faded with the note and cannot
        // outlast the release.
        out[i] = static_cast<float>(lp.Lp(v.x, v.cutoff, q, sr) * env(t, len));
    }
    return out;
}

Buf Brass(double f, double len, double sr) {
    // The second saw starts elsewhere in its cycle, so the pair does not begin with both jumps on
    // the same sample. They are tuned 12 cents apart in total, which gives the slow beating of a
    // section.
    Osc a(Wave::Saw, 1, 0.5, 0.0), b(Wave::Saw, 1, 0.5, 0.37);
    return HeldNote(len, {0.015, 0.12, 0.75, 0.12}, 0.9, sr, [&](double t) {
        const double vib = Vibrato(t, 0.2, 5.5, 0.005);
        // The brightness has its own envelope: the cutoff opens from 600 to 4000 Hz in 30 ms, then
        // settles towards 600 + 3400 * 0.45 = 2130 Hz. This quick opening is what makes it sound
        // blown.
        const double fenv = t < 0.03 ? t / 0.03 : 0.45 + 0.55 * std::exp(-(t - 0.03) / 0.12);
        const double x = 0.5 * (a.Tick(f * vib * Cents(6), sr) + b.Tick(f * vib * Cents(-6), sr));
        return Voiced{x, 600.0 + 3400.0 * fenv};
    });
}

// Square with a sine an octave up: a bright chip-tune lead for the happy jingle.
Buf ChipLead(double f, double len, double sr) {
    Osc sq(Wave::Square), up(Wave::Sine);
    return HeldNote(len, {0.005, 0.1, 0.6, 0.08}, 0.7071, sr, [&](double t) {
        // The same factor goes to both oscillators, so the upper one stays an exact octave above
        // while the pitch wobbles.
        const double vib = Vibrato(t, 0.25, 6.0, 0.004);
        return Voiced{0.6 * sq.Tick(f * vib, sr) + 0.3 * up.Tick(2.0 * f * vib, sr), 3200.0};
    });
}

// Mostly sine: a breathy, gentle voice for the sad phrase.
Buf SoftLead(double f, double len, double sr) {
    Osc s(Wave::Sine), tri(Wave::Triangle);
    return HeldNote(len, {0.04, 0.2, 0.8, 0.25}, 0.7071, sr, [&](double t) {
        const double vib = Vibrato(t, 0.12, 5.0, 0.005);
        return Voiced{s.Tick(f * vib, sr) + 0.3 * tri.Tick(f * vib, sr), 2000.0};
    });
}

// Two detuned saws under a slowly breathing low-pass.
Buf Pad(double f, double len, double cutoff, double sr) {
    // Half a cycle apart, so at the start the jumps of the two saws fall midway between each
    // other; the detuning then shifts them slowly.
    Osc a(Wave::Saw, 1, 0.5, 0.0), b(Wave::Saw, 1, 0.5, 0.5);
    return HeldNote(len, {0.3, 0.6, 0.75, 0.6}, 0.6, sr, [&](double t) {
        const double x = 0.5 * (a.Tick(f * Cents(7), sr) + b.Tick(f * Cents(-7), sr));
        // The cutoff moves 15 % either way about once in 3.3 s. The movement starts afresh with
        // each note, since `t` is the note's own time.
        return Voiced{x, cutoff * (1.0 + 0.15 * std::sin(2.0 * kPi * 0.3 * t))};
    });
}

// Soft mallet: a sine with a quickly fading fourth and tenth partial and a tiny knock.
Buf Marimba(double f, double len, double sr, uint64_t seed) {
    // Even a very short note rings for 0.3 s before its fade, as a struck bar does; `len` only
    // lengthens it. The fade then takes another 0.3 s.
    const double gate = std::max(len, 0.25) + 0.05;
    Buf out = Silence(gate + 0.3, sr);
    Osc p1(Wave::Sine), p4(Wave::Sine), p10(Wave::Sine), noise(Wave::Noise, seed);
    Svf knock;
    // The tenth partial is left out where it would come near half the sample rate or fold back
    // below it. At 22050 Hz the limit is a note of about 992 Hz: B5 at 988 Hz still has the
    // partial, C6 does not.
    const bool high = 10.0 * f < 0.45 * sr;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = i / sr;
        double x = p1.Tick(f, sr) * Perc(t, 0.0015, 0.45);
        x += 0.22 * p4.Tick(4.0 * f, sr) * Perc(t, 0.001, 0.06);
        const double h = p10.Tick(10.0 * f, sr);
        if (high) x += 0.05 * h * Perc(t, 0.001, 0.015);
        x += 0.12 * knock.Lp(noise.Tick(0, sr), 2000.0, 0.7071, sr) * Perc(t, 0.0005, 0.003);
        // A mallet note fades by itself, so there is no sustain level. This factor only makes sure
        // that it ends at zero at the buffer's end.
        const double tail = t < gate ? 1.0 : 1.0 - Smooth((t - gate) / 0.3);
        out[i] = static_cast<float>(x * tail);
    }
    return out;
}

// Half square, half triangle: present but not shrill.
Buf SoftSquareLead(double f, double len, double sr) {
    Osc sq(Wave::Square), tri(Wave::Triangle);
    return HeldNote(len, {0.01, 0.2, 0.65, 0.09}, 0.8, sr, [&](double t) {
        const double vib = Vibrato(t, 0.18, 5.5, 0.004);
        return Voiced{0.45 * sq.Tick(f * vib, sr) + 0.55 * tri.Tick(f * vib, sr), 3000.0};
    });
}

Buf Pluck(double f, double sr) {
    Buf out = Silence(0.35, sr);
    Osc sq(Wave::Square);
    Svf lp;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = i / sr;
        // The filter falls from 3000 to 600 Hz faster than the level does, so each note starts
        // bright and ends as a dull thump. The length is fixed, whatever the grid.
        const double fc = 600.0 + 2400.0 * std::exp(-t / 0.05);
        out[i] = static_cast<float>(lp.Lp(sq.Tick(f, sr), fc, 0.8, sr) * Perc(t, 0.002, 0.09));
    }
    return out;
}

Buf RoundBass(double f, double len, double sr) {
    Osc tri(Wave::Triangle), s(Wave::Sine);
    return HeldNote(len, {0.006, 0.25, 0.55, 0.07}, 0.7071, sr, [&](double) {
        // The sine strengthens the fundamental, and the fixed low cutoff makes the time argument
        // unnecessary here.
        return Voiced{tri.Tick(f, sr) + 0.6 * s.Tick(f, sr), 700.0};
    });
}

// Saw bass whose filter snaps shut after each attack: a rounder, bouncier pluck.
Buf SawBass(double f, double len, double sr) {
    Osc saw(Wave::Saw), tri(Wave::Triangle);
    return HeldNote(len, {0.004, 0.18, 0.5, 0.05}, 1.3, sr, [&](double t) {
        return Voiced{saw.Tick(f, sr) + 0.5 * tri.Tick(f, sr),
                      250.0 + 1400.0 * std::exp(-t / 0.07)};
    });
}

Buf Kick(double sr, uint64_t seed) {
    Buf out = Silence(0.45, sr);
    Osc body(Wave::Sine), noise(Wave::Noise, seed);
    Svf lp;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = i / sr;
        // The pitch falls from 158 to 48 Hz with a time constant of 30 ms; the ear takes this
        // quick drop for the blow of the beater.
        const double f = 48.0 + 110.0 * std::exp(-t / 0.03);
        // Soft saturation thickens the sine. Dividing by tanh(1.5) brings its peak back to 1, so
        // the drive can be changed without changing the level.
        double x = std::tanh(1.5 * body.Tick(f, sr)) / std::tanh(1.5);
        // The extra fade runs from 0.3 to 0.45 s, the end of the buffer, where the decay alone
        // would still leave a rest of the tone.
        x *= Perc(t, 0.001, 0.16) * (1.0 - Smooth((t - 0.3) / 0.15));
        x += 0.15 * lp.Lp(noise.Tick(0, sr), 3000.0, 0.7071, sr) * Perc(t, 0.0002, 0.002);
        out[i] = static_cast<float>(x);
    }
    return out;
}

Buf Snare(double sr, uint64_t seed) {
    Buf out = Silence(0.35, sr);
    Osc tone(Wave::Sine), noise(Wave::Noise, seed);
    Svf hp, lp;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = i / sr;
        double x =
            0.5 * tone.Tick(185.0 * (1.0 + 0.5 * std::exp(-t / 0.01)), sr) * Perc(t, 0.001, 0.045);
        // Two filters in a row leave the noise between about 1.5 and 6 kHz, the rattle of the
        // wires, while the short falling tone above stands for the skin.
        const double n = lp.Lp(hp.Hp(noise.Tick(0, sr), 1500.0, 0.7071, sr), 6000.0, 0.7071, sr);
        x += 0.7 * n * Perc(t, 0.001, 0.11);
        // Reaches zero at 0.28 + 0.07 = 0.35 s, the end of the buffer.
        out[i] = static_cast<float>(x * (1.0 - Smooth((t - 0.28) / 0.07)));
    }
    return out;
}

// Side-stick: a short woody tock instead of a full snare, for the calm track.
Buf Rim(double sr, uint64_t seed) {
    Buf out = Silence(0.12, sr);
    Osc hi(Wave::Sine), lo(Wave::Sine), noise(Wave::Noise, seed);
    Svf bp;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = i / sr;
        double x = 0.5 * hi.Tick(1650.0, sr) * Perc(t, 0.0005, 0.012);
        x += 0.6 * lo.Tick(820.0, sr) * Perc(t, 0.0005, 0.02);
        // A click of 3 kHz noise that is gone in a few milliseconds, before the two tones die; it
        // supplies the contact of wood on metal.
        x += 0.5 * bp.Bp(noise.Tick(0, sr), 3000.0, 1.0, sr) * Perc(t, 0.0003, 0.006);
        out[i] = static_cast<float>(x);
    }
    return out;
}

Buf Hat(double decay, double sr, uint64_t seed) {
    // The length follows the decay, so a longer hat needs no second number: 0.03 gives 0.18 s.
    Buf out = Silence(decay * 6.0, sr);
    Osc noise(Wave::Noise, seed);
    Svf hp;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = i / sr;
        out[i] = static_cast<float>(hp.Hp(noise.Tick(0, sr), 7000.0, 0.7071, sr) *
                                    Perc(t, 0.0005, decay));
    }
    return out;
}

// Shakers swell in over a few milliseconds, which keeps a busy eighth-note pattern soft.
Buf Shaker(double sr, uint64_t seed) {
    Buf out = Silence(0.15, sr);
    Osc noise(Wave::Noise, seed);
    Svf bp;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = i / sr;
        const double env = t < 0.012 ? Smooth(t / 0.012) : std::exp(-(t - 0.012) / 0.035);
        out[i] = static_cast<float>(bp.Bp(noise.Tick(0, sr), 5500.0, 0.9, sr) * env);
    }
    return out;
}

Buf Crash(double sr, uint64_t seed) {
    Buf out = Silence(1.2, sr);
    Osc noise(Wave::Noise, seed);
    Svf hp, bp;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = i / sr;
        // Drawn once and fed to both filters, so the band-pass lifts a part of the same noise. A
        // second Tick would mix in other noise.
        const double n = noise.Tick(0, sr);
        const double x = hp.Hp(n, 5000.0, 0.7071, sr) + 0.5 * bp.Bp(n, 8000.0, 1.5, sr);
        out[i] = static_cast<float>(x * Perc(t, 0.001, 0.4));
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Sound effects, 44.1 kHz. Each takes the variant number and returns the raw (unlevelled) mix.

// A soft wooden tock that drops a little in pitch, like a piece settling into place.
Buf ChipHit(int variant) {
    const double sr = kFxRate;
    // `at` throws for a variant without an entry, so this list has to have as many entries as the
    // catalogue gives the effect variants. Variants differ in pitch only, and the factor scales
    // the filter as well as the tone.
    const double p = std::vector<double>{1.0, 1.12, 0.89}.at(variant);
    Buf out = Silence(0.12, sr);
    Osc body(Wave::Sine), over(Wave::Sine), noise(Wave::Noise, 100 + variant);
    Svf click, tone;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = i / sr;
        // The drop from 1150 to 720 Hz is over in 25 ms, about as long as the tone itself lasts.
        const double f = Sweep(t, 1150.0 * p, 720.0 * p, 0.025);
        double x = body.Tick(f, sr) * Perc(t, 0.0008, 0.018);
        x += 0.3 * over.Tick(2.76 * f, sr) * Perc(t, 0.0005, 0.006);
        x += 0.35 * click.Bp(noise.Tick(0, sr), 2600.0 * p, 1.2, sr) * Perc(t, 0.0003, 0.003);
        out[i] = static_cast<float>(tone.Lp(x, 5000.0, 0.7071, sr));
    }
    return out;
}

// A rising bubble pop over a gritty crunch, with two high glints on top.
// Variant k is k whole tones above the first: the game climbs them through a chain.
Buf ChipCrush(int variant) {
    const double sr = kFxRate;
    // Two semitones per step: variant 5 is ten semitones up, a factor of about 1.78. The formula
    // has no upper limit, but at that pitch the higher glint is already at about 7750 Hz, close to
    // the 9 kHz low-pass below.
    const double p = std::pow(2.0, 2.0 * variant / 12.0);
    Buf out = Silence(0.32, sr);
    Rng rng(200 + variant);
    Osc pop(Wave::Sine), grit(Wave::Noise, 210 + variant), g1(Wave::Sine), g2(Wave::Sine);
    Svf bp, lp, hp;
    const size_t grain = static_cast<size_t>(0.004 * sr);
    double gate = 1.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = i / sr;
        // A new random level about each 4 ms, 176 samples, chops the noise into grains. The floor
        // of 0.4 keeps the crunch from breaking up completely.
        if (i % grain == 0) gate = 0.4 + 0.6 * rng.Uni();
        double x =
            0.8 * pop.Tick(Sweep(t, 520.0 * p, 1500.0 * p, 0.035), sr) * Perc(t, 0.001, 0.03);
        x += 0.6 * gate * bp.Bp(grit.Tick(9000.0, sr), 3200.0 * p, 0.9, sr) * Perc(t, 0.001, 0.05);
        // Starts 10 ms late, so the glints stand out from the pop. Their frequencies are 2 to 3, a
        // clean fifth.
        const double glint = Perc(t - 0.01, 0.002, 0.07);
        x += 0.15 * glint * (g1.Tick(2900.0 * p, sr) + g2.Tick(4350.0 * p, sr));
        out[i] = static_cast<float>(hp.Hp(lp.Lp(x, 9000.0, 0.7071, sr), 150.0, 0.7071, sr));
    }
    return out;
}

// Impulses at a falling random rate, rung through a band-pass: the crackle of debris.
void AddCrackle(Buf& out, double sr, Rng& rng, double from, double rate, double fade, double fc,
                double q, double amp) {
    Svf bp;
    for (size_t i = 0; i < out.size(); ++i) {
        // Time counted from `from`, so one call can start the crackle anywhere in the buffer.
        const double t = i / sr - from;
        double impulse = 0.0;
        // The rate is per second, so dividing by `sr` gives the chance for one sample. Over a long
        // buffer about rate * fade impulses fall: 260 * 0.4 = 104 for the bomb. No random numbers
        // are drawn before `from`.
        if (t > 0.0 && rng.Uni() < rate * std::exp(-t / fade) / sr)
            impulse =
                (rng.Uni() < 0.5 ? -1.0 : 1.0) * (0.5 + 0.5 * rng.Uni()) * std::exp(-t / fade);
        // Scaled so that a grain's first swing is about `impulse * amp` whatever the band.
        out[i] += static_cast<float>(amp * bp.Bp(impulse, fc, q, sr) * q * sr / (2.0 * kPi * fc));
    }
}

// A deep pitch-dropping thump, a rumble of closing noise and a crackle of debris.
Buf BombCrush(int variant) {
    const double sr = kFxRate;
    // Only the body tone is lowered for the second variant; rumble and snap keep their bands but
    // have other noise seeds.
    const double p = std::vector<double>{1.0, 0.9}.at(variant);
    Buf out = Silence(1.4, sr);
    Rng rng(300 + variant);
    Osc body(Wave::Sine), rumble(Wave::Noise, 310 + variant), snap(Wave::Noise, 320 + variant);
    Svf lp, hp;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = i / sr;
        const double s = body.Tick(Sweep(t, 150.0 * p, 42.0 * p, 0.22), sr);
        // As in Kick, saturation with the peak brought back to 1, here driven harder so that the
        // lowest notes keep overtones a small speaker can play.
        double x = 0.9 * std::tanh(1.8 * s) / std::tanh(1.8) * Perc(t, 0.002, 0.28);
        x += 1.2 * lp.Lp(rumble.Tick(0, sr), Sweep(t, 2500.0, 160.0, 0.5), 0.8, sr) *
             Perc(t, 0.003, 0.32);
        x += 0.5 * hp.Hp(snap.Tick(0, sr), 1500.0, 0.7071, sr) * Perc(t, 0.0005, 0.012);
        out[i] = static_cast<float>(x);
    }
    // Added before the reverb, so the debris lies in the same room as the blast. Reverb cannot
    // lengthen the buffer, which is why it is made longer than the blast itself.
    AddCrackle(out, sr, rng, 0.02, 260.0, 0.4, 2800.0, 1.8, 0.7);
    Reverb(out, sr, 0.75, 0.4, 0.18);
    return out;
}

// A resonant saw diving two octaves with a fast wobble, over a rising whoosh: a laser zap.
Buf CrossBombCrush(int variant) {
    const double sr = kFxRate;
    const double p = std::vector<double>{1.0, 1.08}.at(variant);
    Buf out = Silence(0.8, sr);
    Osc saw(Wave::Saw), sq(Wave::Square), air(Wave::Noise, 400 + variant);
    Svf lp, bp;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = i / sr;
        const double f =
            Sweep(t, 2200.0 * p, 160.0 * p, 0.38) * (1.0 + 0.03 * std::sin(2.0 * kPi * 28.0 * t));
        // The square runs a little above a fifth over the saw; the slight mistuning makes the pair
        // growl instead of blending into one chord.
        double x = saw.Tick(f, sr) + 0.5 * sq.Tick(1.503 * f, sr);
        // The saturation comes after the resonant filter, so it also holds down the peaks where
        // the sweeping cutoff meets an overtone.
        x = std::tanh(1.2 * lp.Lp(x, Sweep(t, 7000.0, 700.0, 0.4), 2.5, sr));
        x *= Perc(t, 0.003, 0.22);
        // Half a sine wave, 0 at the start and again at 0.45 s, so the whoosh comes and goes
        // without an edge of its own.
        const double swell = t < 0.45 ? std::sin(kPi * t / 0.45) : 0.0;
        x += 0.5 * bp.Bp(air.Tick(0, sr), Sweep(t, 600.0, 7000.0, 0.3), 1.2, sr) * swell;
        out[i] = static_cast<float>(x);
    }
    Echo(out, sr, 0.085, 0.3, 0.28, 5000.0);
    return out;
}

// Warm: a major arpeggio of soft bells climbing over a swelling tone, dusted with glitter.
Buf CreateBomb(int variant) {
    const double sr = kFxRate;
    Buf out = Silence(1.1, sr);
    Rng rng(500 + variant);
    const double notes[] = {72, 76, 79, 84, 88};  // C5 E5 G5 C6 E6
    // The bells start 65 ms apart and get quieter as they climb, from 0.5 to 0.3. Each outlasts
    // the 1.1 s buffer and is cut there; LevelEffect's closing fade hides the cut.
    for (int k = 0; k < 5; ++k)
        MixAt(out, Bell(MidiToHz(notes[k]), 0.28, 2.0, 2.2, sr), 0.065 * k, 0.5 - 0.05 * k, sr);
    Osc swell(Wave::Triangle);
    Svf lp;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = i / sr;
        // Up within 0.12 s, held until 0.25 s, then down. Smooth stays at 1 past its end, so the
        // hold needs no branch of its own.
        const double env = t < 0.25 ? Smooth(t / 0.12) : std::exp(-(t - 0.25) / 0.12);
        out[i] += static_cast<float>(
            0.35 * env * lp.Lp(swell.Tick(Sweep(t, 180.0, 720.0, 0.32), sr), 1500.0, 0.7071, sr));
    }
    AddCrackle(out, sr, rng, 0.1, 90.0, 0.5, 7000.0, 8.0, 0.3);
    Reverb(out, sr, 0.7, 0.3, 0.25);
    return out;
}

// Electric: a pulse wave gliding up two octaves while trilling a triad, ending on a metal ping.
Buf CreateCrossBomb(int variant) {
    const double sr = kFxRate;
    Buf out = Silence(1.1, sr);
    Osc pulse(Wave::Square, 1, 0.25), air(Wave::Noise, 600 + variant);
    Svf lp, bp;
    const double trill[] = {1.0, 1.25, 1.5};
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = i / sr;
        // The factor changes each 28 ms through root, third and fifth, while the glide below it
        // goes on. The oscillator's phase runs through these changes, so they do not click.
        const double f = Sweep(t, 330.0, 1320.0, 0.4) * trill[static_cast<int>(t / 0.028) % 3];
        const double env = t < 0.4 ? Smooth(t / 0.005) : std::exp(-(t - 0.4) / 0.1);
        double x = 0.5 * lp.Lp(pulse.Tick(f, sr), 4500.0, 0.7071, sr) * env;
        const double rise = t < 0.4 ? Smooth(t / 0.4) : std::exp(-(t - 0.4) / 0.05);
        x += 0.35 * bp.Bp(air.Tick(0, sr), Sweep(t, 1000.0, 9000.0, 0.42), 2.0, sr) * rise;
        out[i] = static_cast<float>(x);
    }
    // The pings come in at 0.4 s, as the glide arrives at 1320 Hz and the pulse starts to fade.
    MixAt(out, Bell(1760.0, 0.25, 3.5, 1.2, sr), 0.4, 0.4, sr);
    MixAt(out, Bell(2640.0, 0.2, 3.5, 1.0, sr), 0.43, 0.25, sr);
    Echo(out, sr, 0.07, 0.35, 0.3, 6000.0);
    return out;
}

// A woodblock knock: a few damped modes with a short pitch drop and a noise click.
Buf BlockHit(int variant) {
    const double sr = kFxRate;
    const double p = std::vector<double>{1.0, 0.93}.at(variant);
    Buf out = Silence(0.22, sr);
    struct Mode {
        double f, amp, tau;
    };
    // Higher modes are weaker after the first and die sooner, from 50 ms down to 6 ms. That is
    // what makes the knock sound like wood; equal decays would ring like a bell.
    const Mode modes[] = {
        {190, 0.5, 0.05}, {420, 1.0, 0.032}, {1150, 0.45, 0.012}, {2300, 0.2, 0.006}};
    // Each mode needs an oscillator of its own, because each runs at its own pitch. The count has
    // to match the table and the loop below.
    std::vector<Osc> osc(4, Osc(Wave::Sine));
    Osc noise(Wave::Noise, 700 + variant);
    Svf click, lp;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = i / sr;
        // The blow raises the pitch by 6 % at first, and it settles within a few milliseconds.
        const double bend = 1.0 + 0.06 * std::exp(-t / 0.004);
        double x = 0.0;
        for (int m = 0; m < 4; ++m)
            x += modes[m].amp * osc[m].Tick(modes[m].f * p * bend, sr) *
                 Perc(t, 0.0005, modes[m].tau);
        x += 0.6 * click.Lp(noise.Tick(0, sr), 3500.0, 0.7071, sr) * Perc(t, 0.0002, 0.0025);
        out[i] = static_cast<float>(lp.Lp(x, 7000.0, 0.7071, sr));
    }
    return out;
}

// A thud and a grainy crunch, then a spray of glassy shards that thins out.
Buf BlockCrush(int variant) {
    const double sr = kFxRate;
    Buf out = Silence(0.9, sr);
    Rng rng(800 + variant);
    Osc thud(Wave::Sine), grit(Wave::Noise, 810 + variant), bright(Wave::Noise, 820 + variant);
    Svf bp, hp;
    const size_t grain = static_cast<size_t>(0.006 * sr);
    double gate = 1.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = i / sr;
        if (i % grain == 0) gate = 0.2 + 0.8 * rng.Uni();
        double x = 0.7 * thud.Tick(Sweep(t, 180.0, 60.0, 0.09), sr) * Perc(t, 0.002, 0.08);
        x += 0.8 * gate * bp.Bp(grit.Tick(7000.0, sr), 1600.0, 0.7, sr) * Perc(t, 0.002, 0.09);
        x += 0.3 * hp.Hp(bright.Tick(0, sr), 3000.0, 0.7071, sr) * Perc(t, 0.001, 0.03);
        out[i] = static_cast<float>(x);
    }
    for (int k = 0; k < 22; ++k) {
        // Exponentially spread start times with a mean of 80 ms: dense at first, then thinning
        // out. Uni() is below 1, so the logarithm is never taken of 0. The cap at 0.5 s leaves the
        // late shards room to ring.
        const double onset = std::min(0.5, 0.005 - 0.08 * std::log(1.0 - rng.Uni()));
        // Spread evenly in pitch between 2500 and 7500 Hz; an even spread in Hz would crowd the
        // upper end.
        const double f = 2500.0 * std::pow(3.0, rng.Uni());
        const double tau = rng.Range(0.015, 0.05);
        // Later shards are quieter as well as fewer: one that starts at 0.2 s has about 37 % of
        // the level.
        const double amp = rng.Range(0.25, 0.6) * std::exp(-onset / 0.2);
        Buf shard = Silence(tau * 8.0, sr);
        Osc a(Wave::Sine), b(Wave::Sine);
        for (size_t i = 0; i < shard.size(); ++i) {
            const double t = i / sr;
            shard[i] = static_cast<float>((a.Tick(f, sr) + 0.5 * b.Tick(1.58 * f, sr)) *
                                          Perc(t, 0.0005, tau));
        }
        MixAt(out, shard, onset, amp, sr);
    }
    Reverb(out, sr, 0.6, 0.4, 0.15);
    return out;
}

// Band-passed noise whose centre sweeps up and back down under a smooth swell.
// Moss torn up: a soft, damp rip of rustling fibres over a dull pluck, no shards.
Buf MossCrush(int variant) {
    const double sr = kFxRate;
    Buf out = Silence(0.45, sr);
    Rng rng(900 + variant);
    Osc pluck(Wave::Sine), fibres(Wave::Noise, 910 + variant);
    Svf bp, lp;
    const size_t grain = static_cast<size_t>(0.004 * sr);
    double gate = 1.0;
    // The second variant is 10 % lower, in the pluck and in the rip alike.
    const double p = variant == 0 ? 1.0 : 0.9;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = i / sr;
        // Just over half of the 4 ms grains are open at a random level and the rest almost shut.
        // These gaps are heard as single fibres giving way; BlockCrush's milder gate makes a
        // steadier crunch.
        if (i % grain == 0) gate = rng.Uni() < 0.55 ? rng.Range(0.5, 1.0) : 0.1;
        double x =
            0.55 * pluck.Tick(Sweep(t, 260.0 * p, 140.0 * p, 0.06), sr) * Perc(t, 0.002, 0.05);
        const double rip = Sweep(t, 900.0, 2600.0, 0.12) * p;
        x += 0.9 * gate * bp.Bp(fibres.Tick(0, sr), rip, 1.2, sr) * Perc(t, 0.004, 0.11);
        out[i] = static_cast<float>(lp.Lp(x, 5000.0, 0.7071, sr));
    }
    return out;
}

// Moss creeping onto a gem: a low, slow swell of hushed growth that closes
// with a small wet bloop, so the player hears that something took a cell.
Buf MossSpread(int /*variant*/) {
    const double sr = kFxRate;
    Buf out = Silence(0.6, sr);
    Osc hush(Wave::Noise, 950), bloop(Wave::Sine), body(Wave::Triangle);
    Svf bp, lp;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = i / sr;
        const double swell =
            Smooth(std::min(1.0, t / 0.3)) * std::exp(-std::max(0.0, t - 0.3) / 0.06);
        double x = 0.7 * swell * bp.Bp(hush.Tick(0, sr), Sweep(t, 500.0, 1500.0, 0.3), 2.0, sr);
        x += 0.35 * swell * body.Tick(Sweep(t, 110.0, 165.0, 0.3), sr);
        // Negative until the swell has peaked at 0.3 s. Until then Perc returns 0 and Sweep holds
        // its first pitch, so the bloop is silent without a test here.
        const double b = t - 0.3;
        x += 0.6 * bloop.Tick(Sweep(b, 330.0, 520.0, 0.05), sr) * Perc(b, 0.003, 0.07);
        out[i] = static_cast<float>(lp.Lp(x, 4000.0, 0.7071, sr));
    }
    return out;
}

// A breath of noise whose band rises to 3800 Hz and falls back, with a faint tone climbing an
// octave underneath. The envelope takes 0.09 s up and 0.21 s down, so it is at zero shortly before
// the buffer ends.
Buf SwapSuccess(int /*variant*/) {
    const double sr = kFxRate;
    Buf out = Silence(0.32, sr);
    Osc noise(Wave::Noise, 900), tone(Wave::Sine);
    Svf bp, lp;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = i / sr;
        const double env = t < 0.09
                               ? std::pow(std::sin(0.5 * kPi * t / 0.09), 2.0)
                               : std::pow(std::cos(0.5 * kPi * Clamp01((t - 0.09) / 0.21)), 2.0);
        const double fc =
            t < 0.14 ? Sweep(t, 350.0, 3800.0, 0.14) : Sweep(t - 0.14, 3800.0, 1500.0, 0.16);
        const double n = noise.Tick(0, sr);
        // Both filters hear the same noise, and the low-pass follows at 1.5 times the band's
        // centre. It adds body below the band, without which the sound would be a thin whistle.
        double x = bp.Bp(n, fc, 1.4, sr) + 0.3 * lp.Lp(n, 1.5 * fc, 0.7071, sr);
        x += 0.12 * tone.Tick(Sweep(t, 520.0, 1040.0, 0.2), sr);
        out[i] = static_cast<float>(x * env);
    }
    return out;
}

// A ball that bounces three times, lower and quieter each time, heard through a pillow.
Buf SwapFailed(int /*variant*/) {
    const double sr = kFxRate;
    Buf out = Silence(0.4, sr);
    struct Hit {
        double at, f0, f1, amp;
    };
    // Start, first and last pitch, and level of each bounce. The gaps shrink from 0.13 to 0.10 s
    // like those of a real ball, and the last one ends at 0.23 + 0.16 = 0.39 s, just inside the
    // buffer.
    const Hit hits[] = {{0.0, 300, 200, 1.0}, {0.13, 250, 175, 0.55}, {0.23, 220, 160, 0.25}};
    for (const Hit& h : hits) {
        Buf b = Silence(0.16, sr);
        Osc tri(Wave::Triangle), sub(Wave::Sine);
        for (size_t i = 0; i < b.size(); ++i) {
            const double t = i / sr;
            const double f = Sweep(t, h.f0, h.f1, 0.09);
            b[i] = static_cast<float>((tri.Tick(f, sr) + 0.5 * sub.Tick(0.5 * f, sr)) *
                                      Perc(t, 0.002, 0.055));
        }
        MixAt(out, b, h.at, h.amp, sr);
    }
    // One filter over the finished sum muffles the three bounces alike and lets its state run on
    // from one to the next.
    Svf lp;
    for (float& s : out) s = static_cast<float>(lp.Lp(s, 900.0, 0.7071, sr));
    return out;
}

// Riffled card ticks over a whirl: noise and a tone both wobbled by an accelerating LFO.
Buf Shuffle(int /*variant*/) {
    const double sr = kFxRate;
    Buf out = Silence(1.05, sr);
    Rng rng(1000);
    Osc noise(Wave::Noise, 1001), tone(Wave::Sine), tickNoise(Wave::Noise, 1002);
    Svf bp, tickBp;
    // `tickAt` lies a second in the past, so the tick envelope is practically zero until the first
    // real tick at 20 ms.
    double lfo = 0.0, nextTick = 0.02, tickAt = -1.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = i / sr;
        const double env = Smooth(t / 0.12) * (1.0 - Smooth((t - 0.75) / 0.25));
        // The phase is added up step by step because the rate climbs by 6 Hz each second.
        // Multiplying the current rate by the time instead would make the wobble speed up twice as
        // fast.
        lfo += (4.0 + 6.0 * t) / sr;
        const double wob = std::sin(2.0 * kPi * lfo);
        double x = bp.Bp(noise.Tick(0, sr), 1400.0 * std::pow(2.0, 0.9 * wob), 2.5, sr);
        x += 0.1 * tone.Tick(600.0 * std::pow(2.0, 0.5 * wob), sr);
        if (t >= nextTick) {
            tickAt = t;
            const double rate = 30.0 + 25.0 * std::sin(kPi * Clamp01(t / 0.9));
            // The interval varies by 30 % either way so that the ticks do not turn into a tone. At
            // 30 ticks a second it is between about 23 and 43 ms.
            nextTick = t + (1.0 / rate) * rng.Range(0.7, 1.3);
        }
        x += 0.5 * tickBp.Bp(tickNoise.Tick(0, sr), 3200.0, 1.0, sr) *
             Perc(t - tickAt, 0.0003, 0.004);
        out[i] = static_cast<float>(x * env);
    }
    return out;
}

// G4 C5 E5 and a held G5 on brass over a C chord, with a bell glint.
Buf TargetIsReached(int /*variant*/) {
    const double sr = kFxRate;
    Buf out = Silence(1.5, sr);
    MixAt(out, Brass(MidiToHz(67), 0.11, sr), 0.0, 0.7, sr);
    MixAt(out, Brass(MidiToHz(72), 0.11, sr), 0.12, 0.7, sr);
    MixAt(out, Brass(MidiToHz(76), 0.11, sr), 0.24, 0.7, sr);
    // The three pick-up notes come 0.12 s apart, and chord and bell enter together with this long
    // one. It is over by 1.23 s, which leaves the rest of the 1.5 s to the reverb.
    MixAt(out, Brass(MidiToHz(79), 0.75, sr), 0.36, 0.8, sr);
    for (int m : {60, 64, 67}) MixAt(out, Brass(MidiToHz(m), 0.75, sr), 0.36, 0.25, sr);
    MixAt(out, Bell(MidiToHz(96), 0.3, 3.5, 1.2, sr), 0.36, 0.15, sr);
    MixAt(out, Bell(MidiToHz(91), 0.3, 3.5, 1.2, sr), 0.42, 0.12, sr);
    Reverb(out, sr, 0.72, 0.3, 0.22);
    return out;
}

// A quick sparkling run up to a chord, a little brighter with each word of praise.
Buf Praise(int variant) {
    const double sr = kFxRate;
    Buf out = Silence(0.9, sr);
    // Two semitones per variant, applied to the run and to the chord alike, so the figure stays
    // the same and only its key rises.
    const int up = 2 * variant;
    const int run[] = {76, 79, 84, 88};
    for (int k = 0; k < 4; ++k)
        MixAt(out, ChipLead(MidiToHz(run[k] + up), 0.09, sr), k * 0.06, 0.45, sr);
    for (int m : {84, 88, 91}) MixAt(out, Bell(MidiToHz(m + up), 0.3, 3.0, 1.2, sr), 0.24, 0.2, sr);
    Reverb(out, sr, 0.6, 0.25, 0.2);
    return out;
}

// Three bouncing arpeggios over C, F and G landing on a bright held C with a cymbal.
Buf YouWin(int /*variant*/) {
    const double sr = kFxRate;
    Buf out = Silence(3.0, sr);
    // One melody note lasts 0.15 s and four make a bar, so the twelve notes fill three bars and
    // the final chord falls at 1.8 s.
    const double step = 0.15;
    const int melody[] = {72, 76, 79, 76, 77, 81, 84, 81, 79, 83, 86, 83};
    for (int k = 0; k < 12; ++k)
        MixAt(out, ChipLead(MidiToHz(melody[k]), 0.13, sr), k * step, 0.5, sr);
    MixAt(out, ChipLead(MidiToHz(84), 0.8, sr), 12 * step, 0.55, sr);
    struct Bar {
        std::vector<int> chord;
        int bass;
    };
    const Bar bars[] = {
        {{60, 64, 67}, 48}, {{60, 65, 69}, 41}, {{59, 62, 67}, 43}, {{60, 64, 67}, 48}};
    for (int b = 0; b < 4; ++b) {
        const double at = b * 4 * step;
        // The last bar is held as long as the final melody note; the others stop 20 ms early, so
        // the bass is struck anew in each bar.
        const double len = b == 3 ? 0.8 : 4 * step - 0.02;
        for (int m : bars[b].chord) MixAt(out, Brass(MidiToHz(m), len, sr), at, 0.12, sr);
        MixAt(out, RoundBass(MidiToHz(bars[b].bass), len, sr), at, 0.4, sr);
        MixAt(out, Kick(sr, 1100 + b), at, 0.45, sr);
        if (b < 3) MixAt(out, Snare(sr, 1110 + b), at + 2 * step, 0.25, sr);
    }
    // The cymbal lasts 1.2 s and starts at 1.8 s, so it just fits into the 3 s.
    MixAt(out, Crash(sr, 1120), 12 * step, 0.18, sr);
    for (int k = 0; k < 4; ++k)
        MixAt(out, Bell(MidiToHz(84 + std::vector<int>{0, 4, 7, 12}[k]), 0.35, 2.0, 1.5, sr),
              12 * step + 0.05 * k, 0.15, sr);
    Reverb(out, sr, 0.74, 0.3, 0.2);
    return out;
}

// E5 D5 C5 B4, settling on a long A4: a soft sigh over Am, F, E and back to Am.
Buf YouLose(int /*variant*/) {
    const double sr = kFxRate;
    Buf out = Silence(3.0, sr);
    struct Note {
        int midi;
        double at, len;
    };
    const Note lead[] = {
        {76, 0.0, 0.32}, {74, 0.36, 0.32}, {72, 0.72, 0.32}, {71, 1.08, 0.5}, {69, 1.62, 1.0}};
    for (const Note& n : lead) MixAt(out, SoftLead(MidiToHz(n.midi), n.len, sr), n.at, 0.5, sr);
    struct Bar {
        std::vector<int> chord;
        int bass;
        double at, len;
    };
    // Each bar starts on a note of the lead: 0, 0.72, 1.08 and 1.62 s. Changing a start in one
    // table means changing it in the other as well.
    const Bar bars[] = {{{57, 60, 64}, 45, 0.0, 0.72},
                        {{57, 60, 65}, 41, 0.72, 0.36},
                        {{56, 59, 64}, 40, 1.08, 0.54},
                        {{57, 60, 64}, 45, 1.62, 0.9}};
    for (const Bar& b : bars) {
        // The pads go on for 0.6 s after their bar, so each chord melts into the next.
        for (int m : b.chord) MixAt(out, Pad(MidiToHz(m), b.len, 900.0, sr), b.at, 0.18, sr);
        MixAt(out, RoundBass(MidiToHz(b.bass), b.len, sr), b.at, 0.3, sr);
    }
    Reverb(out, sr, 0.8, 0.35, 0.25);
    return out;
}

// A crisp, very short click: two high partials and a breath of noise.
Buf UiButton(int /*variant*/) {
    const double sr = kFxRate;
    Buf out = Silence(0.06, sr);
    Osc a(Wave::Sine), b(Wave::Sine), c(Wave::Sine), noise(Wave::Noise, 1300);
    Svf hp;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = i / sr;
        double x = 0.8 * a.Tick(2100.0, sr) * Perc(t, 0.0002, 0.005);
        x += 0.4 * b.Tick(3300.0, sr) * Perc(t, 0.0002, 0.0025);
        x += 0.3 * c.Tick(650.0, sr) * Perc(t, 0.0005, 0.008);
        // Falls off within about a millisecond, so the noise is heard as the edge of the click and
        // not as a hiss.
        x += 0.5 * hp.Hp(noise.Tick(0, sr), 3500.0, 0.7071, sr) * Perc(t, 0.0001, 0.0012);
        out[i] = static_cast<float>(x);
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// A tiny tracker. Patterns are text, one token per grid step, bars separated by '|':
//   melody: note names (C5, F#4, Bb3), '.' holds the previous note, '-' is a rest;
//   bass:   R root, T third, F fifth, O octave of the bar's chord, '.' hold, '-' rest;
//   drums:  'x' hit, 'o' soft hit, '.' nothing.

struct Ev {
    double beat, beats;
    int midi;
    double vel;
};

std::vector<std::string> Tokens(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    // Splits at any white space, so the blanks that line the patterns up in the source have no
    // meaning.
    for (std::string tok; in >> tok;) out.push_back(tok);
    return out;
}

int PitchClass(char letter) {
    static const std::map<char, int> kClasses = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                                 {'G', 7}, {'A', 9}, {'B', 11}};
    const auto it = kClasses.find(letter);
    // Upper-case letters only; a typing error in a pattern stops the run with a message rather
    // than playing a wrong note.
    if (it == kClasses.end()) throw std::runtime_error(std::string("bad note letter ") + letter);
    return it->second;
}

// Reads the root letter and accidental at the front of `name`; returns the rest.
int ReadRoot(const std::string& name, std::string& rest) {
    int pc = PitchClass(name.at(0));
    size_t i = 1;
    if (i < name.size() && name[i] == '#')
        pc += 1, ++i;
    else if (i < name.size() && name[i] == 'b')
        pc -= 1, ++i;
    rest = name.substr(i);
    // Brought back into 0 to 11: Cb is -1 and becomes 11, B. An empty name has already thrown at
    // its first character.
    return (pc + 12) % 12;
}

int ParseNote(const std::string& tok) {
    std::string octave;
    ReadRoot(tok, octave);
    // The wrapped pitch class of ReadRoot would put Cb4 an octave too high, at 71. Starting again
    // from the letter gives 12 * 5 + 0 - 1 = 59. ReadRoot is called only to split off the octave.
    int semis = PitchClass(tok[0]);
    if (tok.size() > 1 && tok[1] == '#') semis += 1;
    if (tok.size() > 1 && tok[1] == 'b') semis -= 1;  // Cb4 stays below C4
    // MIDI counts octaves from -1, so C4 is 12 * 5 = 60 and A4 is 69, the note MidiToHz gives 440
    // Hz. A token without an octave makes stoi throw.
    return 12 * (std::stoi(octave) + 1) + semis;
}

// A root as a pitch class from 0 to 11 and the tones as semitones above it, root first. Bassline
// takes the second entry for the third, so the order matters.
struct Chord {
    int root;
    std::vector<int> tones;
};

Chord ParseChord(const std::string& name) {
    static const std::map<std::string, std::vector<int>> kQualities = {
        {"", {0, 4, 7}},       {"m", {0, 3, 7}},        {"7", {0, 4, 7, 10}},
        {"m7", {0, 3, 7, 10}}, {"maj7", {0, 4, 7, 11}}, {"sus4", {0, 5, 7}},
        {"sus2", {0, 2, 7}},   {"add9", {0, 4, 7, 14}}};
    std::string quality;
    // What follows the root has to match a table entry in full: "F#m7" is root 6 and "m7", while
    // an unknown ending throws.
    const int root = ReadRoot(name, quality);
    const auto it = kQualities.find(quality);
    if (it == kQualities.end()) throw std::runtime_error("bad chord " + name);
    return {root, it->second};
}

// Places a pitch class in [low, low + 12).
int InRange(int pitch, int low) {
    while (pitch < low) pitch += 12;
    while (pitch >= low + 12) pitch -= 12;
    return pitch;
}

std::vector<int> Voicing(const Chord& c, int low) {
    std::vector<int> v;
    // Each tone is moved into the same octave by itself, so chords come out inverted and
    // neighbours lie close together. From 55 up, C becomes 55, 60, 64 and Am7 becomes 55, 57, 60,
    // 64: three notes stay where they are.
    for (int t : c.tones) v.push_back(InRange(c.root + t, low));
    std::sort(v.begin(), v.end());
    return v;
}

// Splits a pattern into bars and checks every bar fills the grid exactly.
std::vector<std::vector<std::string>> Bars(const std::string& text, int steps, int bars) {
    // Starts with one open bar, and each '|' opens another, so the sign stands between bars. One
    // after the last bar would add an empty bar and fail the count below.
    std::vector<std::vector<std::string>> out(1);
    for (const std::string& tok : Tokens(text)) {
        if (tok == "|")
            out.emplace_back();
        else
            out.back().push_back(tok);
    }
    // A miscounted pattern would shift everything after it against the chords, so it stops the run
    // and names the count or the bar that is off.
    if (static_cast<int>(out.size()) != bars)
        throw std::runtime_error("pattern has " + std::to_string(out.size()) + " bars, want " +
                                 std::to_string(bars));
    for (size_t b = 0; b < out.size(); ++b)
        if (static_cast<int>(out[b].size()) != steps)
            throw std::runtime_error("bar " + std::to_string(b + 1) + " has " +
                                     std::to_string(out[b].size()) + " steps, want " +
                                     std::to_string(steps));
    return out;
}

// Notes from a token grid; `pitch` maps a token and its bar to a MIDI note, or -1 for a rest.
std::vector<Ev> ParseNotes(const std::string& text, int perBeat, int bars,
                           const std::function<int(const std::string&, int)>& pitch) {
    // Four beats to a bar: 2 steps per beat make an eighth-note grid of 8, 4 make a sixteenth-note
    // grid of 16.
    const int steps = 4 * perBeat;
    std::vector<Ev> out;
    bool open = false;
    int pos = 0;
    const auto close = [&] {
        // A note's length is known only when the next token that is not a hold arrives. With 2
        // steps per beat, a note from step 4 closed at step 7 starts at beat 2 and lasts (7 - 4) /
        // 2 = 1.5 beats.
        if (open) out.back().beats = (pos - out.back().beat * perBeat) / perBeat;
        open = false;
    };
    const auto grid = Bars(text, steps, bars);
    for (int b = 0; b < bars; ++b) {
        for (const std::string& tok : grid[b]) {
            // A hold changes nothing here and only moves the position on. It therefore carries a
            // note across a bar line, and after a rest it prolongs the rest.
            if (tok != ".") {
                close();
                const int m = tok == "-" ? -1 : pitch(tok, b);
                if (m >= 0) {
                    out.push_back({static_cast<double>(pos) / perBeat, 0.0, m, 1.0});
                    open = true;
                }
            }
            ++pos;
        }
    }
    // The last note may still be sounding; it is ended at the end of the pattern.
    close();
    return out;
}

std::vector<Ev> Melody(const std::string& text, int perBeat, int bars) {
    return ParseNotes(text, perBeat, bars,
                      [](const std::string& tok, int) { return ParseNote(tok); });
}

std::vector<Ev> Bassline(const std::string& text, const std::vector<std::string>& chords,
                         int perBeat, int low) {
    return ParseNotes(text, perBeat, static_cast<int>(chords.size()),
                      [&](const std::string& tok, int bar) {
                          const Chord c = ParseChord(chords[bar]);
                          // The root goes into the octave from `low` up, while third, fifth and
                          // octave are counted from there and may lie above it. With low = 40, G
                          // is 43 and its octave 55.
                          const int root = InRange(c.root, low);
                          const int third = c.tones[1];
                          if (tok == "R") return root;
                          if (tok == "T") return root + third;
                          // Seven semitones fit each chord quality in the table, since all of them
                          // have a perfect fifth; the third has to be looked up.
                          if (tok == "F") return root + 7;
                          if (tok == "O") return root + 12;
                          throw std::runtime_error("bad bass token " + tok);
                      });
}

std::vector<Ev> Hits(const std::string& text, int perBeat, int bars) {
    std::string spaced;
    for (char ch : text) {
        if (ch == '|')
            spaced += " | ";
        else if (ch != ' ')
            spaced += std::string(1, ch) + " ";
    }
    std::vector<Ev> out;
    const auto grid = Bars(spaced, 4 * perBeat, bars);
    int pos = 0;
    for (const auto& bar : grid)
        for (const std::string& tok : bar) {
            if (tok == "x" || tok == "o")
                out.push_back({static_cast<double>(pos) / perBeat, 0.0, 0, tok == "x" ? 1.0 : 0.5});
            // Counts each token, played or not, and runs on across the bars, so the position is
            // that within the song.
            ++pos;
        }
    return out;
}

std::string Repeat(const std::string& bar, int n) {
    std::string out;
    // Puts a bar sign between the copies and none at the ends, so results can be joined with " | "
    // and still give the right number of bars.
    for (int i = 0; i < n; ++i) out += (i ? " | " : "") + bar;
    return out;
}

class Song {
  public:
    Song(double bpm, int bars, double swing) : bpm_(bpm), bars_(bars), swing_(swing) {}

    size_t Length() const {
        // Bars have four beats. Sixteen bars at 100 BPM are 38.4 s or 846720 samples; at 120 BPM
        // they are 32 s.
        return static_cast<size_t>(std::lround(Seconds(4.0 * bars_) * kMusicRate));
    }

    // Swing pushes the off-beat eighths late while keeping every beat where it was.
    double Seconds(double beat) const {
        const double whole = std::floor(beat);
        const double p = beat - whole;
        const double mid = 0.5 + swing_;
        // Two straight lines, one per half of the beat, that meet at `mid`. With swing 0.06 the
        // off-beat at 0.5 moves to 0.56, at 100 BPM from 0.30 to 0.336 s. Sixteenths move along:
        // 0.25 becomes 0.28 and 0.75 becomes 0.78.
        const double warped = p < 0.5 ? p * mid / 0.5 : mid + (p - 0.5) * (1.0 - mid) / 0.5;
        return (whole + warped) * 60.0 / bpm_;
    }

    Buf Channel() const { return Buf(Length(), 0.0f); }

    // Notes ringing past the end continue at the start, which is what a loop would play.
    void Place(Buf& ch, const Buf& note, double beat, double gain) const {
        const size_t n = ch.size();
        // The modulo here covers a start at or past the end; the one in the loop covers the note's
        // tail. The channel must not be empty.
        const size_t at = static_cast<size_t>(std::lround(Seconds(beat) * kMusicRate)) % n;
        for (size_t i = 0; i < note.size(); ++i)
            ch[(at + i) % n] += static_cast<float>(note[i] * gain);
    }

    // Taken from the two swung times, because a length depends on where the note lies: with swing
    // 0.06 an eighth on the beat lasts 0.56 of a beat and one off it 0.44.
    double Len(const Ev& e) const { return Seconds(e.beat + e.beats) - Seconds(e.beat); }

  private:
    double bpm_;
    int bars_;
    double swing_;
};

struct Bus {
    std::string name;
    Buf signal;
    double gain;
    double send;  // share going to the reverb
};

// Sums the channels, adds a shared room, then levels and limits the loop as a loop.
Buf Master(std::vector<Bus>& buses, double reverbFeedback, double reverbWet) {
    // The first channel sets the length, so all of them must be equally long, as those of one Song
    // are.
    const size_t n = buses.at(0).signal.size();
    Buf dry(n, 0.0f), send(n, 0.0f);
    for (const Bus& b : buses) {
        std::printf("    %-8s rms %6.1f dB\n", b.name.c_str(), GainToDb(Rms(b.signal) * b.gain));
        for (size_t i = 0; i < n; ++i) {
            dry[i] += static_cast<float>(b.signal[i] * b.gain);
            // The send is taken after the gain, so turning a channel up or down keeps its share of
            // the room.
            send[i] += static_cast<float>(b.signal[i] * b.gain * b.send);
        }
    }
    Looped(send, [&](Buf& x) {
        Buf wet(x.size(), 0.0f);
        std::copy(x.begin(), x.end(), wet.begin());
        Reverb(wet, kMusicRate, reverbFeedback, 0.4, reverbWet);
        // Reverb returns the input plus the room. Without this subtraction the sent part would be
        // in the mix twice.
        for (size_t i = 0; i < x.size(); ++i) x[i] = wet[i] - x[i];  // keep the room only
    });
    for (size_t i = 0; i < n; ++i) dry[i] += send[i];
    // From here the order matters: an offset would count in the loudness, and the limiter has to
    // come after the last gain or the peaks could pass the ceiling again. Each stateful step runs
    // looped so that the seam stays smooth.
    Looped(dry, [](Buf& x) { DcBlock(x, kMusicRate); });
    // A single gain for the whole loop, from its integrated loudness. What the limiter takes off
    // afterwards is not made up for.
    Scale(dry, DbToGain(kMusicLoudnessDb - Loudness(dry, kMusicRate, true)));
    std::printf("    peak before the limiter %.2f dBFS\n", GainToDb(Peak(dry)));
    Looped(dry, [](Buf& x) { Limit(x, kMusicRate, kCeilingDb, 0.004, 0.15); });
    return dry;
}

// The level map: relaxed and sunny. Marimba over a soft pad, round bass, side-stick and shaker,
// lightly swung at 100 BPM.
Buf MusicMap() {
    const double sr = kMusicRate;
    const int bars = 16;
    const Song song(100.0, bars, 0.06);
    const std::vector<std::string> chords = {"C",   "Am7", "Fmaj7", "G", "C",   "Am7",
                                             "Dm7", "G",   "Fmaj7", "G", "Em7", "Am7",
                                             "Dm7", "Em7", "Fmaj7", "G"};
    const std::string melody =
        " G5 . E5 . C5 . E5 G5 | A5 . . G5 E5 . . . | F5 . A5 . C6 . A5 F5 | G5 . . . D5 . . - |"
        " E5 . G5 . C6 . B5 C6 | A5 . E5 . C5 . E5 . | F5 . E5 . D5 . A5 . | G5 . . . . . - - |"
        " A5 . G5 . F5 . E5 F5 | G5 . F5 . E5 . D5 . | E5 . D5 . B4 . G4 B4 | C5 . . . A4 . . - |"
        " D5 . F5 . A5 . F5 . | E5 . G5 . B5 . G5 . | A5 . C6 . A5 . F5 . | G5 . . . D5 . B4 .";
    // Root and fifth in each bar, with the octave added as a pick-up in every fourth, where the
    // melody's phrase ends.
    std::string bass;
    for (int b = 0; b < bars; ++b)
        bass += std::string(b ? " | " : "") + (b % 4 == 3 ? "R . . . F . O ." : "R . . . F . . .");

    Buf lead = song.Channel(), pad = song.Channel(), low = song.Channel();
    Buf kick = song.Channel(), rim = song.Channel(), shaker = song.Channel();
    // One counter for the whole song: each hit takes the next seed, in the order of the loops
    // below. Reordering them, or adding a hit, changes the noise of the hits that follow.
    uint64_t seed = 2000;
    for (const Ev& e : Melody(melody, 2, bars))
        song.Place(lead, Marimba(MidiToHz(e.midi), song.Len(e), sr, seed++), e.beat, 1.0);
    for (int b = 0; b < bars; ++b)
        for (int m : Voicing(ParseChord(chords[b]), 55))
            song.Place(pad, Pad(MidiToHz(m), song.Seconds(4.0) - 0.05, 1100.0, sr), 4.0 * b, 1.0);
    for (const Ev& e : Bassline(bass, chords, 2, 40))
        song.Place(low, RoundBass(MidiToHz(e.midi), song.Len(e) - 0.02, sr), e.beat, 1.0);
    for (const Ev& e : Hits(Repeat("x.......x.......", 15) + " | x.......x.....o.", 4, bars))
        song.Place(kick, Kick(sr, seed++), e.beat, e.vel);
    for (const Ev& e : Hits(Repeat("....x.......x...", 15) + " | ....x.......x.oo", 4, bars))
        song.Place(rim, Rim(sr, seed++), e.beat, e.vel);
    for (const Ev& e : Hits(Repeat("o.x.o.x.o.x.o.x.", bars), 4, bars))
        song.Place(shaker, Shaker(sr, seed++), e.beat, e.vel);

    // Three quarters of a beat, swung to 0.78, is 0.468 s. The echo is put on the whole channel
    // and looped, so repeats of the last notes are heard over the first bars.
    Looped(lead, [&](Buf& x) { Echo(x, sr, song.Seconds(0.75), 0.28, 0.22, 3000.0); });
    std::vector<Bus> buses = {{"lead", lead, 0.55, 0.5}, {"pad", pad, 0.12, 0.6},
                              {"bass", low, 0.31, 0.05}, {"kick", kick, 0.4, 0.0},
                              {"rim", rim, 0.32, 0.4},   {"shaker", shaker, 0.2, 0.3}};
    return Master(buses, 0.8, 0.2);
}

// The board: brighter and busier at 120 BPM, but the first four bars of each pass hold the
// kick back to half time so the loop breathes.
Buf MusicField() {
    const double sr = kMusicRate;
    const int bars = 16;
    const Song song(120.0, bars, 0.0);
    const std::vector<std::string> chords = {"G",  "D", "Em", "C", "G",  "D7", "C",  "D",
                                             "Em", "C", "G",  "D", "Em", "C",  "Am", "D"};
    const std::string melody =
        " D5 . G5 . B5 . A5 G5 | A5 . F#5 . D5 . . - | E5 . G5 . B5 . A5 G5 | G5 . E5 . C5 . . - |"
        " D5 . G5 . B5 . D6 . | C6 . B5 . A5 . F#5 . | E5 . G5 . C6 . B5 A5 | A5 . . . F#5 . . - |"
        " B5 . . A5 G5 . E5 . | G5 . . E5 C5 . E5 . | D5 . G5 . B5 . . A5 | A5 . F#5 . D5 . E5 F#5 "
        "|"
        " G5 . . F#5 E5 . B4 . | C5 . E5 . G5 . C6 . | C6 . B5 . A5 . E5 . | F#5 . . . A5 . . -";
    std::string bass;
    for (int b = 0; b < bars; ++b)
        bass += std::string(b ? " | " : "") + (b % 4 == 3 ? "R . . R O . F ." : "R . . R O . R .");

    Buf lead = song.Channel(), arp = song.Channel(), pad = song.Channel(), low = song.Channel();
    Buf kick = song.Channel(), snare = song.Channel(), hat = song.Channel();
    uint64_t seed = 3000;
    for (const Ev& e : Melody(melody, 2, bars))
        song.Place(lead, SoftSquareLead(MidiToHz(e.midi), song.Len(e) - 0.02, sr), e.beat, 1.0);
    // Indexes into four tones, up and down again, twice per bar; the tones have to be exactly
    // four, which the code below sees to.
    const int arpOrder[] = {0, 1, 2, 3, 2, 1, 0, 1};
    for (int b = 4; b < bars; ++b) {
        std::vector<int> tones = Voicing(ParseChord(chords[b]), 67);
        // Seventh chords have four tones, so the top one of the voicing is dropped, and the lowest
        // is added again an octave up. D7 from 67 up is 69, 72, 74, 78 and becomes 69, 72, 74, 81.
        tones.resize(3);
        tones.push_back(tones[0] + 12);
        for (int s = 0; s < 16; ++s)
            song.Place(arp, Pluck(MidiToHz(tones[arpOrder[s % 8]]), sr), 4.0 * b + 0.25 * s,
                       s % 4 == 0 ? 1.0 : 0.7);
    }
    for (int b = 0; b < bars; ++b)
        for (int m : Voicing(ParseChord(chords[b]), 55))
            song.Place(pad, Pad(MidiToHz(m), song.Seconds(4.0) - 0.05, 1400.0, sr), 4.0 * b, 1.0);
    for (const Ev& e : Bassline(bass, chords, 2, 40))
        song.Place(low, SawBass(MidiToHz(e.midi), song.Len(e) - 0.02, sr), e.beat, 1.0);
    // 4 + 11 + 1 bars: half time, then a kick on each beat, then a small fill into the repeat. The
    // sum has to stay 16, or Bars throws.
    const std::string kicks = Repeat("x.......x.......", 4) + " | " +
                              Repeat("x...x...x...x...", 11) + " | x...x...x...x.o.";
    for (const Ev& e : Hits(kicks, 4, bars)) song.Place(kick, Kick(sr, seed++), e.beat, e.vel);
    for (const Ev& e : Hits(Repeat("....x.......x...", 15) + " | ....x.....o.x.ox", 4, bars))
        song.Place(snare, Snare(sr, seed++), e.beat, e.vel);
    for (const Ev& e : Hits(Repeat("o.x.o.x.o.x.o.x.", bars), 4, bars))
        song.Place(hat, Hat(0.03, sr, seed++), e.beat, e.vel);

    // Without swing this is 0.375 s, a dotted eighth, so the repeats fall between the notes of the
    // melody.
    Looped(lead, [&](Buf& x) { Echo(x, sr, song.Seconds(0.75), 0.22, 0.16, 3500.0); });
    std::vector<Bus> buses = {{"lead", lead, 0.4, 0.4}, {"arp", arp, 0.13, 0.5},
                              {"pad", pad, 0.08, 0.6},  {"bass", low, 0.65, 0.05},
                              {"kick", kick, 0.5, 0.0}, {"snare", snare, 0.5, 0.35},
                              {"hat", hat, 0.25, 0.2}};
    return Master(buses, 0.7, 0.12);
}

// ---------------------------------------------------------------------------------------------
// WAV files

std::vector<int16_t> ToPcm(const Buf& x) {
    // The range is kept symmetrical: full scale is 32767 either way, and the clamp keeps an
    // overshooting sample from wrapping round to the opposite sign.
    std::vector<int16_t> pcm(x.size());
    for (size_t i = 0; i < x.size(); ++i)
        pcm[i] = static_cast<int16_t>(std::clamp<long>(std::lround(x[i] * 32767.0), -32767, 32767));
    return pcm;
}

void Put32(std::string& s, uint32_t v) {
    // Lowest byte first, as WAV files want it, whatever the byte order of the machine.
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& s, uint16_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}

void WriteWav(const std::filesystem::path& path, const std::vector<int16_t>& pcm, double sr) {
    const uint32_t rate = static_cast<uint32_t>(sr);
    // Two bytes per sample on a single channel; the header below depends on this both in the byte
    // rate and in the frame size.
    const uint32_t bytes = static_cast<uint32_t>(pcm.size() * 2);
    std::string s = "RIFF";
    // The size field leaves out itself and the four bytes before it. The whole header is 44 bytes,
    // so 36 of them count here.
    Put32(s, 36 + bytes);
    s += "WAVEfmt ";
    Put32(s, 16);
    Put16(s, 1);  // PCM
    Put16(s, 1);  // mono
    Put32(s, rate);
    Put32(s, rate * 2);
    Put16(s, 2);
    Put16(s, 16);
    s += "data";
    Put32(s, bytes);
    for (int16_t v : pcm) Put16(s, static_cast<uint16_t>(v));
    std::ofstream out(path, std::ios::binary);
    out.write(s.data(), static_cast<std::streamsize>(s.size()));
    // Checked after the write, so a path that could not be opened and a failed write both end in
    // the exception.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

struct Wav {
    double rate = 0;
    int channels = 0;
    std::vector<int16_t> samples;  // first channel only
};

Wav ReadWav(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Bounds-checked reads: a file cut off inside a header throws instead of reading past the end.
    const auto u16 = [&](size_t at) {
        return static_cast<uint32_t>(static_cast<uint8_t>(s.at(at))) |
               static_cast<uint32_t>(static_cast<uint8_t>(s.at(at + 1))) << 8;
    };
    const auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    if (s.size() < 12 || s.compare(0, 4, "RIFF") != 0 || s.compare(8, 4, "WAVE") != 0)
        throw std::runtime_error(path.string() + ": not a WAV file");
    Wav w;
    int bits = 0;
    // Goes from chunk to chunk and skips those it does not know, so files with extra information
    // are read too. The format chunk has to come before the data, since the sample size and the
    // channel count are needed there.
    for (size_t at = 12; at + 8 <= s.size();) {
        const std::string id = s.substr(at, 4);
        const size_t size = u32(at + 4);
        if (id == "fmt ") {
            if (u16(at + 8) != 1) throw std::runtime_error(path.string() + ": not PCM");
            w.channels = static_cast<int>(u16(at + 10));
            w.rate = u32(at + 12);
            bits = static_cast<int>(u16(at + 22));
        } else if (id == "data") {
            if (bits != 16 || w.channels < 1)
                throw std::runtime_error(path.string() + ": only 16-bit PCM is read");
            const size_t frame = 2 * static_cast<size_t>(w.channels);
            // Steps by whole frames and reads the first two bytes of each. The second condition
            // stops at the real end of the file if the chunk claims to be longer.
            for (size_t i = at + 8; i + frame <= at + 8 + size && i + 1 < s.size(); i += frame)
                w.samples.push_back(static_cast<int16_t>(u16(i)));
        }
        // Chunks start at even positions: one of 5 bytes is followed by a filler byte that its
        // size does not count.
        at += 8 + size + (size & 1);
    }
    if (w.rate <= 0) throw std::runtime_error(path.string() + ": no format chunk");
    return w;
}

struct Stats {
    // `seam` is the jump from the last sample to the first, and `step99` the step between
    // neighbours that 99 % of the file stays below or at. Together they tell whether the jump
    // stands out from the sound's own movement.
    double seconds, peakDb, rmsDb, loudDb, dc, edgeIn, edgeOut, seam, step99;
};

Stats Measure(const std::vector<int16_t>& pcm, double sr, bool loop) {
    Buf x(pcm.size());
    // Works on the rounded samples rather than on the rendered floats, so RenderAll and --stats
    // judge what is really in the file. The `loop` flag picks the integrated loudness.
    for (size_t i = 0; i < pcm.size(); ++i) x[i] = static_cast<float>(pcm[i] / 32768.0);
    Stats st{};
    st.seconds = static_cast<double>(x.size()) / sr;
    st.peakDb = GainToDb(Peak(x));
    st.rmsDb = GainToDb(Rms(x));
    st.loudDb = Loudness(x, sr, loop);
    double sum = 0.0;
    for (float v : x) sum += v;
    st.dc = x.empty() ? 0.0 : sum / static_cast<double>(x.size());
    if (!x.empty()) {
        st.edgeIn = std::abs(x.front());
        st.edgeOut = std::abs(x.back());
        st.seam = std::abs(x.front() - x.back());
        std::vector<float> steps;
        for (size_t i = 1; i < x.size(); ++i) steps.push_back(std::abs(x[i] - x[i - 1]));
        if (!steps.empty()) {
            // With 1000 steps this is index 990. Only that one element has to be in its sorted
            // place, so a partial sort is enough. A percentile ignores the few hardest drum
            // attacks, which would make the maximum useless as a yardstick.
            const size_t k = steps.size() * 99 / 100;
            std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(k),
                             steps.end());
            st.step99 = steps[k];
        }
    }
    return st;
}

int PrintStats(const std::vector<std::string>& files) {
    int bad = 0;
    std::printf("%-28s %6s %7s %8s %8s %8s %9s %7s %7s %8s %8s\n", "file", "rate", "sec", "peak",
                "rms", "loud", "dc", "start", "end", "seam", "step99");
    for (const std::string& f : files) {
        const Wav w = ReadWav(f);
        // Long files are music loops: measured as a whole, and their seam matters.
        const bool loop = static_cast<double>(w.samples.size()) / w.rate > 5.0;
        const Stats s2 = Measure(w.samples, w.rate, loop);
        const bool over = s2.peakDb > kMaxPeakDb;
        // Only the peak decides the exit code here; the other figures are printed for the reader
        // to judge.
        bad += over;
        std::printf("%-28s %6.0f %7.3f %8.2f %8.2f %8.2f %9.5f %7.4f %7.4f %8.4f %8.4f%s\n",
                    std::filesystem::path(f).filename().string().c_str(), w.rate, s2.seconds,
                    s2.peakDb, s2.rmsDb, s2.loudDb, s2.dc, s2.edgeIn, s2.edgeOut, s2.seam,
                    s2.step99, over ? "  PEAK OVER -1 dBFS" : "");
    }
    return bad ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------
// The catalogue

struct Effect {
    std::string name;
    std::string stem;
    int variants;
    double trimDb;  // deliberate offsets from the common loudness, e.g. the frequent chip tick
    double maxSeconds;
    std::function<Buf(int)> render;
};

const std::vector<Effect>& Effects() {
    // The order here is the order of rendering and of the manifest. Raising a variant count needs
    // a look at the effect first: those that take their pitch from a short list throw for a
    // variant beyond it.
    static const std::vector<Effect> kEffects = {
        {"ChipHit", "chip_hit", 3, -3.0, 1.5, ChipHit},
        {"ChipCrush", "chip_crush", 6, -1.0, 1.5, ChipCrush},
        {"BombCrush", "bomb_crush", 2, 0.0, 1.5, BombCrush},
        {"CrossBombCrush", "cross_bomb_crush", 2, 0.0, 1.5, CrossBombCrush},
        {"CreateBomb", "create_bomb", 1, 0.0, 1.5, CreateBomb},
        {"CreateCrossBomb", "create_cross_bomb", 1, 0.0, 1.5, CreateCrossBomb},
        {"BlockHit", "block_hit", 2, -1.0, 1.5, BlockHit},
        {"BlockCrush", "block_crush", 2, 0.0, 1.5, BlockCrush},
        {"MossCrush", "moss_crush", 2, -1.0, 1.5, MossCrush},
        {"MossSpread", "moss_spread", 1, -2.0, 1.5, MossSpread},
        {"SwapSuccess", "swap_success", 1, -2.0, 1.5, SwapSuccess},
        {"SwapFailed", "swap_failed", 1, -1.0, 1.5, SwapFailed},
        {"Shuffle", "shuffle", 1, -1.0, 1.5, Shuffle},
        {"TargetIsReached", "target_is_reached", 1, 0.0, 3.0, TargetIsReached},
        {"YouWin", "you_win", 1, 0.0, 3.0, YouWin},
        {"YouLose", "you_lose", 1, -1.0, 3.0, YouLose},
        {"UIButton", "ui_button", 1, -3.0, 1.5, UiButton},
        {"Praise", "praise", 3, -1.0, 1.5, Praise},
    };
    return kEffects;
}

// Sounds the game asks for by a name of their own that play another effect's files.
struct Alias {
    std::string name;
    std::string of;
};

const std::vector<Alias>& Aliases() {
    // `of` has to be the name of an effect above, not its file stem; a name that is not found
    // yields an entry with an empty file list.
    static const std::vector<Alias> kAliases = {{"StarPop", "Praise"},
                                                {"Hammer", "BlockCrush"},
                                                {"FreeSwap", "SwapSuccess"},
                                                {"ExtraMoves", "TargetIsReached"}};
    return kAliases;
}

struct Track {
    std::string name;
    std::string file;
    std::function<Buf()> render;
};

const std::vector<Track>& Tracks() {
    static const std::vector<Track> kTracks = {{"Map", "music_map.wav", MusicMap},
                                               {"Field", "music_field.wav", MusicField}};
    return kTracks;
}

std::string FileName(const Effect& e, int v) {
    // Variants count from 0 in the code and from 1 in the file names: the first chip hit is
    // chip_hit_1.wav. Files and manifest both take their names from here, so they agree.
    return e.stem + "_" + std::to_string(v + 1) + ".wav";
}

Buf LevelEffect(Buf x, double trimDb) {
    const double sr = kFxRate;
    // First of all, since an offset would use up headroom and spoil the peak used below.
    DcBlock(x, sr);
    double gain = DbToGain(kFxLoudnessDb + trimDb - Loudness(x, sr));
    // Transients may be limited by up to 3 dB; past that the sound stays quieter instead.
    gain = std::min(gain, DbToGain(kCeilingDb + 3.0) / Peak(x));
    Scale(x, gain);
    Limit(x, sr, kCeilingDb);
    // Comes last, since it can only lower the samples and so keeps the ceiling. The closing fade
    // is 30 ms or 15 % of the sound, whichever is shorter: 9 ms for the 60 ms button click.
    FadeEdges(x, sr, 0.0005, std::min(0.03, 0.15 * static_cast<double>(x.size()) / sr));
    return x;
}

std::string Manifest() {
    std::string s = "{\n  \"tracks\": [\n";
    for (size_t i = 0; i < Tracks().size(); ++i)
        s += "    {\"name\": \"" + Tracks()[i].name + "\", \"file\": \"" + Tracks()[i].file +
             "\"}" + (i + 1 < Tracks().size() ? ",\n" : "\n");
    s += "  ],\n  \"sounds\": [\n";
    for (size_t i = 0; i < Effects().size(); ++i) {
        const Effect& e = Effects()[i];
        s += "    {\"name\": \"" + e.name + "\", \"files\": [";
        for (int v = 0; v < e.variants; ++v) s += (v ? ", \"" : "\"") + FileName(e, v) + "\"";
        // Always a comma, because the aliases follow in the same list. If there were none, the
        // last comma would make the JSON invalid. Names are written as they are, so they must not
        // hold quotes or backslashes.
        s += std::string("]}") + (",\n");
    }
    for (size_t i = 0; i < Aliases().size(); ++i) {
        const Alias& a = Aliases()[i];
        const Effect* of = nullptr;
        for (const Effect& e : Effects())
            if (e.name == a.of) of = &e;
        s += "    {\"name\": \"" + a.name + "\", \"files\": [";
        // An alias has no files of its own and lists those of its effect, so nothing is rendered
        // twice.
        for (int v = 0; of && v < of->variants; ++v)
            s += (v ? ", \"" : "\"") + FileName(*of, v) + "\"";
        s += std::string("]}") + (i + 1 < Aliases().size() ? ",\n" : "\n");
    }
    s += "  ]\n}\n";
    return s;
}

int RenderAll(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    int problems = 0;
    // Measures a finished file against the bounds and marks what is off. It only counts: the file
    // is already written and the run goes on, so one run shows all the outliers.
    const auto check = [&](const std::string& file, const std::vector<int16_t>& pcm, double sr,
                           double minSec, double maxSec, bool loop) {
        const Stats st = Measure(pcm, sr, loop);
        std::string issue;
        if (st.peakDb > kMaxPeakDb) issue += " peak-over";
        if (std::abs(st.dc) > 0.002) issue += " dc";
        if (st.seconds < minSec || st.seconds > maxSec) issue += " length";
        // Effects must start and end near silence or they would click. A loop may be cut in
        // mid-sound, so its seam is checked instead.
        if (!loop && (st.edgeIn > 0.001 || st.edgeOut > 0.001)) issue += " edge";
        // The jump at the seam may be twice the 99 % step: with a step99 of 0.05 up to 0.10
        // passes.
        if (loop && st.seam > 2.0 * st.step99) issue += " seam";
        // The 44 bytes are the header WriteWav puts before the samples.
        if (loop && pcm.size() * 2 + 44 > 2'000'000) issue += " size";
        problems += !issue.empty();
        std::printf(
            "%-28s %5.0f Hz %6.3f s  peak %6.2f dBFS  rms %6.2f dB  loud %6.2f dB  dc %8.5f%s\n",
            file.c_str(), sr, st.seconds, st.peakDb, st.rmsDb, st.loudDb, st.dc,
            issue.empty() ? "" : ("  <--" + issue).c_str());
    };
    for (const Effect& e : Effects())
        for (int v = 0; v < e.variants; ++v) {
            // Levelled before rounding, so that the 16 bits are used at the final loudness. Tracks
            // come out of Master levelled already and skip this step.
            const auto pcm = ToPcm(LevelEffect(e.render(v), e.trimDb));
            WriteWav(dir / FileName(e, v), pcm, kFxRate);
            check(FileName(e, v), pcm, kFxRate, 0.05, e.maxSeconds, false);
        }
    for (const Track& t : Tracks()) {
        std::printf("  %s\n", t.name.c_str());
        const auto pcm = ToPcm(t.render());
        WriteWav(dir / t.file, pcm, kMusicRate);
        check(t.file, pcm, kMusicRate, 20.0, 40.0, true);
    }
    std::ofstream(dir / "sounds.json") << Manifest();
    if (problems) std::fprintf(stderr, "%d file(s) out of bounds\n", problems);
    // Bounds that were missed fail the run, though the files and the manifest are there to listen
    // to.
    return problems ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const std::vector<std::string> args(argv + 1, argv + argc);
        if (args.size() >= 2 && args[0] == "--stats")
            return PrintStats(std::vector<std::string>(args.begin() + 1, args.end()));
        // A lone "--stats" or "--help" falls through to the usage text instead of being taken for
        // the name of an output directory.
        if (args.size() == 1 && args[0] != "--stats" && args[0] != "--help")
            return RenderAll(args[0]);
        std::fprintf(stderr, "usage: synth OUT_DIR | synth --stats FILE.wav...\n");
        return 2;
    } catch (const std::exception& ex) {
        // Bad patterns, unreadable files and failed writes end up here with exit code 1; wrong
        // arguments give 2.
        std::fprintf(stderr, "synth: %s\n", ex.what());
        return 1;
    }
}
