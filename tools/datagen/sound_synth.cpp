/*
 * Synthesises effects and music from recipe lines and writes them as WAV or Ogg Vorbis. A recipe
 * starts with a silent buffer of interleaved floats; generators add bells, pops, tones and noise
 * to it, then it is scaled to a peak, faded at the ends and encoded. Random variation comes from
 * one generator seeded per recipe, so adding or moving a draw changes what follows it. The first
 * failure ends the run, leaving earlier files in place.
 */
#include "tools/datagen/sound_synth.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/datagen/file_util.h"

namespace datagen {

namespace {

constexpr double kTau = 6.283185307179586;

// A sine table: the music renders millions of partials.
class SineTable {
 public:
  // One entry beyond the full turn lets the interpolation read i + 1 at the last index without
  // wrapping.
  SineTable() {
    for (size_t i = 0; i <= kSize; ++i) table_[i] = static_cast<float>(std::sin(kTau * double(i) / kSize));
  }
  // phase in turns
  float operator()(double phase) const {
    double p = phase - std::floor(phase);
    double idx = p * kSize;
    size_t i = static_cast<size_t>(idx);
    float f = static_cast<float>(idx - double(i));
    return table_[i] + (table_[i + 1] - table_[i]) * f;
  }

 private:
  static constexpr size_t kSize = 4096;
  std::array<float, kSize + 1> table_;
};

const SineTable g_sine;

// Twelve notes make an octave and note 69 is 440 Hz, so note 57 gives 440 / 2 = 220 Hz.
double MidiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// Adds to what is there, so layers can overlap, and drops samples past the end. Only the combined
// index is checked: a channel number too high would land in the next frame.
void AddSample(PcmSound* s, size_t frame, int channel, double v) {
  size_t i = frame * static_cast<size_t>(s->channels) + static_cast<size_t>(channel);
  if (i < s->samples.size()) s->samples[i] += static_cast<float>(v);
}

// A bell of partials with exponential decays, panned. Decays and phases are
// stepped per sample: exp and sin per sample would dominate the music.
void AddBell(PcmSound* s, double start, double freq, double gain, double decay, double pan) {
  // Pairs of frequency ratio and level. The ratios 2.76 and 5.4 are not whole numbers, which gives
  // the metallic ring.
  static const double partials[][2] = {{1.0, 1.0}, {2.76, 0.35}, {5.4, 0.12}, {2.0, 0.2}};
  size_t first = static_cast<size_t>(start * s->rate);
  // After four decay times every partial is below e^-4, under 2 percent of its start, so the cut
  // is hardly heard.
  size_t len = static_cast<size_t>(decay * 4 * s->rate);
  size_t frames = s->samples.size() / static_cast<size_t>(s->channels);
  double amp[4], step[4], phaseInc[4], phase[4] = {0, 0, 0, 0};
  for (int p = 0; p < 4; ++p) {
    amp[p] = partials[p][1] * gain;
    // Higher partials fade faster: with a decay of 0.5 the ratio 1.0 falls at 2 + 0.6 = 2.6 per
    // second, the ratio 5.4 at 2 + 3.24 = 5.24.
    step[p] = std::exp(-(1.0 / decay + partials[p][0] * 0.6) / s->rate);
    phaseInc[p] = freq * partials[p][0] / s->rate;
  }
  // Pan 0 gives both sides 1.4; pan 0.4 gives 0.84 left and 1.96 right. Mono ignores pan.
  double gl = s->channels == 1 ? 1.0 : (1 - pan) * 1.4, gr = (1 + pan) * 1.4;
  double attack = 400.0 / s->rate;
  for (size_t n = 0; n < len && first + n < frames; ++n) {
    double v = 0;
    for (int p = 0; p < 4; ++p) {
      v += amp[p] * g_sine(phase[p]);
      amp[p] *= step[p];
      phase[p] += phaseInc[p];
      if (phase[p] >= 1) phase[p] -= 1;
    }
    v *= std::min(1.0, double(n) * attack);
    AddSample(s, first + n, 0, v * gl);
    if (s->channels > 1) AddSample(s, first + n, 1, v * gr);
  }
}

// A sine gliding from freq to 3.5 times freq within 90 ms, under a 4 ms rise and an exponential
// decay. The phase is summed sample by sample because the frequency keeps changing; multiplying
// the current frequency by t would overshoot the glide.
void AddPop(PcmSound* s, double start, double freq, double gain, double pan) {
  size_t first = static_cast<size_t>(start * s->rate);
  size_t len = static_cast<size_t>(0.09 * s->rate);
  size_t frames = s->samples.size() / static_cast<size_t>(s->channels);
  double phase = 0;
  for (size_t n = 0; n < len && first + n < frames; ++n) {
    double t = double(n) / s->rate;
    double f = freq * (1.0 + 2.5 * t / 0.09);
    phase += f / s->rate;
    double env = std::sin(std::min(1.0, t / 0.004) * kTau / 4) * std::exp(-t * 45);
    double v = g_sine(phase) * env * gain;
    for (int c = 0; c < s->channels; ++c) AddSample(s, first + n, c, v * (s->channels == 1 ? 1 : (c ? 1 + pan : 1 - pan)));
  }
}

// Sets the loudest sample to peak, so the gains passed to the generators matter only relative to
// each other within one sound. A silent buffer is left alone, which avoids a division by zero.
void Normalise(PcmSound* s, double peak) {
  float m = 0;
  for (float v : s->samples) m = std::max(m, std::fabs(v));
  if (m <= 0) return;
  float k = static_cast<float>(peak / m);
  for (float& v : s->samples) v *= k;
}

// Gentle fade at both ends so no effect clicks.
void FadeEnds(PcmSound* s, double in, double out) {
  size_t frames = s->samples.size() / static_cast<size_t>(s->channels);
  size_t fi = static_cast<size_t>(in * s->rate), fo = static_cast<size_t>(out * s->rate);
  for (size_t n = 0; n < frames; ++n) {
    double g = 1;
    if (n < fi) g = double(n) / fi;
    // The tail counts down to 1/fo on the last frame. The minimum covers fades that overlap, and a
    // fade of zero frames never reaches its division.
    if (n + fo > frames) g = std::min(g, double(frames - n) / fo);
    for (int c = 0; c < s->channels; ++c) s->samples[n * s->channels + c] *= static_cast<float>(g);
  }
}

// Layers pad, bass, bells and pops over the whole buffer, then sets level and fades. At the
// default 84 bpm a beat lasts 0.714 s and a chord 5.71 s, so the progression repeats about every
// 22.9 s.
void RenderMusic(const RecipeLine& r, PcmSound* s, Rng& rng) {
  double bpm = r.Num("bpm", 84);
  double beat = 60.0 / bpm;
  double root = r.Num("root", 57);
  double duration = double(s->samples.size() / s->channels) / s->rate;
  // A minor-key progression of four chords, two bars each.
  static const int chords[][3] = {{0, 3, 7}, {-4, 0, 3}, {3, 7, 10}, {-2, 2, 5}};
  double chordLen = beat * 8;
  size_t frames = s->samples.size() / static_cast<size_t>(s->channels);
  // Chord entries are semitones from the root: with root 57, {-4, 0, 3} gives notes 53, 57 and 60.
  // Computing them once keeps pow out of the sample loop.
  double toneHz[4][3];
  for (int c = 0; c < 4; ++c)
    for (int v = 0; v < 3; ++v) toneHz[c][v] = MidiToHz(root + chords[c][v]);
  // Pad: detuned soft partials per chord tone, crossfaded between chords.
  for (size_t n = 0; n < frames; ++n) {
    double t = double(n) / s->rate;
    int idx = static_cast<int>(t / chordLen);
    double local = t - idx * chordLen;
    double l = 0, rr = 0;
    for (int k = 0; k < 2; ++k) {
      int ci = idx - k;  // the previous chord rings into the next one
      double lt = local + k * chordLen;
      // The new chord rises for 1.2 s while the old one falls: 0.3 s into a chord their weights
      // are 0.25 and 0.75. In the first chord ci is -1 for the old one, which must be skipped
      // before it indexes toneHz.
      double env = k == 0 ? std::min(1.0, lt / 1.2) : std::max(0.0, 1.0 - (lt - chordLen) / 1.2);
      if (env <= 0 || ci < 0) continue;
      for (int v = 0; v < 3; ++v) {
        double f = toneHz[ci % 4][v];
        // The sides are detuned in opposite directions, 220 Hz becoming 220.66 left and 219.34
        // right, which widens the stereo image. Phases follow the absolute time t, so a chord
        // rings on into the next without a jump.
        double a = g_sine(f * t * 1.003) + 0.25 * g_sine(2 * f * t) + 0.08 * g_sine(3 * f * t * 0.998);
        double b = g_sine(f * t * 0.997) + 0.25 * g_sine(2 * f * t * 1.002) + 0.08 * g_sine(3 * f * t);
        l += a * env;
        rr += b * env;
      }
    }
    double swell = 0.8 + 0.2 * g_sine(t / (beat * 4));
    AddSample(s, n, 0, l * 0.05 * swell);
    if (s->channels > 1) AddSample(s, n, 1, rr * 0.05 * swell);
  }
  // Bass pluck on every beat, bell arpeggio on every half beat.
  static const int pattern[] = {0, 1, 2, 1, 2, 0, 1, 2};
  int step = 0;
  for (double t = 0; t < duration - 0.05; t += beat / 2, ++step) {
    int ci = static_cast<int>(t / chordLen) % 4;
    const int* ch = chords[ci];
    if (step % 2 == 0) AddBell(s, t, MidiToHz(root - 12 + ch[0]), 0.10, 0.35, 0);
    int tone = pattern[step % 8];
    // Sixteen half-beat steps span one chord: the pattern runs once two octaves above the root,
    // then again one octave above it.
    double octave = (step % 16) >= 8 ? 12 : 24;
    AddBell(s, t + rng.Range(0, 0.01), MidiToHz(root + octave + ch[tone]), 0.06, 0.5, step % 2 ? 0.4 : -0.4);
  }
  // A few bubbles rising.
  int bubbles = static_cast<int>(duration * 1.5);
  for (int i = 0; i < bubbles; ++i)
    AddPop(s, rng.Range(0, duration - 0.1), rng.Range(900, 1800), 0.03, rng.Range(-0.8, 0.8));
  Normalise(s, 0.8);
  FadeEnds(s, 0.02, 0.05);
}

}  // namespace

// Checks the common settings, clears the buffer and lets the branch for the kind fill it. On
// failure out may already be partly set, even holding a silent buffer for an unknown kind, so
// callers must go by the result.
bool SynthesiseSound(const RecipeLine& r, PcmSound* out, std::string* error) {
  std::string kind = r.Str("kind");
  out->rate = static_cast<int>(r.Num("rate", 22050));
  out->channels = static_cast<int>(r.Num("ch", 1));
  double dur = r.Num("dur", 0.5);
  // The minimum length keeps random ranges such as duration - 0.1 in RenderMusic positive, and the
  // channel check protects later divisions by the channel count.
  if (out->channels < 1 || out->channels > 2 || out->rate < 8000 || out->rate > 48000 || dur < 0.25 ||
      dur > 120) {
    *error = r.Where() + ": a sound needs 1-2 channels, 8-48 kHz and 0.25-120 s";
    return false;
  }
  size_t frames = static_cast<size_t>(dur * out->rate);
  out->samples.assign(frames * static_cast<size_t>(out->channels), 0.f);
  Rng rng(static_cast<unsigned long long>(r.Num("seed", 7)));
  double freq = r.Num("freq", 600);
  if (kind == "pop") {
    AddPop(out, 0.005, freq, 0.9, 0);
    Normalise(out, 0.7);
  } else if (kind == "bubbles") {
    int n = static_cast<int>(r.Num("count", 8));
    for (int i = 0; i < n; ++i) AddPop(out, rng.Range(0, dur * 0.8), freq * rng.Range(0.7, 1.6), 0.5, rng.Range(-0.7, 0.7));
    Normalise(out, 0.7);
  } else if (kind == "click") {
    for (size_t n = 0; n < frames; ++n) {
      double t = double(n) / out->rate;
      // The decay leaves about 9 percent after 20 ms, so a longer dur mostly adds silence.
      double v = (g_sine(freq * t) * 0.7 + rng.Range(-0.3, 0.3)) * std::exp(-t * 120);
      for (int c = 0; c < out->channels; ++c) AddSample(out, n, c, v);
    }
    Normalise(out, 0.6);
  } else if (kind == "chime") {
    AddBell(out, 0.0, freq, 0.5, dur * 0.25, -0.2);
    AddBell(out, 0.08, freq * 1.5, 0.35, dur * 0.22, 0.2);
    AddBell(out, 0.16, freq * 2.0, 0.3, dur * 0.2, 0.0);
    Normalise(out, 0.7);
  } else if (kind == "whoosh") {
    double lp = 0, lp2 = 0;
    for (size_t n = 0; n < frames; ++n) {
      double t = double(n) / out->rate, x = t / dur;
      // The coefficient of two chained low-pass filters opens from 0.02 to 0.27 at the middle and
      // closes again, so the noise brightens and dulls. The weights below move it from left to
      // right.
      double cutoff = 0.02 + 0.25 * std::sin(x * M_PI);
      double noise = rng.Range(-1, 1);
      lp += (noise - lp) * cutoff;
      lp2 += (lp - lp2) * cutoff;
      double env = std::sin(x * M_PI);
      for (int c = 0; c < out->channels; ++c) AddSample(out, n, c, lp2 * env * (c ? x : 1 - x + 0.3));
    }
    Normalise(out, 0.6);
  } else if (kind == "shimmer") {
    // A rising run of soft bells over a breath of airy noise.
    static const double steps[] = {1.0, 1.26, 1.5, 2.0, 2.52, 3.0};
    for (int i = 0; i < 6; ++i) AddBell(out, 0.02 + i * 0.06, freq * steps[i], 0.3, dur * 0.18, -0.6 + i * 0.24);
    double hp = 0, last = 0;
    for (size_t n = 0; n < frames; ++n) {
      double t = double(n) / out->rate, x = t / dur;
      double noise = rng.Range(-1, 1);
      hp = 0.92 * (hp + noise - last);
      last = noise;
      // The first sine reaches zero at x = 0.625, so the noise ends there while the bells ring on.
      // The second factor flutters between 0.2 and 1.0 about seven times a second.
      double env = std::sin(std::min(1.0, x * 1.6) * M_PI) * (0.6 + 0.4 * std::sin(t * 46));
      for (int c = 0; c < out->channels; ++c) AddSample(out, n, c, hp * env * 0.05);
    }
    Normalise(out, 0.6);
  } else if (kind == "creakchime") {
    // A wooden lid creaking open (stick-slip pulses of a low buzz), then a chime.
    double creak = std::min(0.5, dur * 0.4), phase = 0;
    for (size_t n = 0; n < frames; ++n) {
      double t = double(n) / out->rate;
      if (t >= creak) break;
      double f0 = freq * 0.18 * (1.0 + 0.35 * t / creak + 0.08 * std::sin(t * 31));
      phase += f0 / out->rate;
      double saw = 2 * (phase - std::floor(phase)) - 1;
      // Cubing the positive halves of a 22 Hz sine leaves short separate bursts, the sticking and
      // slipping of the lid.
      double pulses = std::pow(std::max(0.0, std::sin(t * 2 * M_PI * 22)), 3.0);
      double env = std::sin(t / creak * M_PI);
      double v = (saw * 0.6 + rng.Range(-0.4, 0.4)) * pulses * env * 0.5;
      for (int c = 0; c < out->channels; ++c) AddSample(out, n, c, v);
    }
    AddBell(out, creak * 0.9, freq, 0.45, dur * 0.2, -0.2);
    AddBell(out, creak * 0.9 + 0.07, freq * 1.5, 0.3, dur * 0.18, 0.2);
    AddBell(out, creak * 0.9 + 0.14, freq * 2.0, 0.25, dur * 0.16, 0.0);
    Normalise(out, 0.7);
  } else if (kind == "chirp") {
    // A small creature's voice: a few sliding notes with a bright overtone
    // and a quick flutter, each note rising or falling by `rise`.
    int notes = std::max(1, static_cast<int>(r.Num("notes", 2)));
    double rise = r.Num("rise", 0.4), gap = dur / notes;
    double phase = 0;
    for (int k = 0; k < notes; ++k) {
      double f0 = freq * rng.Range(0.92, 1.12) * (k % 2 ? 1.12 : 1.0);
      // Odd notes slide the other way by half as much: with rise 0.4 an even note ends at 1.4
      // times its start, an odd one at 0.8.
      double dir = (k % 2 ? -0.5 : 1.0) * rise;
      size_t first = static_cast<size_t>(k * gap * out->rate), len = static_cast<size_t>(gap * 0.8 * out->rate);
      for (size_t n = 0; n < len && first + n < frames; ++n) {
        double x = double(n) / len, t = double(n) / out->rate;
        double f = f0 * (1 + dir * x) * (1 + 0.03 * g_sine(28 * t));
        phase += f / out->rate;
        double env = std::min(1.0, x * 25) * std::pow(1 - x, 1.6);
        double v = (g_sine(phase) + 0.35 * g_sine(2 * phase) + 0.12 * g_sine(3 * phase)) * env;
        for (int c = 0; c < out->channels; ++c) AddSample(out, first + n, c, v);
      }
    }
    Normalise(out, 0.6);
  } else if (kind == "scratch") {
    // Claw scrapes: short bursts of rough, band-limited noise.
    int count = std::max(1, static_cast<int>(r.Num("count", 3)));
    double gap = dur / count;
    for (int k = 0; k < count; ++k) {
      size_t first = static_cast<size_t>(k * gap * out->rate), len = static_cast<size_t>(gap * 0.7 * out->rate);
      double lp = 0, slow = 0;
      for (size_t n = 0; n < len && first + n < frames; ++n) {
        double x = double(n) / len;
        double noise = rng.Range(-1, 1) * (0.6 + 0.4 * g_sine(freq * double(n) / out->rate * 0.05));
        // The fast filter removes the top and the slow one follows the lows; their difference is
        // the band between. Both restart from zero at every scrape.
        lp += (noise - lp) * 0.35;
        slow += (lp - slow) * 0.02;  // less rumble: a band of the noise
        double env = std::sin(M_PI * x) * (0.7 + 0.3 * rng.Range(0, 1));
        for (int c = 0; c < out->channels; ++c) AddSample(out, first + n, c, (lp - slow) * env);
      }
    }
    Normalise(out, 0.55);
  } else if (kind == "music") {
    RenderMusic(r, out, rng);
  } else {
    *error = r.Where() + ": unknown sound kind '" + kind + "'";
    return false;
  }
  // RenderMusic has already applied its own, longer fades.
  if (kind != "music") FadeEnds(out, 0.001, 0.02);
  return true;
}

std::vector<uint8_t> EncodeWav(const PcmSound& s) {
  std::vector<uint8_t> out;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  };
  uint32_t dataSize = static_cast<uint32_t>(s.samples.size() * 2);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  // Counts all bytes after this field: the 36 left of the header plus the data. One second of mono
  // at 22050 Hz gives 44100 + 36 = 44136.
  u32(36 + dataSize);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  u32(16);
  u16(1);  // PCM
  u16(static_cast<uint16_t>(s.channels));
  u32(static_cast<uint32_t>(s.rate));
  u32(static_cast<uint32_t>(s.rate * s.channels * 2));
  u16(static_cast<uint16_t>(s.channels * 2));
  u16(16);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  u32(dataSize);
  for (float v : s.samples) {
    // Without the clamp a sample beyond full scale would wrap to the opposite sign in the 16-bit
    // cast.
    long q = std::lround(std::clamp(v, -1.f, 1.f) * 32767.0);
    u16(static_cast<uint16_t>(static_cast<int16_t>(q)));
  }
  return out;
}

