/*
 * Tests samples on their own and through the engine's handle table, then the opening and closing
 * of the sound layer itself. Loading fills an OpenAL buffer attached to the sample's source;
 * playing uses that source, while overlaps use a ring of extra voices that are collected later.
 * Most tests read the result back from OpenAL or from rendered output. The last ones run in child
 * processes, because a missing device ends the program.
 */
#include <gtest/gtest.h>

#include <AL/al.h>

#include <cmath>
#include <cstdlib>

#include "engine/core/vorn_impl.h"
#include "engine/sound/vorn_sample.h"
#include "engine/sound/vorn_sound2.h"
#include "support/sound_fixtures.h"

using namespace soundtest;

namespace {

class SampleTest : public testing::Test {
 protected:
  // Opened before each test body and closed after it, so samples local to a test are destroyed
  // while OpenAL is still up.
  SoundEngine engine;
};

}  // namespace

TEST_F(SampleTest, LoadersFillTheBufferWithTheFileFormat) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int format, bits, channels, rate, size;
  };
  // These are interleaved values, 3000 for each of two channels, which makes 3000 * 2 * 2 = 12000
  // bytes of 16-bit data in the last case.
  const std::vector<int16_t> oggValues = SineValues(2, 3000);
  const Case cases[] = {
      {"mono 8-bit WAV", MakeWav(1, 8, 11025, 300), 0x1100, 8, 1, 11025, 300},
      {"mono 16-bit WAV", MakeWav(1, 16, 22050, 300), 0x1101, 16, 1, 22050, 600},
      {"stereo 8-bit WAV", MakeWav(2, 8, 44100, 300), 0x1102, 8, 2, 44100, 600},
      {"stereo 16-bit WAV", MakeWav(2, 16, 48000, 300), 0x1103, 16, 2, 48000, 1200},
      {"mono Ogg", MakeOggSine(1, 5000), 0x1101, 16, 1, 44100, 5000 * 2},
      {"stereo Ogg", MakeOgg(2, 44100, oggValues), 0x1103, 16, 2, 44100, 3000 * 2 * 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vornSample s;
    ASSERT_TRUE(s.LoadFromMemory(c.bytes.data(), c.bytes.size()));
    EXPECT_TRUE(s.IsLoaded());
    EXPECT_EQ(s.Format(), c.format);
    EXPECT_EQ(s.Rate(), c.rate);
    EXPECT_EQ(BufferInt(s.Buffer(), AL_BITS), c.bits);
    EXPECT_EQ(BufferInt(s.Buffer(), AL_CHANNELS), c.channels);
    EXPECT_EQ(BufferInt(s.Buffer(), AL_FREQUENCY), c.rate);
    EXPECT_EQ(BufferInt(s.Buffer(), AL_SIZE), c.size);
    // The source has to be tied to the new buffer, or Play would start a source with nothing to
    // say.
    EXPECT_EQ(SourceInt(s.Source(), AL_BUFFER), static_cast<ALint>(s.Buffer()));
  }
}

TEST_F(SampleTest, FilesThatAreNotCanonicalStaySilent) {
  std::vector<uint8_t> garbageOgg = {'O', 'g', 'g', 'S'};
  // The file opens with the right Ogg mark, so it passes a check of the first bytes and has to be
  // refused by the decoder.
  for (int i = 0; i < 200; ++i) garbageOgg.push_back(static_cast<uint8_t>(i * 37));
  std::vector<uint8_t> longData = MakeWav(1, 16, 44100, 100);
  // Bytes 40 to 43 hold the data size, lowest byte first. Setting the lower two claims 65535 bytes
  // where only 200 follow.
  longData[40] = 0xFF, longData[41] = 0xFF;  // data size far past the end
  std::vector<uint8_t> shortRiff = MakeWav(1, 16, 44100, 10);
  // Thirty bytes end inside the 44-byte header.
  shortRiff.resize(30);
  const std::vector<uint8_t> cases[] = {MakeWav(1, 24, 44100, 100), MakeWav(3, 16, 44100, 100), garbageOgg,
                                        longData, shortRiff, {'R', 'I'}, {}, MakeOggSine(1, 100, 440.0, 8000)};
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    std::vector<uint8_t> bytes = cases[i];
    // Only the copy is cut, as the table is const; the cut case has to stay last for this index
    // test to find it.
    if (i == std::size(cases) - 1) bytes.resize(bytes.size() / 2);  // a cut Ogg file
    vornSample s;
    const bool loaded = s.LoadFromMemory(bytes.data(), bytes.size());
    if (i == std::size(cases) - 1 && loaded) continue;  // a cut file may still hold whole pages
    EXPECT_FALSE(loaded);
    // A refused file leaves the source without a buffer, so a later Play has no sound to start.
    EXPECT_EQ(SourceInt(s.Source(), AL_BUFFER), 0);
  }
}

