/*
 * Synthesises four short sounds into 44.1 kHz buffers of doubles and writes each as a 16-bit mono
 * PCM WAV file. Each sound function starts from a silent buffer of fixed length. It adds decaying
 * sine partials and band-passed noise bursts into that buffer, then calls normalise to set the
 * peak and fade both ends. writeWav turns the result into samples and writes it. writeSounds runs
 * the four sounds in turn and carries on after a failure.
 */
#include "sounds.h"

#include "art.h"

#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Used both for buffer lengths and as the rate in the WAV header, so the two always agree.
constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<double>;

Buffer silence(double seconds)
{
    // The length truncates toward zero, so 0.5 s gives 22050 samples.
    return Buffer(static_cast<std::size_t>(seconds * kRate), 0.0);
}

// Adds a decaying sine partial starting at `start` seconds.
void partial(Buffer &b, double start, double freq, double amp, double decay, double attack = 0.002)
{
    // A partial starting at or past the end of the buffer adds nothing, because the loop condition
    // fails at once.
    const auto first = static_cast<std::size_t>(start * kRate);
    for (std::size_t i = first; i < b.size(); ++i) {
        const double t = double(i - first) / kRate;
        // Rises linearly over `attack` and decays exponentially; with the default 0.002 s attack,
        // full level comes after about 88 samples.
        const double env = std::min(1.0, t / attack) * std::exp(-t / decay);
        // At t = 0 the envelope is 0, so the `t > attack` guard keeps the first sample from ending
        // the loop; later the loop stops once the tail is inaudibly small.
        if (env < 1e-5 && t > attack)
            break;
        b[i] += amp * env * std::sin(2 * kPi * freq * t);
    }
}

// Adds band-limited noise (two one-pole filters) with an exponential decay.
void noiseBurst(Buffer &b, double start, double length, double amp, double decay, double lowCut, double highCut,
                art::Rng &rng)
{
    const auto first = static_cast<std::size_t>(start * kRate);
    // Bursts that would run past the end of the buffer are cut short.
    const auto last = std::min(b.size(), first + static_cast<std::size_t>(length * kRate));
    // One-pole coefficient exp(-2·pi·fc/rate); for example, 12000 Hz gives about 0.18.
    const double aHigh = std::exp(-2 * kPi * highCut / kRate);
    const double aLow = std::exp(-2 * kPi * lowCut / kRate);
    // Filter state starts at zero for each burst, so separate bursts share no history.
    double lp = 0, lp2 = 0;
    for (std::size_t i = first; i < last; ++i) {
        const double t = double(i - first) / kRate;
        const double n = rng.range(-1, 1);
        lp = (1 - aHigh) * n + aHigh * lp;     // low-pass at highCut
        lp2 = (1 - aLow) * lp + aLow * lp2;    // subtract a low-pass at lowCut: band-pass
        b[i] += amp * std::exp(-t / decay) * (lp - lp2) * 3.0;
    }
}

void normalise(Buffer &b, double peak)
{
    double m = 0;
    for (double v : b)
        m = std::max(m, std::abs(v));
    // An empty or all-zero buffer is left as is, which avoids dividing by zero.
    if (m <= 0)
        return;
    for (double &v : b)
        v *= peak / m;
    // short fades at both ends against clicks
    const std::size_t fade = std::min<std::size_t>(b.size() / 2, 64);
    for (std::size_t i = 0; i < fade; ++i) {
        // The first and last samples become exactly zero.
        b[i] *= double(i) / fade;
        b[b.size() - 1 - i] *= double(i) / fade;
    }
}

bool writeWav(const QString &file, const Buffer &b)
{
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const auto dataBytes = static_cast<std::uint32_t>(b.size() * 2);
    QByteArray out;
    // Fields are little-endian, as WAV requires.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.append(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](std::uint16_t v) {
        out.append(static_cast<char>(v & 0xff));
        out.append(static_cast<char>(v >> 8));
    };
    out.append("RIFF");
    // RIFF size counts the 36 header bytes after this field plus the sample data.
    u32(36 + dataBytes);
    out.append("WAVEfmt ");
    u32(16);
    u16(1);          // PCM
    u16(1);          // mono
    u32(kRate);
    u32(kRate * 2);  // bytes per second
    u16(2);          // block align
    u16(16);         // bits
    out.append("data");
    u32(dataBytes);
    for (double v : b) {
        // Values beyond ±1 saturate instead of wrapping when converted to 16 bits.
        const auto s = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
        u16(static_cast<std::uint16_t>(s));
    }
    return f.write(out) == out.size();
}

