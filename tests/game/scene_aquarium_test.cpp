// The aquarium scene over a stand-in engine: the scene script read through a
// recording factory, the checks the loader makes on names and values, the
// depth sort, removal, the draw order and the perspective rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/diag_log.h"
#include "engine/draw/sprite.h"
#include "engine/res/res_mgr.h"
#include "engine/script/vorn_tokenizer.h"
#include "game/app/app_globals.h"
#include "game/scene/aquarium.h"
#include "support/fake_engine.h"

namespace {

using Log = std::vector<std::string>;

// Records what the scene asks of it under its id.
class StubObj final : public AquaObj {
 public:
  // The stub keeps only a pointer to the log and writes to it even from its destructor, so the log
  // must outlive the stub.
  StubObj(Log* log, std::string id, int32_t type, float depth)
      : AquaObj(type), z(depth), m_log(log), m_id(std::move(id)) {}
  ~StubObj() override { m_log->push_back("delete " + m_id); }
  void Render() override { m_log->push_back("render " + m_id); }
  void RenderShadow() override { m_log->push_back("shadow " + m_id); }
  // The entry is written before the callback runs, so whatever the callback causes, such as
  // deletions, comes after it in the log.
  void Update(float, AquaList& scene) override {
    m_log->push_back("update " + m_id);
    if (onUpdate) onUpdate(scene);
  }
  bool IsDead() override { return dead; }
  bool IsOnTop() override { return onTop; }
  vornVec3& GetPosition(vornVec3& out) override {
    out = vornVec3(0.0f, 0.0f, z);
    return out;
  }

  float z;
  bool dead = false, onTop = false;
  std::function<void(AquaList&)> onUpdate;

 private:
  Log* m_log;
  std::string m_id;
};

// Keeps every line it is given and makes one stub per line, at the line's
// depth where it has one (f[2]), named after the keyword and its order.
class RecordingFactory final : public SceneFactory {
 public:
  explicit RecordingFactory(Log* log) : m_log(log) {}
  // The line is stored first, so the numbering starts at obj1. The type is 100 plus the keyword,
  // which is how the tests look up a loaded object with FindByType. Lines without a depth give 0
  // here.
  void Create(const SceneLine& line, AquaList& out) override {
    lines.push_back(line);
    out.PushBack(new StubObj(m_log, "obj" + std::to_string(lines.size()), 100 + line.keyword, line.f[2]));
    // With the switch on, each line yields a stub followed by a null, which the scene has to drop.
    if (addNull) out.PushBack(nullptr);
  }
  std::vector<SceneLine> lines;
  bool addNull = false;

 private:
  Log* m_log;
};

// Only what is declared here can be named by a scene line. The bg_ names are textures without a
// sprite, which the loader cases use to check that a texture does not pass for a sprite.
constexpr const char* kScript =
    "TEXTURE bg_one { FILENAME = \"bg_one.png\" }\n"
    "TEXTURE bg_two { FILENAME = \"bg_two.png\" }\n"
    "TEXTURE t_decor { FILENAME = \"decor.png\" }\n"
    "SPRITE rock_big { TEXTURE = t_decor RECT = 0, 0, 64, 64 }\n"
    "SPRITE rock_shadow { TEXTURE = t_decor RECT = 0, 64, 64, 16 }\n"
    "SPRITE weed_tall { TEXTURE = t_decor RECT = 64, 0, 32, 128 HOTSPOT = 16, 128 }\n";

class SceneAquariumTest : public ::testing::Test {
 protected:
  // The files must be known to the engine before the script that names them is loaded, and the
  // resource manager and factory must be in place before a test calls Load.
  void SetUp() override {
    fake.AddTextureFile("bg_one.png", 1024, 768);
    fake.AddTextureFile("bg_two.png", 512, 256);
    fake.AddTextureFile("decor.png", 256, 256);
    fake.AddFile("fish1.vbm", std::string("VBM"));
    res = std::make_unique<vornResMgr>();
    res->LoadScriptText("test.vrc", kScript, static_cast<int>(std::strlen(kScript)));
    g_resMgr = res.get();
    g_depthFactor = 1100.0f;
    SetSceneFactory(&factory);
    scene = std::make_unique<cAquarium>();
  }
  // The scene goes first, while the resource manager its background came from still exists. The
  // depth factor is a global that Load changes, so it is put back for the next test.
  void TearDown() override {
    scene.reset();
    SetSceneFactory(nullptr);
    g_resMgr = nullptr;
    res.reset();
    g_depthFactor = 1100.0f;
  }
  void SetScenes(const std::string& text) { fake.AddFile("aquariums.vma", text); }
  // Loads and returns what the loader said on standard error; lines said by
  // an earlier load are said again.
  std::string LoadQuietly(const char* name) {
    vorn::ForgetDiagLines();
    testing::internal::CaptureStderr();
    scene->Load(name);
    return testing::internal::GetCapturedStderr();
  }
  // The scene owns the stub from here on and deletes it on removal, Clear or Load, so the returned
  // pointer is good only until then. A stub of type AQUA_GAME_MODE would be the exception, being
  // unlinked without a delete.
  StubObj* AddStub(const std::string& id, float z, int32_t type = 4096) {
    auto* s = new StubObj(&log, id, type, z);
    scene->Add(s);
    return s;
  }
  // The entries are the depths in list order, cut to whole numbers, not the ids given to AddStub:
  // a stub at 300.0 appears as "300".
  Log Ids() const {
    Log ids;
    for (int i = 0; i < scene->Objects().Count(); ++i) {
      vornVec3 p(0, 0, 0);
      ids.push_back(std::to_string(static_cast<int>(scene->Objects()[i]->GetPosition(p).z)));
    }
    return ids;
  }

