// The sound layer reading its files through the engine's packs, and the
// music manager over resource-script MUSIC declarations.
#include <gtest/gtest.h>

#include <AL/al.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/core/vorn_impl.h"
#include "engine/res/res_mgr.h"
#include "engine/sound/vorn_music_mgr.h"
#include "engine/sound/vorn_sample.h"
#include "engine/sound/vorn_stream.h"
#include "support/sound_fixtures.h"

using namespace soundtest;

namespace {

// Gives each test a fresh temporary folder of generated sounds, mounted as a pack, and a running
// sound engine. Tests drive time by hand through Pass and PassFor, so fades and refills happen at
// known moments instead of on a real clock.
class PackSoundTest : public testing::Test {
 protected:
  PackSoundTest() {
    char tmpl[] = "/tmp/nereon-sound-XXXXXX";
    // mkdtemp writes the final name into its argument, so the template has to be a writable array
    // and not a string literal.
    folder = mkdtemp(tmpl);
    Write("pop.wav", MakeWav(1, 16, kRate, 4410));
    Write("fx.ogg", MakeOggSine(1, 6000));
    Write("menu.ogg", MakeOggSine(2, 8192 * 3, 330.0));
    Write("map.ogg", MakeOggSine(1, 8192 * 3, 220.0));
    // The files are all on disk before the folder becomes a pack, so the pack holds them however
    // it gathers its names.
    engine->AddPack(folder.c_str(), false);
  }
  ~PackSoundTest() override {
    // The packs go first, so the engine no longer uses the folder when it is deleted.
    engine->DropAllPacks();
    std::filesystem::remove_all(folder);
  }
  void Write(const char* name, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen((folder + "/" + name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  // One pass of the main loop: a frame's worth of output, then the update.
  std::vector<float> Pass(int frames = 700) {
    // Output is rendered before the update, because the update can only react to buffers that the
    // mixer has already used up.
    std::vector<float> mix = Render(frames);
    // The division drops the fraction: 700 frames at 44100 Hz last 15.87 ms, but the clock moves
    // on by 15.
    engine.platform.clock.Advance(static_cast<uint32_t>(frames * 1000 / kRate));
    engine->UpdateSound(frames / static_cast<float>(kRate));
    return mix;
  }
  // Passes until the clock has moved on by ms (fades step on it).
  void PassFor(int ms) {
    // The last pass may overshoot: 50 ms takes four passes of 15 ms and ends at 60.
    const uint32_t end = engine.platform.clock.Now() + static_cast<uint32_t>(ms);
    while (engine.platform.clock.Now() < end) Pass();
  }

  SoundEngine engine;
  std::string folder;
};

}  // namespace

TEST_F(PackSoundTest, SampleFromAPackIsHeard) {
  const int h = engine->LoadSample("POP.WAV");  // names are matched without case
  ASSERT_NE(h, 0);
  EXPECT_TRUE(engine->SampleAt(h)->IsLoaded());
  EXPECT_EQ(engine->SampleAt(h)->Format(), 0x1101);
  const int missing = engine->LoadSample("nothing.wav");
  // A file that is not found still takes a handle, and playing it is harmless; only IsLoaded tells
  // it apart.
  EXPECT_NE(missing, 0);
  EXPECT_FALSE(engine->SampleAt(missing)->IsLoaded());
  engine->PlaySample(h, false);
  engine->PlaySample(missing, false);
  std::vector<float> mix = Render(8820);
  EXPECT_GT(Peak(mix, 0, 4410), 0.2f);
  EXPECT_NEAR(static_cast<double>(LastLoudFrame(mix)), 4410.0, 64.0);
}

TEST_F(PackSoundTest, OneShotIsHeardOnceAtItsVolumeAndItsChannelEmpties) {
  engine->SetStreamMasterVolume(0.3f);
  engine->PlayStreamOnce("fx.ogg", 0.5f);
  ASSERT_NE(engine->Sound().OneShotAt(0), nullptr);
  // The stream master of 0.3 is not applied to a one-shot: the gain is the 0.5 passed in, not
  // 0.15.
  EXPECT_FLOAT_EQ(SourceGain(engine->Sound().OneShotAt(0)->Source()), 0.5f);
  std::vector<float> mix;
  // Twenty passes render 14000 frames, well beyond the 6000 of the file, so a second playing would
  // show up as a late last loud frame.
  for (int i = 0; i < 20; ++i) {
    const std::vector<float> part = Pass();
    mix.insert(mix.end(), part.begin(), part.end());
  }
  EXPECT_GT(Peak(mix, 0, 6000), 0.1f);
  EXPECT_NEAR(static_cast<double>(LastLoudFrame(mix)), 6000.0, 200.0);
  // The channel is emptied by the updates within Pass once its stream has ended; no call here
  // frees it.
  EXPECT_EQ(engine->Sound().OneShotAt(0), nullptr);
}

TEST_F(PackSoundTest, AThirtyThirdOneShotIsDropped) {
  // None of these streams can end on its own, since nothing is rendered while they are started.
  for (int i = 0; i < 33; ++i) engine->PlayStreamOnce("menu.ogg", 1.0f);
  for (int c = 0; c < vornSound::kOneShotSlots; ++c) {
    const vornStream* channel = engine->Sound().OneShotAt(c);
    ASSERT_NE(channel, nullptr) << c;
    EXPECT_TRUE(channel->IsPlaying());
  }
  // The 33rd took nothing: a channel freed now is found empty, not refilled.
  engine->Sound().OneShotAt(31)->Stop(0.0f);
  // Stop leaves the channel occupied; the update in this pass is what clears it.
  Pass();
  EXPECT_EQ(engine->Sound().OneShotAt(31), nullptr);
}

// Adds a resource manager with five MUSIC declarations and a music manager on top of it. The names
// menu and menu_b share one file, and the last two names are 11 and 12 characters long to sit on
// either side of the longest name an entry takes.
class MusicMgrTest : public PackSoundTest {
 protected:
  MusicMgrTest() {
    const char* script =
        "MUSIC menu { FILENAME = \"menu.ogg\" }\n"
        "MUSIC menu_b { FILENAME = \"menu.ogg\" }\n"
        "MUSIC map { FILENAME = \"map.ogg\" }\n"
        "MUSIC elevenchars { FILENAME = \"map.ogg\" }\n"
        "MUSIC twelve_chars { FILENAME = \"map.ogg\" }\n";
    res.LoadScriptText("music.vrc", script, static_cast<int>(std::strlen(script)));
  }
  int Handle(const char* name) { return res.GetMusic(name); }

  // Declared before music, which keeps a pointer to it and so has to be destroyed first.
  vornResMgr res{nullptr};
  vornMusicMgr music{&res};
};

TEST_F(MusicMgrTest, PlayingTwiceStartsOnce) {
  music.Play("menu", true, 6.0f);
  // Four passes give at most four fade steps of 0.01, so the fade in is still under way at the
  // second Play.
  PassFor(50);
  music.Play("menu", true, 6.0f);
  ASSERT_EQ(music.EntryCount(), 1);
  EXPECT_TRUE(engine->IsStreamPlaying(Handle("menu")));
  EXPECT_TRUE(engine->IsStreamFading(Handle("menu")));
  PassFor(2000);  // a step at most per pass: 100 passes of 15 ms
  EXPECT_FALSE(engine->IsStreamFading(Handle("menu")));
  // A steady stream is left as it is by a second Play.
  const float gain = SourceGain(engine->StreamAt(Handle("menu"))->Source());
  music.Play("menu", true, 6.0f);
  EXPECT_FALSE(engine->IsStreamFading(Handle("menu")));
  EXPECT_FLOAT_EQ(SourceGain(engine->StreamAt(Handle("menu"))->Source()), gain);
}

TEST_F(MusicMgrTest, PlayDuringAFadeOutFadesBackIn) {
  music.Play("menu", true, 0.0f);
  Pass();
  music.Stop("menu", 6.0f);
  // Fourteen passes of 15 ms each exceed the 6 ms interval, so the level falls by 0.14 to about
  // 0.86, inside the range checked below.
  PassFor(200);  // part of the way down
  vornStream* s = engine->StreamAt(Handle("menu"));
  const float level = s->FadeLevel();
  ASSERT_GT(level, 0.2f);
  ASSERT_LT(level, 0.9f);
  // The fade turns round from the level it had reached. Starting again from 0 would be heard as a
  // sudden drop.
  music.Play("menu", true, 6.0f);
  EXPECT_EQ(s->FadeModeValue(), vornStream::kFadingIn);
  EXPECT_FLOAT_EQ(s->FadeLevel(), level);
  PassFor(2000);
  EXPECT_TRUE(engine->IsStreamPlaying(Handle("menu")));
  EXPECT_FALSE(engine->IsStreamFading(Handle("menu")));
  EXPECT_FLOAT_EQ(SourceGain(s->Source()), 1.0f);
  ASSERT_EQ(music.EntryCount(), 1);
}

TEST_F(MusicMgrTest, StopFadesToSilenceAndThePurgeForgetsIt) {
  music.Play("map", true, 0.0f);
  music.Stop("menu", 6.0f);  // not playing: nothing
  EXPECT_FALSE(engine->IsStreamFading(Handle("map")));
  music.Stop("map", 6.0f);
  EXPECT_TRUE(engine->IsStreamFading(Handle("map")));
  PassFor(2000);
  EXPECT_FALSE(engine->IsStreamPlaying(Handle("map")));
  // At or below 0, since repeated steps of 0.01 in floating point need not land on 0 exactly.
  EXPECT_LE(engine->StreamAt(Handle("map"))->FadeLevel(), 0.0f);
  // A finished track keeps its entry until a purge, which here is asked for directly and otherwise
  // comes with the next Play.
  EXPECT_EQ(music.EntryCount(), 1);
  music.PurgeFinished();
  EXPECT_EQ(music.EntryCount(), 0);
}

TEST_F(MusicMgrTest, UndeclaredNamesLongNamesAndSharedFiles) {
  music.Play("nosuch", true, 6.0f);
  ASSERT_EQ(music.EntryCount(), 1);
  // An undeclared name still gets an entry, with stream 0, which the next Play purges as not
  // playing.
  EXPECT_EQ(music.EntryStream(0), 0);
  music.Play("menu", true, 6.0f);
  music.Play("menu_b", true, 6.0f);
  music.Play("elevenchars", true, 6.0f);
  music.Play("twelve_chars", true, 6.0f);  // longer than an entry holds: refused
  // The purge at each Play dropped the silent entry and kept the order.
  ASSERT_EQ(music.EntryCount(), 3);
  EXPECT_STREQ(music.EntryName(0), "menu");
  EXPECT_STREQ(music.EntryName(1), "menu_b");
  EXPECT_STREQ(music.EntryName(2), "elevenchars");
  EXPECT_NE(music.EntryStream(0), music.EntryStream(1));  // one file, two streams
  EXPECT_TRUE(engine->IsStreamPlaying(music.EntryStream(1)));
  EXPECT_FALSE(engine->IsStreamPlaying(Handle("twelve_chars")));
  // Stopping one name must leave the other alone although both come from menu.ogg.
  music.Stop("menu", 0.0f);
  EXPECT_FALSE(engine->IsStreamPlaying(music.EntryStream(0)));
  EXPECT_TRUE(engine->IsStreamPlaying(music.EntryStream(1)));
}
