/*
 * Tests the streaming player, which decodes Ogg data into a pair of OpenAL buffers and refills
 * them as they are used up. Each test makes a stream on the engine's manual clock, then alternates
 * rendering, clock steps and Update, because refills, fades and the end of playing all depend on
 * Update. Fades are checked by their level, which moves in steps of 0.01, and by the source gain,
 * which is level times volume. Sound output is checked against the decoded data or for gaps.
 */
#include <gtest/gtest.h>

#include <AL/al.h>

#include <cmath>

#include "engine/core/vorn_impl.h"
#include "engine/sound/ogg_decoder.h"
#include "engine/sound/vorn_stream.h"
#include "support/sound_fixtures.h"

using namespace soundtest;

namespace {

class StreamTest : public testing::Test {
 protected:
  std::unique_ptr<vornStream> Make(const std::vector<uint8_t>& bytes) {
    // The stream uses the fixture's clock by pointer, so it must not outlive the fixture.
    return std::make_unique<vornStream>(&engine.platform.clock, bytes.data(), bytes.size());
  }

  // Renders in steps of about a frame (not a divisor of a buffer), updating
  // the stream after each and moving the clock on by the time rendered.
  std::vector<float> PlayFor(vornStream& s, int frames, int step = 700) {
    std::vector<float> mix;
    double ms = 0.0;
    for (int done = 0; done < frames; done += step) {
      const std::vector<float> part = Render(step);
      mix.insert(mix.end(), part.begin(), part.end());
      ms += step * 1000.0 / kRate;
      engine.platform.clock.Advance(static_cast<uint32_t>(ms));
      // The fraction is carried over so the clock does not drift: 700 frames are 15.87 ms, so the
      // first step advances 15 and the second 16.
      ms -= std::floor(ms);
      s.Update(step / static_cast<float>(kRate));
    }
    return mix;
  }

  // Takes fade steps: each Update comes just after the interval has passed.
  void FadeSteps(vornStream& s, int steps) {
    for (int i = 0; i < steps; ++i) {
      // One more than the interval, because a step needs strictly more time than that; with an
      // interval of 6 the clock moves 7.
      engine.platform.clock.Advance(static_cast<uint32_t>(s.FadeInterval()) + 1);
      s.Update(0.016f);
    }
  }

  SoundEngine engine;
};

std::vector<int16_t> Decode(const std::vector<uint8_t>& ogg) {
  std::vector<int16_t> values;
  int channels = 0;
  int32_t rate = 0;
  // EXPECT and not ASSERT, as the fatal form can only be used in functions that return void.
  EXPECT_TRUE(DecodeOggWhole(ogg.data(), ogg.size(), &values, &channels, &rate));
  return values;
}

}  // namespace

TEST_F(StreamTest, OpensOggAndStaysSilentOnAnythingElse) {
  const std::vector<uint8_t> mono = MakeOggSine(1, 20000);
  const std::vector<uint8_t> stereo = MakeOggSine(2, 20000, 440.0, 22050);
  auto a = Make(mono);
  auto b = Make(stereo);
  EXPECT_FALSE(a->IsSilent());
  EXPECT_EQ(a->Format(), 0x1101);
  EXPECT_EQ(a->Rate(), 44100);
  EXPECT_EQ(b->Format(), 0x1103);
  EXPECT_EQ(b->Rate(), 22050);
  const std::vector<uint8_t> wav = MakeWav(1, 16, kRate, 20000);
  // A valid file of another type, an empty one, and Ogg with more channels than a stream takes.
  for (const std::vector<uint8_t>& bytes : {wav, std::vector<uint8_t>{}, MakeOggSine(3, 20000)}) {
    auto s = Make(bytes);
    EXPECT_TRUE(s->IsSilent());
    s->Play(true, 0.0f);
    s->Update(0.016f);
    EXPECT_FALSE(s->IsPlaying());
    s->Stop(0.0f);
  }
}