  // Members are built in this order and destroyed in reverse: the scope needs the fake engine, the
  // factory needs the log, and stubs still held by the scene write to the log when they die.
  FakeEngine fake;
  FakeEngineScope scope{&fake};
  Log log;
  RecordingFactory factory{&log};
  std::unique_ptr<vornResMgr> res;
  std::unique_ptr<cAquarium> scene;
};

// The scene's own lines among what standard error got.
int Lines(const std::string& s) {
  int n = 0;
  for (size_t at = 0; at < s.size();) {
    size_t end = s.find('\n', at);
    // A last line without a newline still counts as a line.
    if (end == std::string::npos) end = s.size();
    // Only a line that starts with the word counts; the same word further along does not.
    // "aquarium a\nother aquarium\naquarium b" gives 2.
    n += s.compare(at, 8, "aquarium") == 0;
    at = end + 1;
  }
  return n;
}
// This is 3e40, while the largest float is about 3.4e38.
const std::string kHuge = "3" + std::string(40, '0');  // beyond a float

TEST_F(SceneAquariumTest, EveryLineKindReachesTheFactoryWithItsValuesInOrder) {
  SetScenes(
      "AQUARIUM mainmenu 900 {\n"
      "  FON bg_one 12\n"
      "  CAUSTIC 300 128\n"
      "  SUN 200 -15.5\n"
      "  STATIC rock_big 300 10 200 1.25 true\n"
      "  SHADOW rock_shadow 310 0 205\n"
      "  ALGAE weed_tall 420 0 150 2.5\n"
      "  FISH fish1 0\n"
      "  FISH fish1 3\n"
      "  BUBBLE 200 5 300 1.5 1000 2000 5000\n"
      "  LORVANE 512 40 700 1.1 7\n"
      "  OYSTER\n"
      "  CRAB 700 0 220\n"
      "}\n");
  EXPECT_EQ(Lines(LoadQuietly("mainmenu")), 0);
  // The header's 900 has replaced the 1100 from SetUp.
  EXPECT_FLOAT_EQ(g_depthFactor, 900.0f);
  // Each file buffer the loader took from the engine has been given back.
  EXPECT_EQ(fake.packBuffersOut, 0);

  // Holds only the values written on the line. The comparison below expects 0 in the slots past
  // them, so a value that leaks in from an earlier line is caught too.
  struct Want {
    int keyword;
    const char* name;
    std::vector<float> f;
    std::vector<int> i;
    bool flag;
  };
  const Want want[] = {
      {VORN_TOK_CAUSTIC, "", {300}, {128}, false},
      {VORN_TOK_SUN, "", {200, -15.5f}, {}, false},
      {VORN_TOK_STATIC, "rock_big", {300, 10, 200, 1.25f}, {}, true},
      {VORN_TOK_SHADOW, "rock_shadow", {310, 0, 205}, {}, false},
      {VORN_TOK_ALGAE, "weed_tall", {420, 0, 150, 2.5f}, {}, false},
      {VORN_TOK_FISH, "fish1", {}, {0}, false},
      {VORN_TOK_FISH, "fish1", {}, {3}, false},
      {VORN_TOK_BUBBLE, "", {200, 5, 300, 1.5f}, {1000, 2000, 5000}, false},
      {VORN_TOK_LORVANE, "", {512, 40, 700, 1.1f}, {7}, false},
      {VORN_TOK_OYSTER, "", {}, {}, false},
      {VORN_TOK_CRAB, "", {700, 0, 220}, {}, false},
  };
  // Must stop the test on a mismatch, because the loop below indexes the recorded lines by the
  // length of the table.
  ASSERT_EQ(factory.lines.size(), std::size(want));
  for (size_t n = 0; n < std::size(want); ++n) {
    SCOPED_TRACE(n);
    const SceneLine& got = factory.lines[n];
    EXPECT_EQ(got.keyword, want[n].keyword);
    EXPECT_STREQ(got.name, want[n].name);
    for (size_t k = 0; k < 5; ++k) EXPECT_FLOAT_EQ(got.f[k], k < want[n].f.size() ? want[n].f[k] : 0.0f);
    for (size_t k = 0; k < 3; ++k) EXPECT_EQ(got.i[k], k < want[n].i.size() ? want[n].i[k] : 0);
    EXPECT_EQ(got.flag, want[n].flag);
  }
  // One object per line, in file order; FON made the background instead.
  ASSERT_EQ(scene->Objects().Count(), 11);
  // Two FISH lines were read; the first is the sixth line handed to the factory, index 5.
  EXPECT_EQ(scene->FindByType(100 + VORN_TOK_FISH), scene->Objects()[5]);

  vornSprite* bg = scene->Background();
  ASSERT_NE(bg, nullptr);
  EXPECT_FLOAT_EQ(bg->texX, 12.0f);  // from the given column, the whole width: the rest wraps
  EXPECT_FLOAT_EQ(bg->texY, 0.0f);
  EXPECT_FLOAT_EQ(bg->texW, 1024.0f);
  EXPECT_FLOAT_EQ(bg->texH, 768.0f);
  EXPECT_EQ(bg->quad.blend, static_cast<uint32_t>(ALPHABLEND));
  for (const vornVertex& v : bg->quad.v) EXPECT_EQ(v.color, 0xFFFFFFFFu);
}

// The cases separate values that are bent into range from lines that are dropped. An alpha of 999
// becomes 255 and a reversed 4000 1000 becomes 1000 4000, both without a message, while 100000
// fish become 64 with one. A fish count of -1 makes nothing and says nothing.
TEST_F(SceneAquariumTest, LoaderBoundsValuesAndSkipsBadLinesWithOneMessageEach) {
  const std::string longName(64, 'r');
  struct Case {
    std::string line;
    int messages;       // lines on standard error
    int made;           // lines that reached the factory
    std::vector<int> i;  // the integers the factory saw
  } cases[] = {
      {"CAUSTIC 300 999", 0, 1, {255, 0, 0}},
      {"CAUSTIC 300 -4", 0, 1, {0, 0, 0}},
      {"BUBBLE 1 2 3 1 500 4000 1000", 0, 1, {500, 1000, 4000}},  // a reversed range is put in order
      {"BUBBLE 1 2 3 1 -5 -9 -1", 0, 1, {0, 0, 0}},
      {"BUBBLE 1 2 3 1 0 99999999999 0", 0, 1, {0, 0, 2147483647}},
      {"STATIC rock_small 1 2 3 1 false", 1, 0, {}},  // not declared
      {"STATIC Rock_big 1 2 3 1 false", 1, 0, {}},    // names are case-sensitive
      {"ALGAE " + longName + " 1 2 3 1", 1, 0, {}},
      {"SHADOW bg_one 1 2 3", 1, 0, {}},  // a texture, not a sprite
      {"FISH fish2 0", 1, 0, {}},  // no model file
      {"FISH fish1 -1", 0, 0, {}},
      {"FISH fish1 100000", 1, 1, {64, 0, 0}},
      {"FISH " + std::string(60, 'f') + " 1", 1, 0, {}},
      {"SUN " + kHuge + " 3", 1, 0, {}},
      {"FON bg_three 0", 1, 0, {}},
      {"OCTOPUS 1 2 3", 0, 0, {}},  // no kind of the script: passed over token by token
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    factory.lines.clear();
    // Each case gets a section to itself, so the messages and objects counted below come from that
    // line alone.
    SetScenes("AQUARIUM s 1100 {\n" + c.line + "\n}\n");
    const std::string err = LoadQuietly("s");
    EXPECT_EQ(Lines(err), c.messages) << err;
    ASSERT_EQ(static_cast<int>(factory.lines.size()), c.made);
    EXPECT_EQ(scene->Objects().Count(), c.made);
    EXPECT_EQ(scene->Background(), nullptr);
    // The integers are compared only when a line reached the factory; otherwise there is no
    // lines[0] to read.
    for (int k = 0; k < 3 && c.made; ++k) EXPECT_EQ(factory.lines[0].i[k], c.i[k]);
  }
}

TEST_F(SceneAquariumTest, AFactoryThatMakesNullAddsNothingNull) {
  // The factory now pushes stub, null, stub, null for the two lines, and the scene must end with
  // the two stubs.
  factory.addNull = true;
  SetScenes("AQUARIUM s 1100 { CRAB 1 2 3 OYSTER }\n");
  scene->Load("s");
  ASSERT_EQ(scene->Objects().Count(), 2);
  for (int i = 0; i < 2; ++i) EXPECT_NE(scene->Objects()[i], nullptr);
}

// Loading "reef" takes the first and fourth sections in file order: one CRAB, then a CRAB and a
// SUN, three lines in all. "Reef" differs in case and "reef2" only begins with the name, so
// neither may contribute.
TEST_F(SceneAquariumTest, SectionsMatchWholeCaseSensitiveNamesAndEverySameNamedOneLoads) {
  SetScenes(
      "AQUARIUM reef 800 { CRAB 1 0 10 }\n"
      "AQUARIUM Reef 700 { CRAB 2 0 20 }\n"
      "AQUARIUM reef2 600 { CRAB 3 0 30 }\n"
      "AQUARIUM reef 1000 { CRAB 4 0 40 SUN 5 6 }\n");
  scene->Load("reef");
  ASSERT_EQ(factory.lines.size(), 3u);
  EXPECT_FLOAT_EQ(factory.lines[0].f[0], 1.0f);
  EXPECT_FLOAT_EQ(factory.lines[1].f[0], 4.0f);
  EXPECT_EQ(factory.lines[2].keyword, VORN_TOK_SUN);
  EXPECT_FLOAT_EQ(g_depthFactor, 1000.0f);  // the later header's factor

  factory.lines.clear();
  // No section has this spelling. The failed load still removes the objects of the one before and
  // reports itself once.
  const std::string err = LoadQuietly("REEF");
  EXPECT_TRUE(factory.lines.empty());
  EXPECT_EQ(scene->Objects().Count(), 0);
  EXPECT_EQ(Lines(err), 1) << err;
}

TEST_F(SceneAquariumTest, MissingFileOrSectionLeavesAnEmptySceneAndTheFactor) {
  // The old object shows that Load empties the scene before it knows whether there is anything to
  // load.
  AddStub("old", 5);
  g_depthFactor = 950.0f;
  std::string err = LoadQuietly("mainmenu");  // no "aquariums.vma" at all
  EXPECT_EQ(Lines(err), 1) << err;
  EXPECT_EQ(scene->Objects().Count(), 0);
  EXPECT_EQ(log, Log({"delete old"}));
  EXPECT_FLOAT_EQ(g_depthFactor, 950.0f);

  // The file exists now but holds only another section. Its background, its object and its factor
  // of 500 must all be passed over.
  SetScenes("AQUARIUM other 500 { FON bg_one 0 CRAB 1 2 3 }\n");
  err = LoadQuietly("mainmenu");
  EXPECT_EQ(Lines(err), 1) << err;
  EXPECT_EQ(scene->Objects().Count(), 0);
  EXPECT_EQ(scene->Background(), nullptr);
  EXPECT_FLOAT_EQ(g_depthFactor, 950.0f);
  EXPECT_EQ(fake.packBuffersOut, 0);
}

// The four headers have no number, a zero, a negative number and one too large for a float. Each
// costs one message and leaves 1100 in force. In the first, the brace stands where the number
// should be and must still open the body.
TEST_F(SceneAquariumTest, HeaderWithoutAPositiveFactorKeepsTheOldOne) {
  for (const std::string& header : {std::string("AQUARIUM s {"), std::string("AQUARIUM s 0 {"),
                                     std::string("AQUARIUM s -3 {"), "AQUARIUM s " + kHuge + " {"}) {
    SCOPED_TRACE(header);
    g_depthFactor = 1100.0f;
    factory.lines.clear();
    SetScenes(header + " CRAB 1 2 3 }\n");
    const std::string err = LoadQuietly("s");
    EXPECT_EQ(Lines(err), 1) << err;
    EXPECT_FLOAT_EQ(g_depthFactor, 1100.0f);
    EXPECT_EQ(factory.lines.size(), 1u);  // the body still loads
  }
}

TEST_F(SceneAquariumTest, ValuesComeFromWhateverTokensFollowAndAnUnclosedSectionEndsWithTheText) {
  // CRAB lacks its depth and takes SUN's text as one (0); the SUN line is
  // lost and its values are passed over. The unclosed section ends at the
  // end of the text; a line cut by the end makes nothing.
  SetScenes("AQUARIUM s 1100 { CRAB 1 2 SUN 5 6 junk = 3 STATIC rock_big 1 2\n");
  scene->Load("s");
  ASSERT_EQ(factory.lines.size(), 1u);
  EXPECT_EQ(factory.lines[0].keyword, VORN_TOK_CRAB);
  EXPECT_FLOAT_EQ(factory.lines[0].f[2], 0.0f);
  // The buffer is returned even though the text ended in the middle of a line.
  EXPECT_EQ(fake.packBuffersOut, 0);
}

TEST_F(SceneAquariumTest, TheLastFonGivesTheBackgroundAndTheSceneEndsWithoutIt) {
  SetScenes("AQUARIUM s 1100 { FON bg_one 0 FON bg_two 3 }\nAQUARIUM t 1100 { CRAB 1 2 3 }\n");
  scene->Load("s");
  ASSERT_NE(scene->Background(), nullptr);
  // The sizes of the two textures differ, so the width of 512 below confirms the choice as well.
  EXPECT_EQ(scene->Background()->GetTexture(), g_resMgr->GetTexture("bg_two"));
  EXPECT_FLOAT_EQ(scene->Background()->texW, 512.0f);
  EXPECT_FLOAT_EQ(scene->Background()->texX, 3.0f);
  scene->Load("t");
  EXPECT_EQ(scene->Background(), nullptr);  // the leak check of the sanitizer build sees both freed
}

// Equal depths must keep their order, or overlapping objects would swap places from frame to
// frame. The stubs added as numbers 0 to 6 end up as 6, 1, 3, 2, 5, 0, 4.
TEST_F(SceneAquariumTest, UpdateSortsFarthestFirstAndKeepsTheAddedOrderOfEqualDepths) {
  for (float z : {10.0f, 300.0f, 50.0f, 300.0f, -20.0f, 50.0f, 4000.0f}) AddStub(std::to_string(static_cast<int>(z)), z);
  // Tag equal depths by their place of addition.
  AquaList& list = scene->Objects();
  // A copy of the pointers is needed because Update reorders the list itself.
  std::vector<AquaObj*> added(list.Items(), list.Items() + list.Count());
  // Repeating the update shows that sorting an already sorted list does not exchange equal
  // neighbours.
  for (int frame = 0; frame < 3; ++frame) {
    scene->Update(1.0f / 60);
    EXPECT_EQ(Ids(), Log({"4000", "300", "300", "50", "50", "10", "-20"}));
    EXPECT_EQ(list[1], added[1]);
    EXPECT_EQ(list[2], added[3]);
    EXPECT_EQ(list[3], added[2]);
    EXPECT_EQ(list[4], added[5]);
  }
  // The stubs share the default type, so the search returns whichever comes first in the list,
  // here the one at 4000.
  EXPECT_EQ(scene->FindByType(4096), added[6]);  // depth order after an update
}

// A plain comparison with a NaN is false both ways, which makes it look equal to any depth and
// gives a sort no consistent order. The scene has to place such depths by a rule of its own.
TEST_F(SceneAquariumTest, NotANumberDepthSortsAsTheFarthestWithoutBreakingTheOrder) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<StubObj*> stubs;
  // Indices 0, 3, ... 39 get the NaN, 14 of the 40. The others take depths 0 to 6, so there are
  // many ties as well.
  for (int i = 0; i < 40; ++i) stubs.push_back(AddStub("s" + std::to_string(i), i % 3 == 0 ? nan : float(i % 7)));
  scene->Update(0.0f);
  AquaList& list = scene->Objects();
  ASSERT_EQ(list.Count(), 40);
  int k = 0;
  // The empty loop counts the NaN depths at the front of the list; k ends at the first ordinary
  // one.
  for (; k < list.Count() && std::isnan(static_cast<StubObj*>(list[k])->z); ++k) {
  }
  EXPECT_EQ(k, 14);
  // Starts one past k so that a NaN is never one side of the comparison, which would fail.
  for (int i = k + 1; i < list.Count(); ++i)
    EXPECT_GE(static_cast<StubObj*>(list[i - 1])->z, static_cast<StubObj*>(list[i])->z);
}

