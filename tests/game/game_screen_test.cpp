/*
 * Drives the game screen's state machine one frame at a time on a virtual clock and checks the
 * state, the profile, the sound log and the fake mode after each step. A test sets a level, shows
 * the screen and runs through the banner into play, mostly with Play(), then feeds in one event: a
 * key, a bar button, a window answer or a mode result. That frame changes the state, while the
 * work of a finish, a loss or a pause comes with the next frame, which is why many checks are
 * split over two Frame() calls. The profile is global and reset per test, so loops clear the play
 * state themselves.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "game/app/screen_id.h"
#include "game/app/shared_layers.h"
#include "game/app/transition.h"
#include "game/gui/messages.h"
#include "game/match3/match3_snake.h"
#include "game/panels/help.h"
#include "game/panels/level_win.h"
#include "game_screen_fixture.h"

namespace fs = std::filesystem;
using namespace game_screen_test;
using S = GameScreenState;

namespace {

class GameScreen : public GameScreenRig {};

TEST_F(GameScreen, SetLevelPicksTheModeByKindAndBoundsTheTexts) {
  const struct {
    int32_t kind;
    GameMode mode;
  } cases[] = {{0, GAME_MATCH3}, {1, GAME_MATCH3}, {2, GAME_MATCH3}, {99, GAME_MATCH3}, {3, GAME_HOG}, {4, GAME_MEMORY}};
  // Kind 99 stands for a value outside the known ones: it falls back to match-3 like 0, 1 and 2,
  // so mode is not null for an unexpected kind.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    game->SetLevel(c.kind, "Name", "file");
    ASSERT_NE(game->mode, nullptr);
    EXPECT_EQ(game->mode->GetMode(), c.mode);
  }
  // Both texts are longer than what is kept: 40 characters are cut to 31 and 70 to 63, each still
  // ended by a terminator, or strlen would not stop there.
  const std::string longName(40, 'n'), longFile(70, 'f');
  game->SetLevel(1, longName.c_str(), longFile.c_str());
  EXPECT_EQ(std::strlen(game->levelName), 31u);
  EXPECT_EQ(std::strlen(game->levelFile), 63u);
  EXPECT_EQ(game->clockPeriod, 100u);
}

// A fresh start (play state 0 or 1) takes the full budget and a level score
// of 0; a level left in play keeps its time, saved board and score.
TEST_F(GameScreen, OnShowResetsOrKeepsTheLevelByPlayState) {
  for (int32_t playState : {0, 1, 2}) {
    SCOPED_TRACE(playState);
    g_profile.playState = playState;
    g_profile.timeBudget = 90000;
    g_profile.timeLeft = 4321.0f;
    // FakeMode::LoadLevel refills the time only when savedGame is 0. With play state 2 the flag
    // must therefore still be 1 at the load for 4321 to survive; with 0 or 1 it must be cleared,
    // and the time ends at 90000.
    g_profile.savedGame = 1;
    g_profile.levelScore = 777;
    m3->budget = 90000;
    game->SetLevel(1, "Reef", "reef01");
    testing::internal::CaptureStderr();
    game->OnShow();
    testing::internal::GetCapturedStderr();
    const bool fresh = playState != 2;
    EXPECT_EQ(game->state, S::GAME_START);
    EXPECT_FLOAT_EQ(g_profile.timeLeft, fresh ? 90000.0f : 4321.0f);
    EXPECT_EQ(g_profile.savedGame, fresh ? 0 : 1);
    EXPECT_EQ(g_profile.levelScore, fresh ? 0 : 777);
    EXPECT_TRUE(m3->shown);
    ASSERT_FALSE(m3->loads.empty());
    EXPECT_EQ(m3->loads.back(), "reef01");
    // The mode is in the scene, once.
    int inScene = 0;
    AquaList& objects = g_aquarium->Objects();
    for (int k = 0; k < objects.Count(); ++k) inScene += objects[k] == m3;
    EXPECT_EQ(inScene, 1);
    // Hiding inside the loop lets the next pass show the same mode again. A second entry for it in
    // the scene would turn the count above into 2.
    game->OnHide();
  }
}

TEST_F(GameScreen, MusicAndSceneNamesWithoutTerminatorAreCutAt63) {
  // Filling the arrays to their last byte leaves no terminator, so the reader has to bound the
  // length itself.
  std::memset(g_profile.music, 'm', sizeof g_profile.music);
  std::memset(g_profile.scene, 's', sizeof g_profile.scene);
  game->SetLevel(1, "Reef", "reef01");
  testing::internal::CaptureStderr();
  game->OnShow();
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_FALSE(engine.loadedStreams.empty());
  EXPECT_EQ(engine.loadedStreams.back(), std::string(63, 'm'));
  // The scene name is seen here only through the message on stderr, where the closing quote must
  // follow the letters directly.
  EXPECT_NE(err.find(std::string(63, 's') + "'"), std::string::npos) << err;
}

TEST_F(GameScreen, StartLoadsAgainPlaysTheSoundAndWaitsForTheBanner) {
  game->SetLevel(1, "Reef", "reef01");
  testing::internal::CaptureStderr();
  game->OnShow();
  testing::internal::GetCapturedStderr();
  Frame();
  EXPECT_EQ(game->state, S::GAME_WAITGO);
  // OnShow loads the level once and the start step loads it again, hence two loads after a single
  // frame.
  EXPECT_EQ(m3->loads.size(), 2u);
  EXPECT_EQ(engine.samples, std::vector<int>{game->sndStart});
  EXPECT_TRUE(engine.log.empty());
  ASSERT_TRUE(RunUntil(S::GAME_PLAYING));
  // The log was empty during the banner, so this one entry also shows that the music starts with
  // play and is started once.
  EXPECT_EQ(engine.log, std::vector<std::string>{"play " + std::to_string(game->music) + " loop 45"});
  EXPECT_FALSE(game->clockStarted);
}

TEST_F(GameScreen, ClockWaitsForTheFirstClickThenTakesOneStepPerFrame) {
  Play();
  const float full = g_profile.timeLeft;
  // These 2.5 seconds pass without a click and cost nothing, and the click does not charge them
  // afterwards either.
  for (int i = 0; i < 10; ++i) Frame(0.25f);
  EXPECT_FLOAT_EQ(g_profile.timeLeft, full);
  EXPECT_EQ(g_profile.playState, PLAY_RUNNING);
  Click();  // 50 ms since the last step: no step yet
  EXPECT_TRUE(game->clockStarted);
  EXPECT_FLOAT_EQ(g_profile.timeLeft, full);
  // Each frame lasts 250 ms but takes a single step of 100 ms, so two frames cost 200 ms, not 500.
  // A long frame does not make the clock catch up.
  Frame(0.25f);
  Frame(0.25f);
  EXPECT_FLOAT_EQ(g_profile.timeLeft, full - 200.0f);
  // Steps need more than 100 ms since the last one.
  Frame(0.1f);
  EXPECT_FLOAT_EQ(g_profile.timeLeft, full - 200.0f);
  // 100 ms did not pass the limit, but the time since the last step adds up over frames: 100 + 10
  // = 110 ms, and the step is taken.
  Frame(0.01f);
  EXPECT_FLOAT_EQ(g_profile.timeLeft, full - 300.0f);
}

TEST_F(GameScreen, HeartBeatStartsBelow64SecondsAndStopsAfterAClockBonus) {
  Play();
  Click();
  engine.log.clear();
  // One step brings this to exactly 64000, which is not yet low time; the next gives 63900 and
  // starts the heartbeat. The limit itself is excluded.
  g_profile.timeLeft = 64100.0f;
  Frame(0.2f);
  EXPECT_FLOAT_EQ(g_profile.timeLeft, 64000.0f);
  EXPECT_FALSE(game->heartbeat);
  Frame(0.2f);
  EXPECT_FLOAT_EQ(g_profile.timeLeft, 63900.0f);
  EXPECT_TRUE(game->heartbeat);
  const std::string music = std::to_string(game->music), heart = std::to_string(game->heart);
  EXPECT_EQ(engine.log, (std::vector<std::string>{"stop " + music + " 15", "play " + heart + " loop 15"}));
  engine.log.clear();
  g_profile.timeLeft = 70000.0f;  // a clock bonus
  Frame(0.2f);
  EXPECT_FALSE(game->heartbeat);
  // On the way back the music starts before the heartbeat stops, the reverse order of the change
  // above. The comparison is exact, so swapping the calls in the screen would fail here.
  EXPECT_EQ(engine.log, (std::vector<std::string>{"play " + music + " loop 15", "stop " + heart + " 15"}));
}

TEST_F(GameScreen, TimeRunsOutOnlyInTimedPlay) {
  for (uint8_t timeless : {1, 0}) {
    SCOPED_TRACE(int(timeless));
    m3->budget = 300;
    m3->timeless = timeless;
    // Makes each pass a fresh start and not the continuation of the level that the pass before
    // left in play.
    g_profile.playState = PLAY_NONE;
    Play();
    Click();
    // Three steps take 300 ms to 0, which loses the timed level. The untimed one goes on counting
    // below zero without a loss, and without the heartbeat although it is under 64 seconds.
    for (int i = 0; i < 10 && game->state == S::GAME_PLAYING; ++i) Frame(0.2f);
    if (timeless) {
      EXPECT_EQ(game->state, S::GAME_PLAYING);
      EXPECT_LT(g_profile.timeLeft, 0.0f);
      EXPECT_FALSE(game->heartbeat);
    } else {
      EXPECT_EQ(game->state, S::GAME_LOST);
      EXPECT_FLOAT_EQ(g_profile.timeLeft, 0.0f);
    }
    game->OnHide();
  }
}

TEST_F(GameScreen, ALossRestartsFromTheBannerWithTheFullBudget) {
  Play();
  Click();
  for (int i = 0; i < 5; ++i) Frame(0.2f);
  // Values a restart has to clear are set first, so that the zeros checked below mean something.
  g_profile.levelScore = 350;
  g_profile.savedGame = 1;
  const size_t loads = m3->loads.size();
  m3->result = GAME_LOST;
  Frame();
  EXPECT_EQ(game->state, S::GAME_LOST);
  // The mode must report a running game again, or the restarted level would be lost once more as
  // soon as it is played.
  m3->result = GAME_RUNNING;
  engine.log.clear();
  engine.samples.clear();
  Frame();  // the lost step
  EXPECT_EQ(g_profile.levelScore, 0);
  EXPECT_EQ(g_profile.savedGame, 0);
  EXPECT_EQ(g_profile.playState, PLAY_RESTARTED);
  EXPECT_FALSE(m3->shown);
  EXPECT_EQ(engine.samples, std::vector<int>{game->sndLose});
  // Both streams are stopped whichever was playing: here the heartbeat had not started, as the
  // time was still far above 64 seconds.
  EXPECT_EQ(engine.log, (std::vector<std::string>{"stop " + std::to_string(game->music) + " 15",
                                                  "stop " + std::to_string(game->heart) + " 15"}));
  Frame();  // the message has no glyphs to wait for
  EXPECT_EQ(game->state, S::GAME_START);
  EXPECT_TRUE(m3->shown);
  EXPECT_FLOAT_EQ(g_profile.timeLeft, 120000.0f);
  Frame();
  EXPECT_EQ(m3->loads.size(), loads + 2);  // in the lost step and at the start
  ASSERT_TRUE(RunUntil(S::GAME_PLAYING));
  EXPECT_FALSE(game->clockStarted);
}

// Escape goes through the application's hook, which acts only in play.
TEST_F(GameScreen, ExitQuestionOnlyWhilePlayingNoResumesYesLeavesAfterTheBarAndWindow) {
  // Done by hand instead of with Play(), which would run past the banner, where the exit question
  // must be refused.
  game->SetLevel(1, "Reef", "reef01");
  testing::internal::CaptureStderr();
  game->OnShow();
  testing::internal::GetCapturedStderr();
  Frame();
  ASSERT_EQ(game->state, S::GAME_WAITGO);
  EXPECT_FALSE(GameScreenPlaying(game));
  ConfirmGameExit(game);
  EXPECT_EQ(game->state, S::GAME_WAITGO);
  ASSERT_TRUE(RunUntil(S::GAME_PLAYING));
  Click();
  for (int i = 0; i < 40; ++i) Frame();  // the bar is down
  ASSERT_TRUE(game->bar->IsShown());

  EXPECT_TRUE(GameScreenPlaying(game));
  ConfirmGameExit(game);
  EXPECT_EQ(game->state, S::GAME_CONFIRMEXIT);
  EXPECT_FALSE(m3->shown);
  EXPECT_EQ(Window(GUI_EXIT)->kind, GUI_TRANSITION_BOUNCE);
  EXPECT_FALSE(GameScreenPlaying(game));
  // The question stops the clock but not the mode: it is hidden, yet its UpdateGame still gets one
  // call per frame.
  const int updates = m3->updates;
  const float left = g_profile.timeLeft;
  for (int i = 0; i < 5; ++i) Frame(0.2f);
  EXPECT_EQ(m3->updates, updates + 5);
  EXPECT_FLOAT_EQ(g_profile.timeLeft, left);  // no clock in the question
  // 4113 is the answer that resumes play, 4112 further down the one that leaves. TestGame hands
  // the value out once and then returns 0.
  game->control = 4113;
  Frame();
  EXPECT_EQ(game->state, S::GAME_PLAYING);
  EXPECT_TRUE(m3->shown);
  EXPECT_EQ(Window(GUI_EXIT)->kind, GUI_TRANSITION_GROW_VANISH);
  // The question lasted 1.05 seconds (five frames of 0.2 and one of 0.05), and the first frame
  // back in play does not charge them.
  EXPECT_FLOAT_EQ(g_profile.timeLeft, left);

  // Three seconds let the window finish vanishing before the question is opened again, this time
  // by the bar's Menu button.
  for (int i = 0; i < 60; ++i) Frame();
  game->button = GAMEGUI_MENU;
  Frame();
  ASSERT_EQ(game->state, S::GAME_CONFIRMEXIT);
  for (int i = 0; i < 30; ++i) Frame();
  game->control = 4112;
  Frame();
  EXPECT_EQ(game->state, S::GAME_TOMENU);
  Frame();
  EXPECT_TRUE(game->left.empty());
  EXPECT_TRUE(game->bar->slide.moving);
  int frames = 0;
  while (game->left.empty() && frames < 400) {
    Frame();
    ++frames;
    // As long as the screen has not left, the bar or the window must still be moving. This catches
    // a wait longer than the two animations need, and the frame limit ends a wait without end.
    if (game->left.empty()) {
      EXPECT_TRUE(game->bar->slide.moving || Window(GUI_EXIT)->kind != GUI_TRANSITION_NONE);
    }
  }
  EXPECT_EQ(game->left, (std::vector<std::pair<int, int>>{{SCREEN_MAINMENU, TRANSITION_BUBBLES}}));
  EXPECT_FALSE(game->bar->IsShown());
  EXPECT_EQ(Window(GUI_EXIT)->kind, GUI_TRANSITION_NONE);
}

TEST_F(GameScreen, SkipOnlyInHiddenObjectLevelsAndYesFinishesItAsSkipped) {
  Play(GAME_MATCH3);
  game->button = GAMEGUI_SKIP;
  Frame();
  EXPECT_EQ(game->state, S::GAME_PLAYING);
  game->OnHide();

  g_profile.playState = PLAY_NONE;
  // The level played is also the furthest one reached, so finishing it has to advance both values
  // from 4 to 5.
  g_profile.current = 4;
  g_profile.reached = 4;
  Play(GAME_HOG);
  game->button = GAMEGUI_SKIP;
  Frame();
  EXPECT_EQ(game->state, S::GAME_CONFIRMSKIP);
  EXPECT_FALSE(hog->shown);
  EXPECT_EQ(Window(GUI_SKIPHOG)->kind, GUI_TRANSITION_BOUNCE);
  game->control = 4113;
  Frame();
  EXPECT_EQ(game->state, S::GAME_PLAYING);
  EXPECT_TRUE(hog->shown);
  game->button = GAMEGUI_SKIP;
  Frame();
  game->control = 4112;
  Frame();
  EXPECT_EQ(game->state, S::GAME_FINISH);
  // A score of -1 marks the level as skipped for the finish step, which must not add it to the
  // total: the total stays 0 below.
  EXPECT_EQ(g_profile.levelScore, -1);
  Frame();  // the bookkeeping
  EXPECT_TRUE(game->skipped);
  EXPECT_EQ(g_profile.current, 5);
  EXPECT_EQ(g_profile.reached, 5);
  EXPECT_EQ(g_profile.totalScore, 0);
}

TEST_F(GameScreen, HelpAndF1OnlyInMatch3) {
  // In the other two kinds F1, Help and Hint must change neither the state nor the visibility of
  // the board.
  for (int32_t kind : {GAME_HOG, GAME_MEMORY}) {
    SCOPED_TRACE(kind);
    g_profile.playState = PLAY_NONE;
    Play(kind);
    Frame(0.05f, {cjGame::kKeyF1});
    game->button = GAMEGUI_HELP;
    Frame();
    game->button = GAMEGUI_HINT;
    Frame();
    EXPECT_EQ(game->state, S::GAME_PLAYING);
    EXPECT_TRUE(Current()->shown);
    game->OnHide();
  }
  g_profile.playState = PLAY_NONE;
  Play(GAME_MATCH3);
  for (bool byKey : {true, false}) {
    SCOPED_TRACE(byKey);
    if (byKey)
      Frame(0.05f, {cjGame::kKeyF1});
    else {
      game->button = GAMEGUI_HELP;
      Frame();
    }
    EXPECT_EQ(game->state, S::GAME_HELP);
    EXPECT_FALSE(m3->shown);
    EXPECT_EQ(game->help->state, 1);  // opening
    Frame();
    EXPECT_EQ(game->state, S::GAME_HELP);
    // The panel's state is set by hand, because no real click reaches its close button. The screen
    // polls this value, so play resumes in the next frame.
    game->help->state = 4;  // closed by its button
    Frame();
    EXPECT_EQ(game->state, S::GAME_PLAYING);
    EXPECT_TRUE(m3->shown);
  }
}

TEST_F(GameScreen, PauseHidesBoardAndBarAndTheNextClickResumes) {
  Play();
  Click();
  for (int i = 0; i < 40; ++i) Frame();
  ASSERT_TRUE(game->bar->IsShown());
  game->button = GAMEGUI_PAUSE;
  Frame();
  EXPECT_EQ(game->state, S::GAME_PAUSED);
  // The button frame only enters the pause; the board is hidden and the bar sent away in the frame
  // after it.
  Frame();
  EXPECT_FALSE(m3->shown);
  EXPECT_TRUE(game->bar->slide.moving);
  Frame(0.05f, {cjGame::kLeftButton});  // the bar still moves: ignored
  EXPECT_EQ(game->state, S::GAME_PAUSED);
  const float left = g_profile.timeLeft;
  // Twelve seconds let the bar come to rest, after which a click counts, and show that the pause
  // does not run the clock.
  for (int i = 0; i < 60; ++i) Frame(0.2f);
  EXPECT_FLOAT_EQ(g_profile.timeLeft, left);
  EXPECT_FALSE(game->bar->slide.moving);
  EXPECT_EQ(game->state, S::GAME_PAUSED);
  Frame(0.05f, {cjGame::kLeftButton});
  EXPECT_EQ(game->state, S::GAME_PLAYING);
  EXPECT_TRUE(m3->shown);
  EXPECT_TRUE(game->bar->slide.moving);
  // Escape in the pause did nothing before; now it asks.
  ConfirmGameExit(game);
  EXPECT_EQ(game->state, S::GAME_CONFIRMEXIT);
}

// Once a frame's update has won or lost the level, a bar button of that
// frame is not taken.
TEST_F(GameScreen, ABarButtonInTheFrameOfAWinOrLossIsNotTaken) {
  const struct {
    GameResult result;
    GameGuiButton button;
    S expected;
  } cases[] = {{GAME_WON, GAMEGUI_SKIP, S::GAME_FINISH},
               {GAME_WON, GAMEGUI_MENU, S::GAME_FINISH},
               {GAME_LOST, GAMEGUI_MENU, S::GAME_LOST},
               {GAME_LOST, GAMEGUI_PAUSE, S::GAME_LOST}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.button));
    g_profile.playState = PLAY_NONE;
    // A hidden object level is used because Skip works there, so an ignored Skip is due to the
    // result of the frame and not to the kind of level.
    Play(GAME_HOG);
    // Both windows are put to rest first, so a kind other than NONE after the frame would mean
    // that a question was opened.
    Window(GUI_EXIT)->kind = GUI_TRANSITION_NONE;
    Window(GUI_SKIPHOG)->kind = GUI_TRANSITION_NONE;
    hog->result = c.result;
    game->button = c.button;
    Frame();
    EXPECT_EQ(game->state, c.expected);
    EXPECT_EQ(Window(GUI_EXIT)->kind, GUI_TRANSITION_NONE);
    EXPECT_EQ(Window(GUI_SKIPHOG)->kind, GUI_TRANSITION_NONE);
    EXPECT_EQ(game->finishStep, 0);
    hog->result = GAME_RUNNING;
    game->OnHide();
  }
}

// The mode's state goes into the profile only while the screen holds this
// profile's level of this run.
TEST_F(GameScreen, TheModeSavesOnlyTheLevelThisProfilePlaysInThisRun) {
  // Never shown: destroying the screen saves nothing.
  int unshownSaves = 0;
  // The counter lives in the test, since the mode is deleted together with the screen and its own
  // saves field could not be read afterwards.
  m3->savesOut = &unshownSaves;
  delete game;
  EXPECT_EQ(unshownSaves, 0);
  game = nullptr;
  MakeGame();

  // Left for the menu while in play: saved once, not again at the end.
  Play();
  game->OnHide();
  EXPECT_EQ(m3->saves, 1);
  int laterSaves = 0;
  m3->savesOut = &laterSaves;
  delete game;
  EXPECT_EQ(laterSaves, 0);
  game = nullptr;
  MakeGame();

  // Still in play when the run ends: saved by the destructor.
  Play();
  int heldSaves = 0;
  m3->savesOut = &heldSaves;
  delete game;
  game = nullptr;
  EXPECT_EQ(heldSaves, 1);
  MakeGame();

  // Another profile chosen meanwhile: its board is not overwritten.
  g_saveTable.currentSlot = 1;
  Play();
  g_saveTable.currentSlot = 2;
  game->OnHide();
  EXPECT_EQ(m3->saves, 0);
  // The slot is put back so that in the next case only the name differs: either one alone is
  // enough to refuse the save. The same mode is used to the end, so its count of 0 covers all
  // three cases.
  g_saveTable.currentSlot = 1;
  g_profile.playState = PLAY_NONE;
  Play();
  CopyName(g_profile.name, kNameSize, "Other");
  game->OnHide();
  EXPECT_EQ(m3->saves, 0);

  // A finished level leaves nothing to save.
  CopyName(g_profile.name, kNameSize, "Diver");
  g_profile.playState = PLAY_NONE;
  Play();
  m3->result = GAME_WON;
  // The first frame takes the win, the second does the bookkeeping that sets the play state to
  // PLAY_NONE, so nothing is left in play when the screen hides.
  Frame();
  Frame();
  game->OnHide();
  EXPECT_EQ(m3->saves, 0);
}

// The real match-3 mode: a run that only passes through the menu must not
// replace a board left in play.
TEST_F(GameScreen, ARunThatNeverPlaysKeepsTheSavedMatch3Board) {
  delete game;
  // Without UseModes, Load() makes the real modes itself, which the cast below confirms.
  game = new TestGame;
  BindEngine(*game, &engine);
  testing::internal::CaptureStderr();
  game->Load();
  testing::internal::GetCapturedStderr();
  ASSERT_NE(dynamic_cast<cMatch3Snake*>(game->match3), nullptr);
  g_profile.playState = PLAY_RUNNING;
  g_profile.savedGame = 1;
  // A pattern that a cleared board would not match: cell 0 gets kind 1 and gold 0, cell 7 kind 3
  // and gold 1.
  for (int i = 0; i < kBoardCells; ++i) {
    g_profile.savedBoard[i].kind = 1 + i % 5;
    g_profile.savedBoard[i].gold = i % 2;
  }
  const UserProfile before = g_profile;
  testing::internal::CaptureStderr();
  delete game;
  game = nullptr;
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::memcmp(g_profile.savedBoard, before.savedBoard, sizeof before.savedBoard), 0);
  EXPECT_EQ(g_profile.savedGame, 1);
  MakeGame();
}

// A won level through the screen: the files once in the first step, the
// announcement, the result panel, then the map with a level score of 0.
TEST_F(GameScreen, AWinWritesBothFilesThenShowsTheResultThenLeavesForTheMap) {
  testing::internal::CaptureStderr();
  LoadUserData();
  testing::internal::GetCapturedStderr();
  g_saveTable.currentSlot = 0;
  CopyName(g_profile.name, kNameSize, "Diver");
  g_profile.current = 3;
  g_profile.reached = 3;
  Play();
  Click();
  g_profile.levelScore = 1200;
  m3->result = GAME_WON;
  Frame();
  ASSERT_EQ(game->state, S::GAME_FINISH);
  const fs::path folder = root / "share" / "Lorvane";
  // Taking the win writes nothing yet. The files come with the first finish step, in the next
  // frame.
  EXPECT_FALSE(fs::exists(folder / "user.cfg"));
  engine.samples.clear();
  Frame();
  EXPECT_EQ(game->finishStep, 1);
  EXPECT_EQ(fs::file_size(folder / "user.cfg"), kSaveTableFileSize);
  EXPECT_EQ(fs::file_size(folder / "User_0.dat"), kUserProfileFileSize);
  EXPECT_EQ(g_profile.current, 4);
  EXPECT_EQ(g_profile.playState, PLAY_NONE);
  EXPECT_EQ(g_profile.savedGame, 0);
  EXPECT_FALSE(game->bar->clockOn);
  // Only a lower bound, so points the finish adds on top of the level's own 1200 do not break the
  // test.
  EXPECT_GE(g_profile.totalScore, 1200);
  const auto written = fs::last_write_time(folder / "User_0.dat");
  int frames = 0;
  while (game->finishStep < 3 && frames++ < 100) Frame();
  EXPECT_EQ(engine.samples, std::vector<int>{game->sndWin});
  // The profile already points to level 4, but the panel has to describe the level just won, so it
  // keeps index 3.
  EXPECT_EQ(game->levelWin->levelIndex, 3);
  Frame();
  EXPECT_EQ(game->finishStep, 4);
  EXPECT_FALSE(m3->shown);
  EXPECT_NE(game->levelWin->state, 0);  // opened
  const size_t loads = m3->loads.size();
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_TRUE(game->left.empty());
  game->levelWin->state = 10;  // closed by its button
  Frame();
  EXPECT_EQ(game->left, (std::vector<std::pair<int, int>>{{SCREEN_MAP, TRANSITION_FILL}}));
  EXPECT_EQ(m3->loads.size(), loads + 1);
  EXPECT_EQ(g_profile.levelScore, 0);
  Frame();
  // One more frame after leaving must not ask for the map again, and the unchanged file time shows
  // that the profile was not written a second time.
  EXPECT_EQ(game->left.size(), 1u);
  EXPECT_EQ(fs::last_write_time(folder / "User_0.dat"), written);
}

}  // namespace
