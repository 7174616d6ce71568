/*
 * Drives the engine's sound calls over real OpenAL sources and checks the two places a stream can
 * live: the table reached by handles, and the one-shot channels that empty themselves. Time passes
 * only when a test moves it: Render mixes audio, the platform clock is advanced by hand, and
 * UpdateSound lets the engine act on both. Streams that need real audio are built from a generated
 * Ogg and put straight into a slot, while missing files serve where only handles or gains matter.
 */
#include <gtest/gtest.h>

#include <AL/al.h>

#include "engine/core/vorn_impl.h"
#include "engine/sound/vorn_sample.h"
#include "engine/sound/vorn_stream.h"
#include "support/sound_fixtures.h"

using namespace soundtest;

namespace {

// Gives each test its own engine and clock. The Ogg data is generated on the first NewStream call
// and reused by later ones in the same test.
class ChannelTest : public testing::Test {
 protected:
  // A playable stream put straight into the engine's tables, which own it.
  vornStream* NewStream() {
    if (ogg.empty()) ogg = MakeOggSine(1, 8192 * 4);
    return new vornStream(&engine.platform.clock, ogg.data(), ogg.size());
  }

  SoundEngine engine;
  std::vector<uint8_t> ogg;
};

}  // namespace

// A missing file still takes a handle, so the table can be filled without any audio. 0 means no
// slot was free. A freed handle is given out again, as 12 is here while all the others are taken.
TEST_F(ChannelTest, StreamHandlesRunFromOneToThirtyOne) {
  for (int h = 1; h <= 31; ++h) ASSERT_EQ(engine->LoadStream("missing.ogg"), h);
  EXPECT_EQ(engine->LoadStream("missing.ogg"), 0);
  engine->FreeStream(12);
  EXPECT_EQ(engine->LoadStream("missing.ogg"), 12);
  engine->FreeAllStreams();
  EXPECT_EQ(engine->LoadStream("missing.ogg"), 1);
}

TEST_F(ChannelTest, BadAndFreeStreamHandlesAreIgnored) {
  const int freed = engine->LoadStream("a.ogg");
  engine->FreeStream(freed);
  // These are the failure value, a negative number, the first number past the table, one far
  // beyond it, and a valid number whose slot is empty.
  for (int h : {0, -1, 32, 5000, freed}) {
    SCOPED_TRACE(h);
    engine->PlayStream(h, true, 6.0f);
    engine->StopStream(h, 6.0f);
    engine->PauseStream(h);
    engine->SetStreamVolume(h, 0.2f);
    engine->FreeStream(h);
    EXPECT_FALSE(engine->IsStreamPaused(h));
    EXPECT_FALSE(engine->IsStreamPlaying(h));
    EXPECT_FALSE(engine->IsStreamFading(h));
    EXPECT_EQ(engine->GetStreamVolume(h), 0.0f);
  }
}

TEST_F(ChannelTest, StreamGainIsMasterTimesOwnAndOneShotsKeepTheirs) {
  engine->SetStreamMasterVolume(0.7f);
  const int h = engine->LoadStream("missing.ogg");  // silent, but it has a source
  const ALuint src = engine->StreamAt(h)->Source();
  EXPECT_FLOAT_EQ(engine->GetStreamVolume(h), 1.0f);
  EXPECT_FLOAT_EQ(SourceGain(src), 0.7f);
  engine->SetStreamVolume(h, 0.5f);
  // The source gets 0.7 * 0.5 = 0.35, while GetStreamVolume reports only the stream's own part.
  EXPECT_FLOAT_EQ(SourceGain(src), 0.35f);
  engine->SetStreamMasterVolume(0.0f);
  EXPECT_FLOAT_EQ(SourceGain(src), 0.0f);
  EXPECT_FLOAT_EQ(engine->GetStreamVolume(h), 0.5f);
  engine->SetStreamMasterVolume(1.0f);
  // The stream's own 0.5 survived a master volume of 0, because the gain is worked out again from
  // both parts and not scaled from its last value.
  EXPECT_FLOAT_EQ(SourceGain(src), 0.5f);
  EXPECT_FLOAT_EQ(engine->GetStreamMasterVolume(), 1.0f);

  engine->SetStreamMasterVolume(0.7f);
  // Fills channel 0 so that the one-shot below has to take channel 1.
  engine->Sound().PutOneShot(0, NewStream());
  engine->PlayStreamOnce("effect.ogg", 0.5f);  // the next free channel
  ASSERT_NE(engine->Sound().OneShotAt(1), nullptr);
  // The master is 0.7 at this point, yet the gain is 0.5 and not 0.35: the master plays no part in
  // a one-shot's gain, either at the start or when it changes later.
  EXPECT_FLOAT_EQ(SourceGain(engine->Sound().OneShotAt(1)->Source()), 0.5f);
  engine->SetStreamMasterVolume(0.2f);
  EXPECT_FLOAT_EQ(SourceGain(engine->Sound().OneShotAt(1)->Source()), 0.5f);
  // Its file is missing: it never plays and goes with the next update.
  engine->UpdateSound(0.016f);
  EXPECT_EQ(engine->Sound().OneShotAt(1), nullptr);
}