TEST_F(SceneAquariumTest, DeadObjectIsDrawnInItsLastFrameAndGoneAfterTheNextUpdate) {
  StubObj* a = AddStub("a", 20);
  AddStub("b", 10);
  // The stub dies during its own update, after that frame's removal of dead objects, so it stays
  // in the list to be drawn once more.
  a->onUpdate = [a](AquaList&) { a->dead = true; };
  scene->Update(0.0f);
  log.clear();
  scene->RenderAll();
  EXPECT_EQ(log, Log({"shadow a", "shadow b", "render a", "render b"}));
  log.clear();
  scene->Update(0.0f);
  // Dead objects are removed before the update pass: a is deleted without another update, and b's
  // entry follows.
  EXPECT_EQ(log, Log({"delete a", "update b"}));
  EXPECT_EQ(scene->Objects().Count(), 1);
}

// These three live on the stack, so a delete by the scene would be an error. Each way out of the
// list is tried: a dead object in Update, then Clear, then Load.
TEST_F(SceneAquariumTest, GameModeObjectsAreOnlyUnlinkedByRemovalClearAndLoad) {
  // Owned by the test, as the game screen owns its mode.
  StubObj mode1(&log, "mode1", AQUA_GAME_MODE, 350), mode2(&log, "mode2", AQUA_GAME_MODE, 350);
  StubObj mode3(&log, "mode3", AQUA_GAME_MODE, 350);
  scene->Add(&mode1);
  scene->Add(&mode2);
  scene->Add(&mode3);
  AddStub("decor", 100);
  mode1.dead = true;
  scene->Update(0.0f);
  // Four objects were added and only the dead mode1 has left.
  EXPECT_EQ(scene->Objects().Count(), 3);
  scene->Clear();
  EXPECT_EQ(scene->Objects().Count(), 0);
  SetScenes("AQUARIUM s 1100 { CRAB 1 2 3 }\n");
  scene->Add(&mode3);
  scene->Load("s");
  EXPECT_EQ(scene->Objects().Count(), 1);
  EXPECT_EQ(scene->FindByType(AQUA_GAME_MODE), nullptr);
  EXPECT_EQ(std::count(log.begin(), log.end(), "delete decor"), 1);
  // This runs before the stack objects go out of scope, when their destructors write "delete mode"
  // entries of their own.
  for (const std::string& e : log) EXPECT_EQ(e.find("delete mode"), std::string::npos) << e;
}