// Feeds libvorbis up to 1024 frames at a time and appends finished Ogg pages to out, which is not
// cleared first. The library states build on one another, so they are set up from info to block
// and cleared in reverse.
bool EncodeOgg(const PcmSound& s, double quality, std::vector<uint8_t>* out, std::string* error) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, s.channels, s.rate, static_cast<float>(quality)) != 0) {
    vorbis_info_clear(&vi);
    *error = "the Vorbis encoder refuses these settings";
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 0x4E52454E);  // a fixed serial keeps the bytes the same on every run
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  // A Vorbis stream must open with these three packets in this order; the flush below ends their
  // page, so that audio starts on a fresh one.
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  ogg_page og;
  auto writePage = [&]() {
    out->insert(out->end(), og.header, og.header + og.header_len);
    out->insert(out->end(), og.body, og.body + og.body_len);
  };
  while (ogg_stream_flush(&os, &og)) writePage();
  size_t frames = s.samples.size() / static_cast<size_t>(s.channels);
  size_t pos = 0;
  bool eos = false;
  while (!eos) {
    size_t chunk = std::min<size_t>(1024, frames - pos);
    // Once the samples run out, writing 0 tells the encoder that the input has ended. It then
    // marks the last packet, whose page sets eos and ends the loop; without this call the loop
    // would not finish.
    if (chunk == 0) {
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(chunk));
      for (size_t i = 0; i < chunk; ++i)
        for (int c = 0; c < s.channels; ++c) buf[c][i] = s.samples[(pos + i) * s.channels + c];
      vorbis_analysis_wrote(&vd, static_cast<int>(chunk));
      pos += chunk;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (!eos && ogg_stream_pageout(&os, &og)) {
          writePage();
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
  }
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return true;
}

