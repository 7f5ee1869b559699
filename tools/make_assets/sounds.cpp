// The sound bank: music by index, effects and voice blips, synthesised from fixed seeds.
//
//   AUDIO_DIR/NAME.wav   16-bit mono 22050 Hz
//   AUDIO_DIR/bank.json  {"music": [...], "sounds": [...], "voices": [...]}, clip names by index
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "draw.h"

namespace make_assets {
namespace {

// Synthesises a bank of sound clips and writes them as WAV files plus a JSON index. Note, Noise
// and Sweep add samples into a caller's buffer, so layers are built by calling them one after
// another. MakeTrack, MakeVoice and the recipes in Effects fill such buffers, and WriteWav scales
// the finished mix to 16 bits. WriteSoundBank drives this and lists names in the order made, which
// gives a clip its index. Random draws come from fixed seeds, so their order and number are part
// of the sound.
constexpr int kRate = 22050;
using Wave = std::vector<double>;

// Taking off the floor keeps p between 0 and 1, so callers may let phase run on: 7.25 cycles gives
// p = 0.25, the sine's peak. Sine and triangle reach 1, the square 0.6 and the saw 0.7.
double Osc(int shape, double phase) {  // phase in cycles
    double p = phase - std::floor(phase);
    switch (shape) {
        case 0:
            return std::sin(2 * kPi * p);
        case 1:
            return p < 0.5 ? 0.6 : -0.6;  // square, quieter
        case 2:
            return 4 * std::fabs(p - 0.5) - 1;  // triangle
        default:
            return (2 * p - 1) * 0.7;  // saw
    }
}

double MidiHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// Adds a note at `start` seconds; in a loop the tail wraps round to the beginning.
void Note(Wave& w, double start, double len, double hz, int shape, double amp, bool wrap,
          double release = 0.05, double vibrato = 0) {
    auto n0 = static_cast<long>(start * kRate);
    auto n = static_cast<long>((len + release) * kRate);
    double phase = 0;
    for (long i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        double env = std::min(1.0, t / 0.01);
        if (t > len) env *= std::max(0.0, 1 - (t - len) / release);
        // Phase is summed sample by sample rather than computed as hz * t, because vibrato changes
        // the frequency and the wave must stay continuous. The wobble runs at 5 Hz; 0.004 means
        // 0.4 percent either way.
        phase += hz * (1 + vibrato * std::sin(2 * kPi * 5 * t)) / kRate;
        long at = n0 + i;
        if (at >= static_cast<long>(w.size())) {
            if (!wrap) break;
            at %= static_cast<long>(w.size());
        }
        w[static_cast<size_t>(at)] += amp * env * Osc(shape, phase);
    }
}

// Filtered noise with a falling level. It draws one random number per sample, so changing len also
// moves whatever the caller draws from r afterwards.
void Noise(Wave& w, Rng& r, double start, double len, double amp, double smooth, bool wrap) {
    auto n0 = static_cast<long>(start * kRate);
    auto n = static_cast<long>(len * kRate);
    double lp = 0;
    for (long i = 0; i < n; ++i) {
        double env = 1 - static_cast<double>(i) / n;
        // A one-pole low-pass: lp moves the fraction smooth of the way towards a new random value.
        // Near 1 gives a bright hiss, 0.05 a dull and much quieter rumble.
        lp += (r.Unit() * 2 - 1 - lp) * smooth;
        long at = n0 + i;
        if (at >= static_cast<long>(w.size())) {
            if (!wrap) break;
            at %= static_cast<long>(w.size());
        }
        w[static_cast<size_t>(at)] += amp * env * env * lp;
    }
}

// Tone with a pitch glide and a decaying envelope: the body of most effects.
void Sweep(Wave& w, double start, double len, double hz0, double hz1, int shape, double amp,
           double decay = 3) {
    // start must not be negative, since the offset is unsigned. Samples beyond the end of w are
    // dropped, never wrapped.
    auto n0 = static_cast<size_t>(start * kRate);
    auto n = static_cast<size_t>(len * kRate);
    double phase = 0;
    for (size_t i = 0; i < n && n0 + i < w.size(); ++i) {
        double t = static_cast<double>(i) / n;
        // Glides by equal ratios, so the pitch moves evenly to the ear: 120 to 45 Hz passes about
        // 73 Hz halfway, not 82.5. Both ends must be above zero; equal ends give a steady tone.
        double hz = hz0 * std::pow(hz1 / hz0, t);
        phase += hz / kRate;
        // t is a fraction of len, so decay sets the final level whatever the length: 3 leaves
        // about 5 percent, 0.5 about 61 percent. The ramp at the front lasts 4 ms.
        double env = std::min(1.0, i / (0.004 * kRate)) * std::exp(-decay * t);
        w[n0 + i] += amp * env * Osc(shape, phase);
    }
}

bool WriteWav(const std::filesystem::path& path, const Wave& w) {
    // Starting above zero keeps the division below finite for a silent or empty clip.
    double peak = 1e-9;
    for (double v : w)
        peak = std::max(peak, std::fabs(v));
    // Puts the loudest sample at 80 percent of full scale, so the amplitudes given to the adders
    // set the balance inside a clip, not the loudness between clips.
    double gain = 0.8 * 32767 / peak;
    std::vector<std::int16_t> pcm(w.size());
    for (size_t i = 0; i < w.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(w[i] * gain, -32767.0, 32767.0)));
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.put(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](std::uint16_t v) {
        out.put(static_cast<char>(v & 0xff));
        out.put(static_cast<char>(v >> 8));
    };
    auto bytes = static_cast<std::uint32_t>(pcm.size() * 2);
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (auto s : pcm)
        u16(static_cast<std::uint16_t>(s));
    return static_cast<bool>(out);
}

struct Track {
    const char* name;
    int bpm;
    // Must be even and at least 2: MakeTrack halves it to choose between two chords.
    int beats;
    int root;  // MIDI note of the key
    bool minor;
    int lead;   // oscillator of the melody
    int drums;  // 0 none, 1 soft, 2 driving
};

// The music bank by index. Fixed meanings: 0 spared ending, 3 and 8 fights, 5 title, 7 death,
// 9 calm after a fight, 16 and 19 ends of fights; the rest are per-level tracks.
const Track kTracks[20] = {
    {"music_00_spared", 96, 4, 60, false, 2, 0},
    {"music_01_field", 120, 4, 62, false, 0, 1},
    {"music_02_woods", 110, 4, 57, true, 2, 1},
    {"music_03_stump_fight", 168, 8, 52, true, 1, 2},
    {"music_04_ruins", 100, 4, 55, true, 0, 0},
    {"music_05_title", 104, 4, 60, false, 0, 1},
    {"music_06_village", 132, 8, 65, false, 1, 1},
    {"music_07_death", 72, 4, 57, true, 0, 0},
    {"music_08_beatrix_fight", 160, 8, 50, true, 3, 2},
    {"music_09_calm", 84, 4, 64, false, 2, 0},
    {"music_10_caves", 92, 4, 48, true, 2, 1},
    {"music_11_castle", 116, 4, 53, true, 3, 1},
    {"music_12_boss_a", 150, 8, 55, true, 1, 2},
    {"music_13_boss_b", 156, 8, 58, true, 3, 2},
    {"music_14_boss_c", 144, 8, 51, true, 1, 2},
    {"music_15_boss_d", 162, 8, 56, true, 3, 2},
    {"music_16_duel_end", 88, 4, 62, true, 0, 0},
    {"music_17_garden", 124, 4, 67, false, 2, 1},
    {"music_18_tower", 136, 8, 54, true, 0, 1},
    {"music_19_storm_end", 80, 4, 59, false, 2, 0},
};

Wave MakeTrack(int index) {
    const Track& t = kTracks[index];
    Rng r(1000 + index);
    double beat = 60.0 / t.bpm;
    // The buffer is exactly the loop: 4 beats at 120 bpm make 2 s, or 44100 samples. Notes that
    // run over wrap into its start, so their tails are not cut at the seam.
    Wave w(static_cast<size_t>(t.beats * beat * kRate));
    static const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11}, kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
    const int* scale = t.minor ? kMinor : kMajor;
    // Turns a scale step into a MIDI note, an octave higher per 7 steps: step 9 in a major key is
    // root + 12 + 4. Steps must not be negative, as d % 7 could then index before the table.
    auto degree = [&](int d) { return t.root + 12 * (d / 7) + scale[d % 7]; };
    // Two chords, one per half; the second differs per track. Slow tracks loop one bar, fast
    // ones two, so every loop lasts about 3 s.
    int chords[2] = {0, 3 + r.Int(3)};
    int half = t.beats / 2;
    for (int b = 0; b < t.beats; ++b) {
        int ch = chords[b / half];
        double at = b * beat;
        // bass: root on each beat, eighths when driving
        int bassNote = degree(ch) - 12;
        if (t.drums == 2) {
            Note(w, at, beat * 0.4, MidiHz(bassNote), 3, 0.35, true);
            Note(w, at + beat / 2, beat * 0.4, MidiHz(bassNote + (b % 2 ? 12 : 0)), 3, 0.3, true);
        } else {
            Note(w, at, beat * 0.9, MidiHz(bassNote), 2, 0.4, true, 0.1);
        }
        // pad on the first beat of each chord
        if (b % half == 0)
            for (int k : {0, 2, 4})
                Note(w, at, beat * half * 0.95, MidiHz(degree(ch + k)), 0, 0.09, true, 0.2);
        // melody in eighths from chord and scale tones, some rests
        for (int e = 0; e < 2; ++e) {
            // A rest skips the pitch and length draws below, so altering this chance reshuffles
            // the rest of the melody.
            if (r.Unit() < 0.25) continue;
            int d = ch + 7 + (r.Unit() < 0.6 ? 2 * r.Int(3) : r.Int(7));
            Note(w, at + e * beat / 2, beat * (r.Unit() < 0.3 ? 0.9 : 0.4), MidiHz(degree(d)),
                 t.lead, 0.22, true, 0.06, t.lead == 0 ? 0.004 : 0);
        }
        // drums
        if (t.drums >= 1 && b % 2 == 0) Sweep(w, at, 0.15, 120, 45, 0, 0.6, 4);  // kick
        // Snare and hat draw from the same r as the melody, so changing their lengths, or a
        // track's drums value, changes the notes on later beats too.
        if (t.drums >= 1 && b % 2 == 1) Noise(w, r, at, 0.12, 0.35, 0.5, true);  // snare
        if (t.drums == 2) Noise(w, r, at + beat / 2, 0.04, 0.2, 0.9, true);      // hat
    }
    return w;
}