// A short metallic double ping.
Buffer coin()
{
    Buffer b = silence(0.5);
    // Two pings at 0 and 0.075 s; the second is quieter and has a higher base frequency.
    for (auto [start, amp] : {std::pair{0.0, 1.0}, std::pair{0.075, 0.7}}) {
        const double f0 = start == 0.0 ? 2093.0 : 2637.0;
        partial(b, start, f0, 0.6 * amp, 0.12);
        partial(b, start, f0 * 2.76, 0.3 * amp, 0.06);
        partial(b, start, f0 * 5.40, 0.15 * amp, 0.03);
        partial(b, start, f0 * 0.5, 0.12 * amp, 0.05);
    }
    art::Rng rng(7);
    noiseBurst(b, 0.0, 0.02, 0.25, 0.004, 3000, 12000, rng);
    normalise(b, 0.8);
    return b;
}

// A soft tap with a short downward swish.
Buffer clear()
{
    Buffer b = silence(0.26);
    art::Rng rng(11);
    noiseBurst(b, 0.0, 0.2, 0.5, 0.045, 800, 6000, rng);
    // falling blip
    double phase = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / kRate;
        const double f = 900.0 * std::exp(-t / 0.05) + 240.0;
        // Phase is summed per sample so the falling frequency glides without jumps; at t = 0 the
        // frequency is 900 + 240 = 1140 Hz.
        phase += 2 * kPi * f / kRate;
        b[i] += 0.6 * std::exp(-t / 0.04) * std::min(1.0, t / 0.002) * std::sin(phase);
    }
    normalise(b, 0.75);
    return b;
}

// Ten ticks, one a second; the last three are higher beeps.
Buffer countdown()
{
    Buffer b = silence(10.0);
    art::Rng rng(13);
    for (int i = 0; i < 10; ++i) {
        // Tick i starts at i seconds; the last one, at 9 s, rings within the 10 s buffer.
        const double t = i * 1.0;
        if (i < 7) {
            partial(b, t, 1760, 0.5, 0.025);
            partial(b, t, 880, 0.3, 0.04);
            noiseBurst(b, t, 0.015, 0.3, 0.003, 2000, 9000, rng);
        } else {
            partial(b, t, 1318.5, 0.55, 0.16, 0.004);
            partial(b, t, 2637, 0.2, 0.08, 0.004);
        }
    }
    normalise(b, 0.8);
    return b;
}

// A spin: ratchet clicks slowing down over a fading whoosh, then a chime.
Buffer wheel()
{
    const double spin = 4.2;
    Buffer b = silence(spin + 1.0);
    art::Rng rng(17);
    // angle in pegs; the speed falls to zero at `spin`
    const double pegsTotal = 46.0;
    double lastPeg = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / kRate;
        if (t >= spin)
            break;
        const double u = t / spin;
        // Eases out from 0 to 46 pegs; at u = 0.5 it is already about 36, so clicks space out as
        // the spin slows.
        const double pegs = pegsTotal * (1 - std::pow(1 - u, 2.2));
        // One click each time the angle crosses a whole peg.
        if (std::floor(pegs) > lastPeg) {
            lastPeg = std::floor(pegs);
            partial(b, t, 3150, 0.25, 0.012, 0.0005);
            noiseBurst(b, t, 0.012, 0.35, 0.003, 1500, 10000, rng);
        }
    }
    // whoosh
    double lp = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / kRate;
        if (t >= spin)
            break;
        const double speed = std::pow(1 - t / spin, 1.2);
        // Low-passes white noise with a fixed 0.98 coefficient; it draws from the same rng as the
        // clicks.
        lp = 0.02 * rng.range(-1, 1) + 0.98 * lp;
        // Volume follows the falling speed and fades in over the first 0.15 s.
        b[i] += 1.6 * lp * speed * std::min(1.0, t / 0.15);
    }
    // landing chime
    partial(b, spin, 880, 0.45, 0.35, 0.004);
    partial(b, spin, 1318.5, 0.35, 0.3, 0.004);
    partial(b, spin + 0.12, 1760, 0.3, 0.3, 0.004);
    normalise(b, 0.8);
    return b;
}

} // namespace

bool writeSounds(const QString &dir)
{
    bool ok = true;
    // `ok` is placed after `&&` so every file is still written after an earlier failure.
    ok = writeWav(dir + QStringLiteral("/coin.wav"), coin()) && ok;
    ok = writeWav(dir + QStringLiteral("/clear.wav"), clear()) && ok;
    ok = writeWav(dir + QStringLiteral("/timer2.wav"), countdown()) && ok;
    ok = writeWav(dir + QStringLiteral("/wheel.wav"), wheel()) && ok;
    // A single message covers any failure, without naming which file.
    if (!ok)
        QTextStream(stderr) << "cannot write the sounds to " << dir << Qt::endl;
    return ok;
}