bool MakeSounds(const std::vector<RecipeLine>& recipes, const std::string& outRoot,
                std::vector<std::string>* written, std::string* error) {
  for (const RecipeLine& r : recipes) {
    // The list may hold only sound lines; another verb is an error, not skipped.
    if (r.verb != "sound" || r.args.empty()) {
      *error = r.Where() + ": expected 'sound <file> ...'";
      return false;
    }
    const std::string& file = r.args[0];
    PcmSound pcm;
    if (!SynthesiseSound(r, &pcm, error)) return false;
    std::vector<uint8_t> bytes;
    // The size check demands a name before the extension, and the comparison is case-sensitive:
    // "a.WAV" is refused.
    bool ogg = file.size() > 4 && file.compare(file.size() - 4, 4, ".ogg") == 0;
    bool wav = file.size() > 4 && file.compare(file.size() - 4, 4, ".wav") == 0;
    if (ogg) {
      if (!EncodeOgg(pcm, r.Num("quality", 0.3), &bytes, error)) return false;
    } else if (wav) {
      bytes = EncodeWav(pcm);
    } else {
      *error = r.Where() + ": a sound file ends in .wav or .ogg";
      return false;
    }
    if (!WriteWholeFile(JoinPath(outRoot, file), bytes)) {
      *error = "cannot write " + file;
      return false;
    }
    written->push_back(file);
  }
  return true;
}

}  // namespace datagen