// A recipe for one effect: the caller makes a buffer of this many seconds and hands it to make, so
// sound that runs past the end is cut off.
struct Effect {
    std::string name;
    double seconds;
    std::function<void(Wave&, Rng&)> make;
};

// Position in the list is the bank index and also picks the seed, so an entry put in the middle
// shifts both for those after it.
std::vector<Effect> Effects() {
    std::vector<Effect> e = {
        {"sound_00_hint", 0.35,
         [](Wave& w, Rng&) {
             Sweep(w, 0, 0.15, 880, 900, 0, 0.6, 4);
             Sweep(w, 0.12, 0.2, 1320, 1340, 0, 0.6, 4);
         }},
        {"sound_01_pickup", 0.25,
         [](Wave& w, Rng&) {
             for (int i = 0; i < 4; ++i)
                 Sweep(w, i * 0.05, 0.08, MidiHz(72 + 4 * i), MidiHz(72 + 4 * i), 1, 0.5, 1);
         }},
        {"sound_02_save", 0.8,
         [](Wave& w, Rng&) {
             for (int k : {0, 4, 7, 12})
                 Sweep(w, 0, 0.8, MidiHz(76 + k), MidiHz(76 + k), 0, 0.3, 5);
         }},
        {"sound_03_heart_hit", 0.3,
         [](Wave& w, Rng& r) {
             Sweep(w, 0, 0.25, 160, 60, 0, 0.9, 5);
             Noise(w, r, 0, 0.08, 0.6, 0.7, false);
         }},
        {"sound_04_hero_hit", 0.3,
         [](Wave& w, Rng& r) {
             Sweep(w, 0, 0.3, 600, 150, 3, 0.7, 3);
             Noise(w, r, 0, 0.1, 0.4, 0.4, false);
         }},
        {"sound_05_break", 0.45,
         [](Wave& w, Rng& r) {
             Noise(w, r, 0, 0.45, 0.9, 0.6, false);
             for (int i = 0; i < 5; ++i)
                 Noise(w, r, 0.05 + 0.07 * i, 0.03, 0.5, 0.95, false);
         }},
        {"sound_06_heal", 0.6,
         [](Wave& w, Rng&) {
             Sweep(w, 0, 0.6, 500, 1500, 0, 0.5, 1.5);
             Sweep(w, 0.05, 0.55, 750, 2250, 2, 0.25, 1.5);
         }},
        {"sound_07_totem", 0.5,
         [](Wave& w, Rng& r) {
             Noise(w, r, 0, 0.5, 0.6, 0.08, false);
             Sweep(w, 0, 0.5, 70, 90, 1, 0.5, 1);
         }},
        {"sound_08_windup", 0.55,
         [](Wave& w, Rng&) {
             for (int i = 0; i < 6; ++i)
                 Sweep(w, i * 0.09, 0.07, 200 + 80 * i, 220 + 80 * i, 1, 0.5, 0.5);
         }},
        {"sound_09_dash", 0.35,
         [](Wave& w, Rng& r) {
             Noise(w, r, 0, 0.35, 0.8, 0.25, false);
             Sweep(w, 0, 0.3, 300, 900, 0, 0.2, 2);
         }},
        {"sound_10_solved", 0.9,
         [](Wave& w, Rng&) {
             int notes[4] = {72, 76, 79, 84};
             for (int i = 0; i < 4; ++i)
                 Sweep(w, i * 0.12, 0.45, MidiHz(notes[i]), MidiHz(notes[i]), 2, 0.5, 3);
         }},
        {"sound_11_plant_attack", 0.3,
         [](Wave& w, Rng& r) {
             Noise(w, r, 0, 0.05, 0.9, 0.98, false);
             Sweep(w, 0.02, 0.25, 220, 110, 3, 0.5, 6);
         }},
    };
    // Spare slots 12..19: distinct little blips a level may use.
    for (int i = 12; i < 20; ++i) {
        std::string name = "sound_" + std::to_string(i);
        // i is captured by value because the function runs after this loop has ended. The tone
        // lasts 0.18 s in a clip of 0.2 to 0.34 s, so the rest is silence.
        e.push_back({name, 0.2 + 0.02 * (i - 12), [i](Wave& w, Rng&) {
                         double hz = MidiHz(60 + 3 * (i - 12));
                         Sweep(w, 0, 0.18, hz, hz * (i % 2 ? 1.5 : 0.66), i % 4, 0.6, 3);
                     }});
    }
    e.push_back({"sound_20_time_stop", 1.0, [](Wave& w, Rng& r) {
                     // Both tones fall by a factor of 15 over the same second, so they stay a
                     // fifth apart all the way down.
                     Sweep(w, 0, 1.0, 1200, 80, 0, 0.6, 1);
                     Sweep(w, 0, 1.0, 1800, 120, 2, 0.3, 1);
                     Noise(w, r, 0.7, 0.3, 0.2, 0.05, false);
                 }});
    return e;
}

