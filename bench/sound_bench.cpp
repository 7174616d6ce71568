// Ogg Vorbis decoding, the per-frame cost of music: one stream buffer
// (8,192 values, about 93 ms of 44.1 kHz stereo) and a whole sample.
#include <benchmark/benchmark.h>

#include "engine/sound/ogg_decoder.h"
#include "support/sound_fixtures.h"

namespace {

const std::vector<uint8_t>& Music() {
  static const std::vector<uint8_t> ogg = soundtest::MakeOggSine(2, 44100 * 10, 440.0);
  return ogg;
}

void BM_StreamBufferDecode(benchmark::State& state) {
  vornOggDecoder dec;
  dec.Open(Music().data(), Music().size());
  int16_t values[8192];
  for (auto _ : state) {
    if (dec.Read(values, 8192) < 1) dec.Rewind();
    benchmark::DoNotOptimize(values[0]);
  }
  state.SetItemsProcessed(state.iterations() * 4096);  // stereo frames
}
BENCHMARK(BM_StreamBufferDecode)->Unit(benchmark::kMicrosecond);

void BM_WholeSampleDecode(benchmark::State& state) {
  static const std::vector<uint8_t> effect = soundtest::MakeOggSine(1, 44100, 660.0);
  std::vector<int16_t> values;
  int channels = 0;
  int32_t rate = 0;
  for (auto _ : state) {
    DecodeOggWhole(effect.data(), effect.size(), &values, &channels, &rate);
    benchmark::DoNotOptimize(values.data());
  }
  state.SetItemsProcessed(state.iterations() * 44100);
}
BENCHMARK(BM_WholeSampleDecode)->Unit(benchmark::kMillisecond);

}  // namespace