TEST_F(SampleTest, OggWithMoreThanTwoChannelsIsRefused) {
  const std::vector<uint8_t> ogg = MakeOgg(3, 44100, SineValues(3, 4000));
  // Without this check a failed encoding would give an empty file, which is refused for another
  // reason and would hide a fault in the channel check.
  ASSERT_FALSE(ogg.empty());
  vornSample s;
  EXPECT_FALSE(s.LoadFromMemory(ogg.data(), ogg.size()));
}

TEST_F(SampleTest, HandlesRunFromOneAndAFullTableAnswersZero) {
  // No pack holds these names: every sample is silent but takes a handle.
  for (int h = 1; h <= 255; ++h) ASSERT_EQ(engine->LoadSample("missing.wav"), h);
  // With 255 handles in use the table is full, and 0 is free to mean failure because handles start
  // at 1.
  EXPECT_EQ(engine->LoadSample("missing.wav"), 0);
  EXPECT_EQ(engine->CreateSoundObject("missing.wav"), nullptr);
  engine->FreeSample(7);
  engine->FreeSample(200);
  // The lowest free handle is given first: 7, then 200.
  EXPECT_EQ(engine->LoadSample("again.wav"), 7);
  EXPECT_EQ(engine->LoadSample("again.wav"), 200);
  engine->FreeAllSamples();
  EXPECT_EQ(engine->LoadSample("again.wav"), 1);
}

TEST_F(SampleTest, BadAndFreeHandlesAreIgnoredBySlots) {
  const int live = engine->LoadSample("a.wav");
  const int freed = engine->LoadSample("b.wav");
  engine->FreeSample(freed);
  engine->SetSampleMasterVolume(0.5f);
  // Handles below the range, just above it, far above it, and one inside it whose slot is empty.
  for (int h : {0, -1, 256, 1000, freed}) {
    SCOPED_TRACE(h);
    engine->PlaySample(h, true);
    engine->PlaySampleOverlap(h);
    engine->StopSample(h);
    engine->PauseSample(h);
    engine->SetSampleVolume(h, 0.3f);
    // For the freed handle this is a second free, which must not disturb the table.
    engine->FreeSample(h);
    EXPECT_FALSE(engine->IsSamplePaused(h));
    EXPECT_FALSE(engine->IsSamplePlaying(h));
    EXPECT_EQ(engine->GetSampleVolume(h), 0.0f);
  }
  EXPECT_EQ(engine->GetSampleVolume(live), 1.0f);
  // The freed slot is still free after all those calls, so the next load gets it.
  EXPECT_EQ(engine->LoadSample("c.wav"), freed);
}

TEST_F(SampleTest, GainIsMasterTimesOwnVolume) {
  engine->SetSampleMasterVolume(0.5f);
  const int h = engine->LoadSample("x.wav");
  const ALuint src = engine->SampleAt(h)->Source();
  // A new sample takes on the master volume already set: 0.5 times its own 1.0. Even a sample
  // without data has a source whose gain can be read.
  EXPECT_FLOAT_EQ(SourceGain(src), 0.5f);
  engine->SetSampleVolume(h, 0.8f);
  EXPECT_FLOAT_EQ(SourceGain(src), 0.4f);
  EXPECT_FLOAT_EQ(engine->GetSampleVolume(h), 0.8f);
  engine->SetSampleMasterVolume(1.0f);
  EXPECT_FLOAT_EQ(SourceGain(src), 0.8f);
  // A master of 0 silences without losing the sample's own volume.
  engine->SetSampleMasterVolume(0.0f);
  EXPECT_FLOAT_EQ(SourceGain(src), 0.0f);
  // The own volume is stored apart from the source's gain. Working it back out of a gain of 0
  // would lose it, and the 0.4 below could not return.
  EXPECT_FLOAT_EQ(engine->GetSampleVolume(h), 0.8f);
  engine->SetSampleMasterVolume(0.5f);
  EXPECT_FLOAT_EQ(SourceGain(src), 0.4f);
  EXPECT_FLOAT_EQ(engine->GetSampleMasterVolume(), 0.5f);
}