TEST_F(StreamTest, NonLoopingStreamIsHeardOnceToItsLastSample) {
  // Three and a half buffers of mono data: the tail is a partial buffer.
  const int frames = 8192 * 3 + 4000;
  const std::vector<uint8_t> ogg = MakeOggSine(1, frames);
  const std::vector<int16_t> decoded = Decode(ogg);
  auto s = Make(ogg);
  s->Play(false, 0.0f);
  ASSERT_TRUE(s->IsPlaying());
  // The extra 20000 frames leave time for the end to be noticed and would let a repeated buffer be
  // heard.
  const std::vector<float> mix = PlayFor(*s, frames + 20000);
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(SourceInt(s->Source(), AL_SOURCE_STATE), AL_STOPPED);
  // Every sample came out once, in order: the mix is the decoded data times
  // the mono-to-stereo pan gain, and nothing is repeated after its end.
  ASSERT_GE(mix.size(), decoded.size() * 2);
  double num = 0, den = 0;
  for (size_t i = 0; i < decoded.size(); ++i) {
    // This finds the factor k that best maps decoded values onto the mix. The mix is interleaved
    // stereo, so 2 * i is the left value of frame i. With values 100 and -200 mixed as 0.1 and
    // -0.2, k is 50 / 50000 = 0.001.
    num += mix[2 * i] * decoded[i];
    den += static_cast<double>(decoded[i]) * decoded[i];
  }
  const double k = num / den;
  // A silent mix would give k = 0 and then match perfectly, so the factor has to be positive for
  // the comparison to mean anything.
  EXPECT_GT(k, 0.0);
  double worst = 0;
  // A lost, repeated or swapped buffer shifts the sine against its data and shows here as a large
  // difference.
  for (size_t i = 0; i < decoded.size(); ++i) worst = std::max(worst, std::fabs(mix[2 * i] - k * decoded[i]));
  EXPECT_LT(worst, 1e-3);
  EXPECT_LE(LastLoudFrame(mix), decoded.size());
  // Losing the partial last buffer would end the sound 4000 frames early, far outside this margin.
  EXPECT_GT(LastLoudFrame(mix), decoded.size() - 200);
}

TEST_F(StreamTest, SoundShorterThanTwoBuffersStillPlays) {
  // The first length does not fill one buffer, the second fills one and part of the next.
  for (int frames : {3000, 8192 + 1000}) {
    SCOPED_TRACE(frames);
    auto s = Make(MakeOggSine(1, frames));
    s->Play(false, 0.0f);
    ASSERT_TRUE(s->IsPlaying());
    const std::vector<float> mix = PlayFor(*s, frames + 8192);
    EXPECT_NEAR(static_cast<double>(LastLoudFrame(mix)), frames, 200.0);
    EXPECT_FALSE(s->IsPlaying());
  }
}

TEST_F(StreamTest, LoopPlaysOnWithoutGaps) {
  // With 3000 frames the loop point falls inside the very first buffer; with 16884 it falls in the
  // third, during a refill.
  for (int frames : {3000, 8192 * 2 + 500}) {
    SCOPED_TRACE(frames);
    auto s = Make(MakeOggSine(1, frames, 441.0));
    s->Play(true, 0.0f);
    // Long enough to cross the loop point three times.
    const std::vector<float> mix = PlayFor(*s, frames * 3 + 4096);
    EXPECT_TRUE(s->IsPlaying());
    // A 441 Hz sine peaks every 100 frames; no window of 200 may be quiet.
    for (size_t f = 0; f + 200 <= mix.size() / 2; f += 200) ASSERT_GT(Peak(mix, f, f + 200), 0.1f) << "gap at " << f;
  }
}

TEST_F(StreamTest, UnderrunRestartsTheSource) {
  // Six buffers of data, so that much is left after the two that run dry and the stop cannot be
  // taken for the end.
  auto s = Make(MakeOggSine(1, 8192 * 6));
  s->Play(false, 0.0f);
  Render(8192 * 2 + 1000);  // a pass slower than both buffers
  ASSERT_EQ(SourceInt(s->Source(), AL_SOURCE_STATE), AL_STOPPED);
  // OpenAL stops a source that has used up its queue and does not start it again when buffers are
  // added, so Update has to restart it.
  s->Update(0.2f);
  EXPECT_EQ(SourceInt(s->Source(), AL_SOURCE_STATE), AL_PLAYING);
  EXPECT_TRUE(s->IsPlaying());
  const std::vector<float> mix = Render(4096);
  EXPECT_GT(Peak(mix, 0, 4096), 0.1f);
}

