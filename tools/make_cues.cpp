// Synthesises the game's sound cues (game/sound_cues.h) as 16-bit mono PCM WAV
// files:
//   make_cues <output directory>
// Everything is plain arithmetic on fixed notes, so every run writes the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "game/sound_cues.h"

namespace {

constexpr int kSampleRate = 22050;
// Peak of every cue: about -6 dBFS, clearly audible and far from clipping.
constexpr double kPeak = 0.5 * 32767;
// Raised-cosine ramps at both ends of every note, so no note starts or stops with a click.
constexpr double kAttackSeconds = 0.003;
constexpr double kReleaseSeconds = 0.015;

struct Note {
  double start;   // seconds from the beginning of the cue
  double length;  // seconds
  double startHz;
  double endHz;                  // the pitch glides exponentially from startHz to endHz
  double decay;                  // per second: how fast the note fades after its attack
  std::vector<double> partials;  // amplitudes of harmonics 1, 2, 3, ...
};

struct Cue {
  std::string_view fileName;
  std::vector<Note> notes;
};

// Pitches of the equal-tempered scale used below.
constexpr double kC4 = 261.63, kEb4 = 311.13, kE4 = 329.63, kG4 = 392.00, kA4 = 440.00;
constexpr double kD5 = 587.33, kC5 = 523.25, kE5 = 659.25, kG5 = 783.99, kC6 = 1046.50;

// Timbres: mellow for the neutral cues, hollow (odd harmonics) for the refusal,
// bell-like for the fanfare.
const std::vector<double> kMellow{1.0, 0.25, 0.08};
const std::vector<double> kHollow{1.0, 0.0, 0.3, 0.0, 0.12};
const std::vector<double> kBell{1.0, 0.5, 0.22, 0.1};

const std::vector<Cue> kCues{
    // A soft tick: two short, fast-fading partials, like a wooden block.
    {kClickCue, {{0.0, 0.045, 1200, 1200, 70, {1.0}}, {0.0, 0.045, 2900, 2900, 120, {0.3}}}},
    // "Nope": two hollow tones, the second a fourth lower.
    {kOupsCue, {{0.0, 0.13, kA4, kA4, 4, kHollow}, {0.14, 0.20, kE4, kE4, 5, kHollow}}},
    // A bright chirp rising over an octave and a half.
    {kGoCue, {{0.0, 0.22, 520, 1560, 3, kMellow}}},
    // A shrug: the same tone twice.
    {kCatsGameCue, {{0.0, 0.14, kD5, kD5, 6, kMellow}, {0.20, 0.14, kD5, kD5, 6, kMellow}}},
    // A falling minor phrase whose last note sags a little.
    {kUnwinCue,
     {{0.0, 0.16, kG4, kG4, 3, kMellow},
      {0.17, 0.16, kEb4, kEb4, 3, kMellow},
      {0.34, 0.36, kC4, kC4 * 0.96, 3, kMellow}}},
    // A rising major arpeggio; each note rings on under the next.
    {kWinnerCue,
     {{0.0, 0.20, kC5, kC5, 8, kBell},
      {0.09, 0.20, kE5, kE5, 8, kBell},
      {0.18, 0.20, kG5, kG5, 8, kBell},
      {0.27, 0.34, kC6, kC6, 5, kBell}}},
};

double RaisedCosine(double fraction) {
  return 0.5 - 0.5 * std::cos(std::numbers::pi * fraction);
}

double Envelope(double t, double length, double decay) {
  double gain = std::exp(-decay * t);
  if (t < kAttackSeconds) gain *= RaisedCosine(t / kAttackSeconds);
  const double left = length - t;
  if (left < kReleaseSeconds) gain *= RaisedCosine(left / kReleaseSeconds);
  return gain;
}

void AddNote(std::vector<double>& mix, const Note& note) {
  const size_t first = std::lround(note.start * kSampleRate);
  const size_t count = std::lround(note.length * kSampleRate);
  if (mix.size() < first + count) mix.resize(first + count, 0.0);
  double phase = 0.0;
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double hz = note.startHz * std::pow(note.endHz / note.startHz, t / note.length);
    phase += 2.0 * std::numbers::pi * hz / kSampleRate;
    double wave = 0.0;
    for (size_t k = 0; k < note.partials.size(); ++k) {
      wave += note.partials[k] * std::sin(static_cast<double>(k + 1) * phase);
    }
    mix[first + i] += wave * Envelope(t, note.length, note.decay);
  }
}

std::vector<int16_t> Render(const Cue& cue) {
  std::vector<double> mix;
  for (const Note& note : cue.notes) AddNote(mix, note);
  double peak = 0.0;
  for (double sample : mix) peak = std::max(peak, std::abs(sample));
  std::vector<int16_t> pcm;
  pcm.reserve(mix.size());
  for (double sample : mix) pcm.push_back(static_cast<int16_t>(std::lround(sample / peak * kPeak)));
  return pcm;
}

// WAV fields are little-endian whatever the host's byte order.
void PutLittleEndian(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

bool WriteWav(const std::string& path, const std::vector<int16_t>& pcm) {
  constexpr uint32_t kBytesPerSample = 2;
  const uint32_t dataBytes = static_cast<uint32_t>(pcm.size()) * kBytesPerSample;
  std::string out = "RIFF";
  PutLittleEndian(out, 36 + dataBytes, 4);
  out += "WAVEfmt ";
  PutLittleEndian(out, 16, 4);  // size of the fmt chunk
  PutLittleEndian(out, 1, 2);   // PCM
  PutLittleEndian(out, 1, 2);   // mono
  PutLittleEndian(out, kSampleRate, 4);
  PutLittleEndian(out, kSampleRate * kBytesPerSample, 4);  // bytes per second
  PutLittleEndian(out, kBytesPerSample, 2);                // bytes per frame
  PutLittleEndian(out, 16, 2);                             // bits per sample
  out += "data";
  PutLittleEndian(out, dataBytes, 4);
  for (int16_t sample : pcm) PutLittleEndian(out, static_cast<uint16_t>(sample), 2);

  std::ofstream file(path, std::ios::binary);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(file.flush());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_cues <output directory>\n");
    return 2;
  }
  for (const char* file : kCueFiles) {
    const auto cue = std::ranges::find(kCues, std::string_view(file), &Cue::fileName);
    if (cue == kCues.end()) {
      std::fprintf(stderr, "make_cues: no sound for %s\n", file);
      return 1;
    }
    const std::string path = std::string(argv[1]) + "/" + file;
    if (!WriteWav(path, Render(*cue))) {
      std::fprintf(stderr, "make_cues: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