TEST_F(SampleTest, TwentyOverlapsKeepTheNewestSixteenVoices) {
  // A full second of sound, so that no voice runs out during the test.
  const std::vector<uint8_t> wav = MakeWav(1, 16, kRate, kRate);
  vornSample s;
  ASSERT_TRUE(s.LoadFromMemory(wav.data(), wav.size()));
  std::vector<ALuint> voices;
  for (int i = 0; i < 20; ++i) {
    s.PlayOverlap();
    // RingPosition is the slot for the next voice, so the newest is one behind it. Adding kVoices
    // - 1 before the remainder avoids a negative index: position 0 gives slot 15.
    voices.push_back(s.Voice((s.RingPosition() + vornSample::kVoices - 1) % vornSample::kVoices));
    // The 17th and later replace the oldest voice: stopped and deleted at once
    // (checked before OpenAL can hand its name out again).
    if (i >= vornSample::kVoices) {
      EXPECT_FALSE(alIsSource(voices[i - vornSample::kVoices])) << i;
    }
  }
  for (int slot = 0; slot < vornSample::kVoices; ++slot) {
    SCOPED_TRACE(slot);
    // Plays 16 to 19 went round into slots 0 to 3, so slot 2 holds play 18 while slot 4 still
    // holds play 4.
    const int newest = slot < 4 ? 16 + slot : slot;
    EXPECT_EQ(s.Voice(slot), voices[newest]);
    EXPECT_EQ(SourceInt(s.Voice(slot), AL_SOURCE_STATE), AL_PLAYING);
  }
  EXPECT_EQ(s.RingPosition(), 4);
}

TEST_F(SampleTest, StoppedVoicesGoAfterHalfASecondOfUpdates) {
  const std::vector<uint8_t> wav = MakeWav(1, 16, kRate, 200);
  vornSample s;
  ASSERT_TRUE(s.LoadFromMemory(wav.data(), wav.size()));
  s.PlayOverlap();
  s.PlayOverlap();
  const ALuint first = s.Voice(0);
  // More than ten times the 200 frames of the sound, so both voices have run out.
  Render(2048);
  ASSERT_EQ(SourceInt(first, AL_SOURCE_STATE), AL_STOPPED);
  // Stopped time adds up over the calls: 0.3 s is under the half second and leaves the voices
  // alone, 0.6 s removes them.
  s.CollectVoices(0.3f);
  EXPECT_NE(s.Voice(0), 0u);
  s.CollectVoices(0.3f);
  EXPECT_EQ(s.Voice(0), 0u);
  EXPECT_EQ(s.Voice(1), 0u);
  EXPECT_FALSE(alIsSource(first));
}

TEST_F(SampleTest, PlayedSampleIsHeardForItsLength) {
  const int frames = 4410;
  const std::vector<uint8_t> wav = MakeWav(1, 16, kRate, frames);
  vornSample s;
  ASSERT_TRUE(s.LoadFromMemory(wav.data(), wav.size()));
  s.Play(false);
  EXPECT_TRUE(s.IsPlaying());
  const std::vector<float> mix = Render(frames * 2);
  EXPECT_GT(Peak(mix, 0, frames), 0.2f);
  EXPECT_NEAR(static_cast<double>(LastLoudFrame(mix)), frames, 64.0);
  EXPECT_FALSE(s.IsPlaying());
}

TEST_F(SampleTest, LoopingSampleKeepsSoundingAndPauses) {
  const std::vector<uint8_t> wav = MakeWav(2, 16, kRate, 1000);
  vornSample s;
  ASSERT_TRUE(s.LoadFromMemory(wav.data(), wav.size()));
  s.Play(true);
  std::vector<float> mix = Render(5000);
  // The sound has only 1000 frames, so anything heard from frame 4000 on comes from looping.
  EXPECT_GT(Peak(mix, 4000, 5000), 0.2f);
  s.Pause();
  EXPECT_TRUE(s.IsPaused());
  mix = Render(1000);
  EXPECT_EQ(Peak(mix, 0, 1000), 0.0f);
  s.Resume();
  EXPECT_TRUE(s.IsPlaying());
  s.Stop();
  EXPECT_FALSE(s.IsPlaying());
}

TEST_F(SampleTest, PauseAllAudioHoldsAndReleasesPlayingSamples) {
  const int a = engine->LoadSample("a.wav");
  const int b = engine->LoadSample("b.wav");
  // Silent samples never play; give one a body by hand.
  const std::vector<uint8_t> wav = MakeWav(1, 16, kRate, kRate);
  ASSERT_TRUE(engine->SampleAt(a)->LoadFromMemory(wav.data(), wav.size()));
  engine->PlaySample(a, true);
  engine->PauseAllAudio(true);
  EXPECT_TRUE(engine->IsSamplePaused(a));
  // Only what was playing is paused; otherwise the release would start samples that had been idle.
  EXPECT_FALSE(engine->IsSamplePaused(b));
  engine->PauseAllAudio(false);
  EXPECT_TRUE(engine->IsSamplePlaying(a));
}