TEST_F(StreamTest, FadeInStepsOnlyAfterTheIntervalAndOncePerUpdate) {
  auto s = Make(MakeOggSine(1, 8192 * 4));
  s->SetVolume(0.5f);
  s->Play(true, 6.9f);
  EXPECT_EQ(s->FadeModeValue(), vornStream::kFadingIn);
  // The fade time is cut to whole milliseconds, not rounded: 6.9 becomes 6.
  EXPECT_EQ(s->FadeInterval(), 6);
  EXPECT_FLOAT_EQ(SourceGain(s->Source()), 0.0f);
  engine.platform.clock.Advance(6);
  s->Update(0.016f);
  EXPECT_FLOAT_EQ(s->FadeLevel(), 0.0f);  // not more than the interval yet
  engine.platform.clock.Advance(1);
  s->Update(0.016f);
  EXPECT_FLOAT_EQ(s->FadeLevel(), 0.01f);
  // Level times volume: 0.01 * 0.5.
  EXPECT_FLOAT_EQ(SourceGain(s->Source()), 0.005f);
  engine.platform.clock.Advance(100);
  s->Update(0.016f);
  // The first of these two updates took the step and restarted the interval, so no time has passed
  // for the second.
  s->Update(0.016f);
  EXPECT_FLOAT_EQ(s->FadeLevel(), 0.02f);  // a long wait is still one step
  int steps = 2;
  // The limit keeps a fade that never ends from hanging the test; the two steps above are already
  // counted.
  while (s->IsFading() && steps < 200) {
    FadeSteps(*s, 1);
    ++steps;
  }
  EXPECT_GE(steps, 100);
  // A hundred additions of 0.01 in floating point may fall just short of 1, which costs one more
  // step.
  EXPECT_LE(steps, 101);
  EXPECT_FLOAT_EQ(SourceGain(s->Source()), 0.5f);
  EXPECT_TRUE(s->IsPlaying());
}

TEST_F(StreamTest, FadeOutEndsStopped) {
  auto s = Make(MakeOggSine(1, 8192 * 4));
  s->Play(true, 0.0f);
  s->Stop(6.0f);
  EXPECT_EQ(s->FadeModeValue(), vornStream::kFadingOut);
  EXPECT_FLOAT_EQ(s->FadeLevel(), 1.0f);
  FadeSteps(*s, 50);
  EXPECT_NEAR(SourceGain(s->Source()), 0.5f, 1e-4);
  EXPECT_TRUE(s->IsPlaying());
  // Together with the 50 before, 101 steps, one spare for the same rounding.
  FadeSteps(*s, 51);
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_FALSE(s->IsFading());
  EXPECT_EQ(SourceInt(s->Source(), AL_SOURCE_STATE), AL_STOPPED);
}