// Voice blips: one per speaker kind, a short vowel-like tone at its own pitch.
Wave MakeVoice(int index) {
    // One pitch per voice index; WriteSoundBank asks for 0 to 7, so the table and that loop must
    // grow together.
    static const double kBase[8] = {220, 330, 160, 440, 260, 520, 190, 380};
    Wave w(static_cast<size_t>(0.07 * kRate));
    double hz = kBase[index];
    Sweep(w, 0, 0.07, hz, hz * (index % 2 ? 1.12 : 0.9), index % 3 == 0 ? 1 : 2, 0.5, 2);
    Sweep(w, 0, 0.07, hz * 2.5, hz * 2.4, 0, 0.2, 3);  // a formant-like overtone
    return w;
}

}  // namespace

// The folder must exist, as opening a file does not create it. A failed clip turns the result
// false but the loops go on, since &= still calls WriteWav.
bool WriteSoundBank(const std::filesystem::path& dir) {
    bool ok = true;
    Json bank;
    bank["music"] = Json::array();
    bank["sounds"] = Json::array();
    bank["voices"] = Json::array();
    for (int i = 0; i < 20; ++i) {
        ok &= WriteWav(dir / (std::string(kTracks[i].name) + ".wav"), MakeTrack(i));
        bank["music"].push_back(kTracks[i].name);
    }
    int seed = 0;
    for (auto& fx : Effects()) {
        // A generator per effect, so changing one recipe leaves the noise in the others as it was.
        Rng r(5000 + seed++);
        Wave w(static_cast<size_t>(fx.seconds * kRate));
        fx.make(w, r);
        ok &= WriteWav(dir / (fx.name + ".wav"), w);
        bank["sounds"].push_back(fx.name);
    }
    for (int i = 0; i < 8; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "voice_%02d", i);
        ok &= WriteWav(dir / (std::string(name) + ".wav"), MakeVoice(i));
        bank["voices"].push_back(name);
    }
    std::ofstream(dir / "bank.json") << bank.dump(2) << "\n";
    return ok;
}

}  // namespace make_assets
