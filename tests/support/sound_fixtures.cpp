/*
 * Makes test sounds in memory and runs the sound engine on an OpenAL loopback device, which mixes
 * only when asked. An opener has to be chosen before the engine opens its sound; SoundEngine does
 * this in its constructor and restores the default at the end. The loopback opener leaves its
 * device in g_loopback, from which Render pulls stereo floats for Peak and LastLoudFrame to
 * measure.
 */
#include "support/sound_fixtures.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/vorn_impl.h"
#include "engine/sound/sound_device.h"

namespace soundtest {

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

// Low half first, so 0x11223344 is stored as 44 33 22 11.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

void PutId(std::vector<uint8_t>& out, const char* id) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(id[i]));
}

// Set only when the opener succeeds. While it is null, Render returns silence.
ALCdevice* g_loopback = nullptr;

bool OpenLoopback(vornSoundDevice* out) {
  ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
  if (!device) return false;
  // Stereo floats here must agree with Render, which reserves two floats per frame.
  const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                          ALC_FREQUENCY, kRate, ALC_MONO_SOURCES, 255 * 17 + 63, 0};
  ALCcontext* context = alcCreateContext(device, attrs);
  if (!context || !alcMakeContextCurrent(context)) {
    // The context has to go before the device it was created on.
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return false;
  }
  g_loopback = device;
  out->device = device;
  out->context = context;
  return true;
}

bool OpenNothing(vornSoundDevice*) { return false; }

}  // namespace

std::vector<int16_t> SineValues(int channels, int frames, double hz, int32_t rate) {
  std::vector<int16_t> v;
  v.reserve(static_cast<size_t>(channels) * frames);
  for (int i = 0; i < frames; ++i) {
    // The peak of 16000 is just under half of the 16-bit range. At 441 Hz and a rate of 44100 one
    // wave takes 100 frames, so frame 25 holds 16000.
    const auto s = static_cast<int16_t>(std::lround(16000.0 * std::sin(2.0 * M_PI * hz * i / rate)));
    for (int c = 0; c < channels; ++c) v.push_back(s);
  }
  return v;
}

std::vector<uint8_t> MakeWav(int channels, int bits, int32_t rate, int frames, double hz) {
  const std::vector<int16_t> values = SineValues(channels, frames, hz, rate);
  const uint32_t dataSize = static_cast<uint32_t>(values.size() * (bits / 8));
  std::vector<uint8_t> out;
  PutId(out, "RIFF");
  // The 36 bytes are "WAVE" (4), the format chunk with its header (8 + 16) and the data header
  // (8). 1000 stereo frames of 16 bits make 4000 data bytes and a size of 4036.
  Put32(out, 36 + dataSize);
  PutId(out, "WAVE");
  PutId(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);
  Put16(out, static_cast<uint32_t>(channels));
  Put32(out, static_cast<uint32_t>(rate));
  Put32(out, static_cast<uint32_t>(rate * channels * bits / 8));
  Put16(out, static_cast<uint32_t>(channels * bits / 8));
  Put16(out, static_cast<uint32_t>(bits));
  PutId(out, "data");
  Put32(out, dataSize);
  for (int16_t s : values) {
    if (bits == 8) {
      // 8-bit WAV samples are unsigned around 128: 16000 becomes 62 + 128 = 190.
      out.push_back(static_cast<uint8_t>((s >> 8) + 128));
    } else if (bits == 16) {
      Put16(out, static_cast<uint16_t>(s));
    } else {
      // Wider samples keep the number itself, sign-extended and not scaled up: 16000 in 24 bits is
      // 80 3E 00.
      for (int b = 0; b < bits / 8; ++b) out.push_back(static_cast<uint8_t>(s >> (8 * b)));
    }
  }
  return out;
}