TEST_F(StreamTest, PlayAndStopFromEachState) {
  // Only the starting states of the table. The mode column holds the stream's own values: 0 for no
  // fade, 1 for fading in, 2 for fading out.
  enum Start { kIdle, kSteady, kFadingIn, kFadingOut };
  struct Case {
    const char* what;
    Start start;
    bool play;  // else Stop
    float arg;
    bool playing;
    int mode;
    float level;  // -1: not checked
    float gain;   // -1: not checked
  };
  // Fades that are under way have taken 30 steps.
  const Case cases[] = {
      {"idle, play", kIdle, true, 0.0f, true, 0, -1, 0.8f},
      {"idle, play with fade", kIdle, true, 10.0f, true, 1, 0.0f, 0.0f},
      {"idle, stop with fade", kIdle, false, 6.0f, false, 0, -1, -1},
      {"steady, play", kSteady, true, 0.0f, true, 0, -1, 0.8f},
      {"steady, play with fade", kSteady, true, 10.0f, true, 1, 0.0f, 0.0f},
      {"steady, stop", kSteady, false, 0.0f, false, 0, -1, -1},
      {"steady, stop with fade", kSteady, false, 6.0f, true, 2, 1.0f, 0.8f},
      {"fading in, play with fade", kFadingIn, true, 10.0f, true, 1, 0.3f, 0.24f},
      {"fading in, play", kFadingIn, true, 0.0f, true, 0, -1, 0.8f},
      {"fading in, stop with fade", kFadingIn, false, 6.0f, true, 2, 0.3f, 0.24f},
      {"fading out, play with fade", kFadingOut, true, 10.0f, true, 1, 0.7f, 0.56f},
      {"fading out, stop", kFadingOut, false, 0.0f, false, 0, -1, -1},
  };
  const std::vector<uint8_t> ogg = MakeOggSine(1, 8192 * 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = Make(ogg);
    // With a volume of 0.8 the gain differs from the level, so mixing them up shows: a level of
    // 0.3 must give 0.24 and 0.7 must give 0.56.
    s->SetVolume(0.8f);
    if (c.start == kSteady) s->Play(true, 0.0f);
    if (c.start == kFadingIn) s->Play(true, 10.0f);
    if (c.start == kFadingOut) {
      s->Play(true, 0.0f);
      s->Stop(6.0f);
    }
    // Thirty steps of 0.01 bring a fade in to 0.3 and a fade out to 0.7.
    if (c.start == kFadingIn || c.start == kFadingOut) FadeSteps(*s, 30);
    const ALint offsetBefore = SourceInt(s->Source(), AL_SAMPLE_OFFSET);
    if (c.play) {
      s->Play(true, c.arg);
    } else {
      s->Stop(c.arg);
    }
    EXPECT_EQ(s->IsPlaying(), c.playing);
    EXPECT_EQ(s->FadeModeValue(), c.mode);
    if (c.level >= 0) {
      EXPECT_NEAR(s->FadeLevel(), c.level, 1e-4);
    }
    if (c.gain >= 0) {
      EXPECT_NEAR(SourceGain(s->Source()), c.gain, 1e-4);
    }
    // A stream that was playing goes on where it was.
    if (c.start != kIdle && c.playing) {
      EXPECT_EQ(SourceInt(s->Source(), AL_SAMPLE_OFFSET), offsetBefore);
    }
  }
}

TEST_F(StreamTest, PlayOnAPausedStreamResumesWhereItWas) {
  auto s = Make(MakeOggSine(1, 8192 * 4));
  s->Play(true, 10.0f);
  FadeSteps(*s, 20);
  // Moves the offset away from 0, so that a resume can be told from a restart.
  Render(3000);
  s->Pause();
  EXPECT_TRUE(s->IsPaused());
  const ALint offset = SourceInt(s->Source(), AL_SAMPLE_OFFSET);
  const float level = s->FadeLevel();
  FadeSteps(*s, 5);  // a paused stream is not updated
  EXPECT_FLOAT_EQ(s->FadeLevel(), level);
  // On a paused stream Play only resumes: its fade time of 0 does not cut the fade short, and the
  // level stays at 0.2.
  s->Play(false, 0.0f);
  EXPECT_FALSE(s->IsPaused());
  EXPECT_EQ(SourceInt(s->Source(), AL_SAMPLE_OFFSET), offset);
  EXPECT_EQ(s->FadeModeValue(), vornStream::kFadingIn);
  EXPECT_FLOAT_EQ(s->FadeLevel(), level);
}

TEST_F(StreamTest, VolumeDuringAFadeMovesOnlyItsTarget) {
  auto s = Make(MakeOggSine(1, 8192 * 4));
  s->SetVolume(1.0f);
  s->Play(true, 5.0f);
  FadeSteps(*s, 50);
  const float gain = SourceGain(s->Source());
  s->SetVolume(0.4f);
  // The new volume waits for the next step, which sets the gain to 0.51 * 0.4 = 0.204.
  EXPECT_FLOAT_EQ(SourceGain(s->Source()), gain);
  FadeSteps(*s, 1);
  EXPECT_NEAR(SourceGain(s->Source()), 0.51f * 0.4f, 1e-4);
  FadeSteps(*s, 60);
  EXPECT_FLOAT_EQ(SourceGain(s->Source()), 0.4f);
}