TEST_F(SceneAquariumTest, ObjectsAddedDuringAnUpdateWaitAFrameButAreDrawn) {
  StubObj* spawner = AddStub("spawner", 10);
  // The child is appended to the very list being walked. It must not be updated in the same pass,
  // but the drawing that follows must include it.
  spawner->onUpdate = [this](AquaList& l) {
    if (l.Count() < 40) l.PushBack(new StubObj(&log, "child", 10, 5));
  };
  scene->Update(0.0f);
  EXPECT_EQ(log, Log({"update spawner"}));
  log.clear();
  scene->RenderAll();
  EXPECT_EQ(log, Log({"shadow spawner", "shadow child", "render spawner", "render child"}));
  log.clear();
  scene->Update(0.0f);
  // The spawner has added a second child in this pass, yet there is only one child entry: the
  // newest again waits for the next update.
  EXPECT_EQ(log, Log({"update spawner", "update child"}));
}

TEST_F(SceneAquariumTest, AnUpdateThatEmptiesTheSceneEndsTheUpdatePass) {
  // At depth 30 this stub is updated first. The pass must notice that the list is now empty, so b
  // and c are deleted without an update.
  AddStub("a", 30)->onUpdate = [this](AquaList&) { scene->Clear(); };
  AddStub("b", 20);
  AddStub("c", 10);
  scene->Update(0.0f);
  EXPECT_EQ(log, Log({"update a", "delete a", "delete b", "delete c"}));
}