TEST_F(ChannelTest, OneShotChannelsEmptyWhenTheirSoundEndsAndDropWhenFull) {
  for (int c = 0; c < vornSound::kOneShotSlots; ++c) {
    vornStream* channel = NewStream();
    channel->Play(false, 0.0f);
    ASSERT_TRUE(engine->Sound().PutOneShot(c, channel));
  }
  engine->PlayStreamOnce("effect.ogg", 1.0f);  // a 33rd: no channel, not heard
  for (int c = 0; c < vornSound::kOneShotSlots; ++c) ASSERT_NE(engine->Sound().OneShotAt(c), nullptr) << c;
  // With no fade the stream stops at once, but its channel is emptied only by the next
  // UpdateSound.
  engine->Sound().OneShotAt(7)->Stop(0.0f);
  engine->UpdateSound(0.016f);
  EXPECT_EQ(engine->Sound().OneShotAt(7), nullptr);
  EXPECT_NE(engine->Sound().OneShotAt(8), nullptr);
  // The rest play to their end and are emptied then.
  for (int pass = 0; pass < 200; ++pass) {
    Render(700);
    engine.platform.clock.Advance(16);
    engine->UpdateSound(0.016f);
  }
  for (int c = 0; c < vornSound::kOneShotSlots; ++c) EXPECT_EQ(engine->Sound().OneShotAt(c), nullptr) << c;
}

TEST_F(ChannelTest, PauseAllAudioHoldsStreamsAndChannels) {
  vornStream* music = NewStream();
  engine->Sound().PutStream(3, music);
  engine->PlayStream(3, true, 0.0f);
  vornStream* idle = NewStream();
  engine->Sound().PutStream(4, idle);
  engine->Sound().PutOneShot(0, NewStream());
  engine->Sound().OneShotAt(0)->Play(false, 0.0f);
  engine->PauseAllAudio(true);
  EXPECT_TRUE(engine->IsStreamPaused(3));
  EXPECT_TRUE(engine->IsStreamPlaying(3));  // paused keeps the playing flag
  // Stream 4 was never started, so pausing everything does not mark it as paused.
  EXPECT_FALSE(engine->IsStreamPaused(4));
  EXPECT_TRUE(engine->Sound().OneShotAt(0)->IsPaused());
  // A paused channel is not emptied.
  for (int i = 0; i < 10; ++i) {
    Render(2000);
    engine->UpdateSound(0.05f);
  }
  ASSERT_NE(engine->Sound().OneShotAt(0), nullptr);
  engine->PauseAllAudio(false);
  EXPECT_FALSE(engine->IsStreamPaused(3));
  EXPECT_TRUE(engine->IsStreamPlaying(3));
  EXPECT_FALSE(engine->Sound().OneShotAt(0)->IsPaused());
}

// No audio is rendered in this test, so the fade is what ends the stream, not the end of its
// sound. The 120 steps of 7 ms make 0.84 seconds, enough for a fade of 6.0, which is therefore not
// a length in seconds.
TEST_F(ChannelTest, UpdateSoundServesStreamsInTheTable) {
  engine->Sound().PutStream(1, NewStream());
  engine->PlayStream(1, false, 0.0f);
  engine->StopStream(1, 6.0f);
  EXPECT_TRUE(engine->IsStreamFading(1));
  for (int i = 0; i < 120; ++i) {
    engine.platform.clock.Advance(7);
    engine->UpdateSound(0.007f);
  }
  EXPECT_FALSE(engine->IsStreamFading(1));
  EXPECT_FALSE(engine->IsStreamPlaying(1));
  EXPECT_NE(engine->StreamAt(1), nullptr);  // table streams stay until freed
}