// Takes interleaved samples and returns an empty vector if the encoder refuses the channel count
// or rate.
std::vector<uint8_t> MakeOgg(int channels, int32_t rate, const std::vector<int16_t>& values) {
  std::vector<uint8_t> out;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, rate, 0.4f) != 0) {
    vorbis_info_clear(&vi);
    return out;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 12345);
  ogg_page og;
  ogg_packet op;
  auto emit = [&out](const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  };
  ogg_packet header, headerComment, headerCode;
  // The three header packets are flushed before any audio is added, because Vorbis in Ogg requires
  // audio to start on a fresh page.
  vorbis_analysis_headerout(&vd, &vc, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &headerComment);
  ogg_stream_packetin(&os, &headerCode);
  while (ogg_stream_flush(&os, &og) != 0) emit(og);

  const size_t frames = values.size() / static_cast<size_t>(channels);
  size_t done = 0;
  bool eos = false;
  while (!eos) {
    // 2500 frames go in as 1024, 1024 and 452; the following chunk of 0 tells the encoder that the
    // stream ends.
    const size_t chunk = std::min<size_t>(1024, frames - done);
    if (chunk == 0) {
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(chunk));
      // The encoder wants one array per channel, so the interleaved values are split up and scaled
      // to -1..1.
      for (size_t i = 0; i < chunk; ++i)
        for (int c = 0; c < channels; ++c) buffer[c][i] = values[(done + i) * channels + c] / 32768.0f;
      vorbis_analysis_wrote(&vd, static_cast<int>(chunk));
      done += chunk;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og) != 0) {
          emit(og);
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
    // Once the end has been announced, remaining data is flushed and the loop stops even if no
    // page carried the end mark.
    if (chunk == 0 && !eos) {
      while (ogg_stream_flush(&os, &og) != 0) emit(og);
      eos = true;
    }
  }
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

std::vector<uint8_t> MakeOggSine(int channels, int frames, double hz, int32_t rate) {
  return MakeOgg(channels, rate, SineValues(channels, frames, hz, rate));
}

bool RecordingSystem::Spawn(const std::string& path, const std::vector<std::string>& args) {
  spawned.push_back(path);
  std::fprintf(stderr, "spawn %s with %zu arguments\n", path.c_str(), args.size());
  return true;
}

void UseLoopbackDevice() { vornSetSoundDeviceOpener(&OpenLoopback); }
void UseNoDevice() { vornSetSoundDeviceOpener(&OpenNothing); }
void UseDefaultDevice() { vornSetSoundDeviceOpener(nullptr); }

std::vector<float> Render(int frames) {
  std::vector<float> mix(static_cast<size_t>(frames) * 2);
  if (g_loopback && frames > 0) alcRenderSamplesSOFT(g_loopback, mix.data(), frames);
  return mix;
}

// The platform and the opener must be in place before the engine is acquired and opens its sound.
SoundEngine::SoundEngine() {
  platform.clock.readCostUs = 0;
  platform.clock.Set(1000);
  platform::Install(&platform.services);
  UseLoopbackDevice();
  engine = static_cast<VORN_Impl*>(AcquireEngine(1));
  engine->OpenSound();
}

// Sound is closed before the engine is released, and the platform is removed last so that it is
// still installed during both.
SoundEngine::~SoundEngine() {
  engine->CloseSound();
  engine->Release();
  g_loopback = nullptr;
  UseDefaultDevice();
  platform::Install(nullptr);
}

// The range is in frames, two samples each, and is cut off at the end of the mix. An empty range
// gives 0.
float Peak(const std::vector<float>& mix, size_t from, size_t to) {
  float peak = 0.0f;
  for (size_t i = from * 2; i < to * 2 && i < mix.size(); ++i) peak = std::max(peak, std::fabs(mix[i]));
  return peak;
}

// Returns a length, not an index: if sample 7 is the last loud one, it belongs to frame 3 and the
// result is 4. Zero means nothing reached the threshold.
size_t LastLoudFrame(const std::vector<float>& mix, float threshold) {
  for (size_t i = mix.size(); i > 0; --i) {
    if (std::fabs(mix[i - 1]) >= threshold) return (i - 1) / 2 + 1;
  }
  return 0;
}

}  // namespace soundtest