TEST_F(SceneAquariumTest, RenderDrawsBackgroundShadowsObjectsThenOnlyTheLastOnTop) {
  SetScenes("AQUARIUM s 1100 { FON bg_one 0 }\n");
  scene->Load("s");
  // Two objects ask to be on top. The last in the list wins, so "far" loses its ordinary draw as
  // well and only its shadow appears. The stubs are added farthest first because no update sorts
  // them here.
  AddStub("far", 30)->onTop = true;
  AddStub("mid", 20);
  AddStub("top", 15)->onTop = true;
  AddStub("near", 10);
  fake.quads.clear();
  scene->Render();
  EXPECT_EQ(log, Log({"shadow far", "shadow mid", "shadow top", "shadow near", "render mid", "render near",
                      "render top"}));
  // Stubs only write to the log, so the single quad must be the background.
  ASSERT_EQ(fake.quads.size(), 1u);
  EXPECT_EQ(fake.quads[0].tex, g_resMgr->GetTexture("bg_one"));
  EXPECT_FLOAT_EQ(fake.quads[0].v[0].x, 0.0f);
  EXPECT_FLOAT_EQ(fake.quads[0].v[0].y, 0.0f);
}

TEST_F(SceneAquariumTest, FindByTypeTakesTheFirstInFileOrderAfterALoad) {
  SetScenes("AQUARIUM s 1100 { CRAB 1 0 10 CRAB 2 0 90 }\n");
  scene->Load("s");
  // Before any update the list is in file order, so this is the CRAB at depth 10. After the update
  // the one at 90 comes first, and the same search finds another object.
  AquaObj* first = scene->FindByType(100 + VORN_TOK_CRAB);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, scene->Objects()[0]);
  scene->Update(0.0f);
  EXPECT_EQ(scene->FindByType(100 + VORN_TOK_CRAB), scene->Objects()[0]);
  EXPECT_NE(scene->FindByType(100 + VORN_TOK_CRAB), first);  // farther one first now
  EXPECT_EQ(scene->FindByType(12345), nullptr);
}