TEST_F(SampleTest, SoundObjectsHoldAHandleAndDoNothing) {
  VORN_SOUND2* obj = engine->CreateSoundObject("x.wav");
  ASSERT_NE(obj, nullptr);
  EXPECT_FALSE(obj->Play(true));
  EXPECT_FALSE(obj->PlayOverlap());
  EXPECT_FALSE(obj->IsPlaying());
  EXPECT_FALSE(obj->SetVolume(0.5f));
  EXPECT_EQ(obj->GetVolume(), 0.0f);
  engine->FreeSoundObject(obj);
  engine->FreeSoundObject(nullptr);
  // The object held handle 1, so getting 1 again shows that freeing it also freed its sample.
  EXPECT_EQ(engine->LoadSample("y.wav"), 1);  // the object's handle was given back
}

// The engine over the headless platform, its sound layer not opened.
class SoundLayer : public testing::Test {
 protected:
  SoundLayer() { platform::Install(&headless.services); }
  // The platform is uninstalled while headless still exists, since members are destroyed after
  // this body has run.
  ~SoundLayer() override { platform::Install(nullptr); }
  platform::headless::HeadlessServices headless;
};

TEST_F(SoundLayer, ClosingTwiceOrBeforeOpeningIsHarmless) {
  c_VORN* e = AcquireEngine(1);
  auto* impl = static_cast<VORN_Impl*>(e);
  // The sound layer has not been opened yet, and the calls that follow must find nothing to work
  // on.
  impl->CloseSound();
  EXPECT_EQ(e->LoadSample("a.wav"), 0);
  EXPECT_EQ(e->LoadStream("a.ogg"), 0);
  e->PlaySample(1, false);
  e->PlayStreamOnce("a.ogg", 1.0f);
  e->PauseAllAudio(true);
  impl->UpdateSound(0.016f);
  // The device has to be chosen before OpenSound, which opens whichever one is set at that time.
  UseLoopbackDevice();
  ASSERT_TRUE(impl->OpenSound());
  EXPECT_EQ(e->LoadSample("a.wav"), 1);
  impl->CloseSound();
  impl->CloseSound();
  EXPECT_EQ(e->LoadSample("a.wav"), 0);
  // Puts the default back for later tests in the same process.
  UseDefaultDevice();
  e->Release();
}

TEST_F(SoundLayer, OpensOnTheNullDevice) {
  // CTest runs every test with ALSOFT_DRIVERS=null.
  c_VORN* e = AcquireEngine(1);
  auto* impl = static_cast<VORN_Impl*>(e);
  ASSERT_TRUE(impl->OpenSound());
  EXPECT_EQ(e->GetSampleMasterVolume(), 1.0f);
  EXPECT_EQ(e->GetStreamMasterVolume(), 1.0f);
  EXPECT_EQ(e->LoadSample("a.wav"), 1);
  impl->CloseSound();
  e->Release();
}

namespace {

// Runs in the child process of a death test and does not return. OpenSound is expected to end the
// process with code 1; if it comes back instead, the exit with 0 below makes the test fail.
void OpenWithoutDevice(bool realLibrary) {
  platform::headless::HeadlessServices headless;
  RecordingSystem system;
  system.folder = "/opt/nereon/bin/";
  // Must be in place before Install and OpenSound, so that the start of the notifier is written
  // out for the test to match.
  headless.services.system = &system;
  platform::Install(&headless.services);
  if (realLibrary) {
    // The last argument overwrites a driver setting inherited from the test run, which would
    // otherwise give a working null device.
    setenv("ALSOFT_DRIVERS", "no-such-backend", 1);
  } else {
    UseNoDevice();
  }
  auto* impl = static_cast<VORN_Impl*>(AcquireEngine(1));
  impl->OpenSound();
  std::fprintf(stderr, "still running\n");
  std::exit(0);
}

}  // namespace

TEST(SoundLayerDeathTest, NoDeviceStartsTheNotifierFromTheProgramFolderAndEnds) {
  // This style runs the test program anew for the child instead of only forking, so threads from
  // earlier tests cannot leave it with locked state.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(OpenWithoutDevice(false), testing::ExitedWithCode(1),
              "spawn /opt/nereon/bin/Meldex.dll with 0 arguments");
}

TEST(SoundLayerDeathTest, UnusableOpenAlBackendTakesTheSamePath) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(OpenWithoutDevice(true), testing::ExitedWithCode(1),
              "spawn /opt/nereon/bin/Meldex.dll with 0 arguments");
}