// The points fit row = 768 - 384 / factor * (height + depth) and scale = 1.2 / (1 + depth / 768).
// For height 100 and depth 300 that is 768 - 139.64 = 628.36, with a scale of 1.2 / 1.3906 =
// 0.863. This test has no fixture, so it sets the factor itself.
TEST(SceneProjectDepth, RowsAndScalesOfTheReferencePoints) {
  g_depthFactor = 1100.0f;
  struct Case {
    float height, depth, row, scale;
  } cases[] = {
      {0, 0, 768.0f, 1.2f},
      {0, 100, 733.0909f, 1.0618f},
      {0, 768, 499.9f, 0.6f},
      {100, 300, 628.3636f, 0.8629f},
  };
  for (const Case& c : cases) {
    float scale = 0;
    EXPECT_NEAR(ProjectDepth(c.height, c.depth, &scale), c.row, 0.01f) << c.height << "," << c.depth;
    EXPECT_NEAR(scale, c.scale, 0.001f);
  }
  float scale = 0;
  // A negative depth is not clamped: the row falls below 768 and the scale keeps growing past 1.2.
  EXPECT_GT(ProjectDepth(0, -50, &scale), 768.0f);
  EXPECT_GT(scale, 1.2f);
  // The scale pointer may be null when only the row is wanted.
  EXPECT_FLOAT_EQ(ProjectDepth(0, 100, nullptr), 768.0f - 384.0f / 1100.0f * 100.0f);
}

TEST_F(SceneAquariumTest, ALoadedFactorMovesTheProjection) {
  SetScenes("AQUARIUM s 768 { }\n");
  scene->Load("s");
  // With a factor of 768 each unit of depth moves the row by half a pixel, so 768 - 0.5 * 768 =
  // 384. The section is empty, yet its header still counts.
  EXPECT_NEAR(ProjectDepth(0, 768), 384.0f, 0.01f);
}

}  // namespace
