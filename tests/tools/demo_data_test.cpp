// The demo data the engine's widgets and the scene read, as the build made
// it, read back through the engine's own readers: the GUI windows'
// bubble burst, the fish model with its skin, and the text-entry font.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/draw/animation.h"
#include "engine/draw/vfnt_format.h"
#include "engine/model/transform.h"
#include "engine/model/vbm_model.h"
#include "engine/particles/effect_definition.h"
#include "engine/particles/file_reader.h"
#include "engine/particles/particle_effect.h"
#include "platform/image/png_reader.h"
#include "support/fake_engine.h"

namespace {

namespace fs = std::filesystem;

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string and no
// error, so callers must check for empty data or let their parser refuse it.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<uint8_t> Bytes(const fs::path& p) {
  std::string s = ReadAll(p);
  return std::vector<uint8_t>(s.begin(), s.end());
}

// The demo data the build made beside the tests (the folders, even when the
// build ships them packed as archives).
class DemoDataTest : public ::testing::Test {
 protected:
  // GTEST_SKIP returns from this function, so a build without the demo data never reaches the
  // folder search and run_ stays empty.
  void SetUp() override {
#ifndef NEREON_DEMO_DATA
    GTEST_SKIP() << "this build makes no demo data";
#endif
    // The first folder with a data directory inside wins. A "run" folder that holds only packed
    // archives has none, so the search goes on to "run-folders".
    for (const char* dir : {"run", "run-folders"}) {
      fs::path candidate = fs::path(NEREON_BINARY_DIR) / dir;
      if (fs::is_directory(candidate / "data")) {
        run_ = candidate;
        break;
      }
    }
    // A fatal failure here leaves only this function. A derived fixture that calls it must test
    // for failure or a skip itself before it uses Run().
    ASSERT_FALSE(run_.empty()) << "the build has not made the demo data";
  }
  const fs::path& Run() const { return run_; }

 private:
  fs::path run_;
};

class BubbleBurstTest : public DemoDataTest {
 protected:
  FakeEngine fake;
  // Declared after the fake on purpose of order: members are destroyed in reverse, so the scope
  // ends while the engine it points at still exists.
  FakeEngineScope scope{&fake};
};

// Parses the effect file straight from memory and checks the fields that shape the burst, without
// running it.
TEST_F(BubbleBurstTest, FileHoldsAOneSecondRingBurstDrawnAdditively) {
  std::vector<uint8_t> bytes = Bytes(Run() / "data" / "bubbles4.psfv");
  ASSERT_FALSE(bytes.empty());
  vornFileReader reader;
  reader.OpenMemory(bytes.data(), static_cast<uint32_t>(bytes.size()));
  auto def = std::make_unique<vornEffectDefinition>();
  SetEffectDefaults(def.get());
  ASSERT_TRUE(ReadEffectDefinition(reader, def.get()));
  EXPECT_FALSE(reader.PastEnd());
  // Together with PastEnd this shows that the reader used exactly the file's bytes: a short file
  // runs past the end, a long one leaves the position below the size.
  EXPECT_EQ(reader.Position(), reader.Size());  // nothing left unread
  EXPECT_EQ(def->blend, 0);
  EXPECT_EQ(def->loop, 0);
  EXPECT_EQ(def->emitterMode, EMITTER_NONE);
  EXPECT_TRUE(def->spawnShape == SPAWN_RING || def->spawnShape == SPAWN_RECT);
  EXPECT_GE(def->lifetime, 0.5f);
  EXPECT_LE(def->lifetime, 1.5f);
  EXPECT_GT(def->maxParticles, 0);
  // It names no birth image and no path, so it needs no other file.
  EXPECT_STREQ(def->birthImage, "");
  EXPECT_STREQ(def->pathName, "");
  for (const vornEffectCurve& c : def->curves) {
    ASSERT_GE(c.count, 1);
    // Key times must strictly increase, so two keys at the same time fail. A curve with a single
    // key has no pair to compare and passes.
    for (int k = 1; k < c.count; ++k) EXPECT_GT(c.keys[k].time, c.keys[k - 1].time);
  }
}

// Runs the burst through the fake engine at 60 frames a second for four seconds, noting when it
// stops emitting and when its last particle is gone.
TEST_F(BubbleBurstTest, BurstsAroundTheWindowThenEnds) {
  fake.AddFile("bubbles4.psfv", Bytes(Run() / "data" / "bubbles4.psfv"));
  vornTexture* tex = fake.AddTexture(64, 64);
  vornAnimation bubble(tex, 1, 0.0f, 0, 0, 64, 64);
  // The hot spot is the middle of the 64 x 64 image.
  bubble.hotX = bubble.hotY = 32.0f;
  vornParticleEffect burst("bubbles4.psfv", &bubble);
  // As a window bouncing in starts it: the ring's radii, then its centre.
  burst.Curve(CURVE_AREA_WIDTH).keys[0].value = 200.0f;
  // Both radii are set before StartAt and the first Update, because the particles checked below
  // must already have been born on the 200-pixel ring.
  burst.Curve(CURVE_AREA_HEIGHT).keys[0].value = 200.0f;
  burst.StartAt(512.0f, 400.0f);

  const float dt = 1.0f / 60.0f;
  burst.Update(dt);
  ASSERT_GT(burst.count, 0);
  for (int i = 0; i < burst.count; ++i) {
    const vornEffectParticle& p = burst.particles[static_cast<size_t>(i)];
    // The particles may have moved for one frame already. The slack of 5 pixels in 1/60 of a
    // second allows a speed of up to 300 pixels a second.
    EXPECT_NEAR(std::hypot(p.position.x - 512.0f, p.position.y - 400.0f), 200.0f, 5.0f);
  }
  // Quads drawn earlier are dropped, so the count below is of this Render alone: one quad for each
  // live particle.
  fake.quads.clear();
  burst.Render();
  ASSERT_EQ(fake.quads.size(), static_cast<size_t>(burst.count));
  EXPECT_EQ(fake.quads[0].blend, 0);

  int most = 0;
  float stoppedAt = -1, emptyAt = -1;
  double rise = 0;  // mean height above the centre, after three quarters of a second
  // The Update above was frame 1, so the loop starts at 2 and ends at frame 240, which is four
  // seconds.
  for (int frame = 2; frame <= 4 * 60; ++frame) {
    burst.Update(dt);
    most = std::max(most, static_cast<int>(burst.count));
    // An age of -2 is taken as the mark of an effect that has stopped. Only the first such frame
    // is kept: frame 60 would give 1.0 second.
    if (stoppedAt < 0 && burst.age == -2.0f) stoppedAt = static_cast<float>(frame) * dt;
    if (frame == 45 && burst.count > 0) {
      // Screen y grows downwards, so a particle at y = 380 adds 20 to the rise. With no particles
      // left at frame 45 the rise stays 0 and the check below fails.
      for (int i = 0; i < burst.count; ++i) rise += 400.0f - burst.particles[static_cast<size_t>(i)].position.y;
      rise /= burst.count;
    }
    // An empty frame counts only once the effect has stopped, so a gap between births is not
    // mistaken for the end.
    if (emptyAt < 0 && stoppedAt > 0 && burst.count == 0) emptyAt = static_cast<float>(frame) * dt;
  }
  EXPECT_GE(most, 40);
  // An effect that never stops leaves -1 here, which is also outside the range of 0.5 to 1.5
  // seconds.
  EXPECT_NEAR(stoppedAt, 1.0f, 0.5f);
  EXPECT_GT(rise, 10.0) << "the bubbles rise on the whole";
  ASSERT_GT(emptyAt, 0) << "every bubble of the burst dies";
  EXPECT_LT(emptyAt, 3.0f);
}

class FishModelTest : public DemoDataTest {
 protected:
  void SetUp() override {
    DemoDataTest::SetUp();
    // The base SetUp can fail or skip, but that only returns from the base function. Without this
    // test the lines below would go on with an empty run folder.
    if (HasFatalFailure() || IsSkipped()) return;
    // The model and its skin are both registered under the names the engine asks for before Load
    // runs.
    fake.AddFile("fish1.vbm", Bytes(Run() / "data" / "fish1.vbm"));
    fake.AddTextureFile("fish\\fish1.png", 256, 128);
    ASSERT_TRUE(model.Load("fish1.vbm"));
  }
  FakeEngine fake;
  FakeEngineScope scope{&fake};
  vbmModel model;
};

// A point through the row-vector world transform.
vornVec3 Apply(const vornMatrix44& m, const vornVec3& p) {
  // The point is taken with w = 1, so row 3 adds the translation as it stands. The fourth column
  // is not used, which suits a world transform but not a projection.
  return {p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
          p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
          p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]};
}

// Takes the centre of each triangle's texture coordinates and looks that pixel up in the real skin
// file, since the fake engine's texture has only a size.
TEST_F(FishModelTest, SkinIsLoadedAndEveryBodyTriangleSamplesIt) {
  ASSERT_EQ(model.GetMaterialCount(), 1);
  EXPECT_STREQ(model.GetMaterial(0)->textureName, "fish\\fish1.png");
  EXPECT_NE(model.GetMaterial(0)->texture, nullptr);
  platform::image::Image skin;
  std::vector<uint8_t> png = Bytes(Run() / "image" / "fish" / "fish1.png");
  ASSERT_TRUE(platform::image::DecodePng(png.data(), png.size(), &skin));
  int body = 0;
  for (int f = 0; f < model.GetFaceCount(); ++f) {
    const vbmFace* face = model.GetFace(f);
    bool offMiddle = false;
    float u = 0, v = 0;
    for (int c = 0; c < 3; ++c) {
      ASSERT_GE(face->u[c], 0.0f);
      ASSERT_LE(face->u[c], 1.0f);
      ASSERT_GE(face->v[c], 0.0f);
      ASSERT_LE(face->v[c], 1.0f);
      // A face counts as body when at least one corner lies off the plane z = 0. A face with all
      // three corners on it is a flat fin.
      offMiddle = offMiddle || std::fabs(model.GetVertex(face->vertices[c])->z) > 1e-4f;
      u += face->u[c] / 3;
      v += face->v[c] / 3;
    }
    if (!offMiddle) continue;  // a flat fin, shaped by the skin's alpha
    ++body;
    // The clamp is for a centre on the far edge: in a skin 256 pixels wide, u = 0.5 gives column
    // 128, while u = 1 gives 256 and is held to 255.
    int px = std::min(skin.width - 1, static_cast<int>(u * skin.width));
    int py = std::min(skin.height - 1, static_cast<int>(v * skin.height));
    // The top byte of a pixel is its alpha, so the sampled spot must be nearly opaque.
    EXPECT_GT(skin.pixels[static_cast<size_t>(py) * skin.width + px] >> 24, 200u) << "face " << f;
  }
  // Guards against the loop passing because it took every face for a fin.
  EXPECT_GT(body, 100);
}

// Finds the outermost vertices of the resting model, then puts them through the scene's transform
// at sixteen headings.
TEST_F(FishModelTest, SwimsNoseFirstBackUpAndInFrontOfTheNearPlane) {
  model.Animate(-1.0f);
  // Each seed lies far on the wrong side, so the first vertex replaces all four. The model's nose
  // is its smallest x and its tail the largest.
  vornVec3 nose{1e9f, 0, 0}, tail{-1e9f, 0, 0}, back{0, -1e9f, 0}, belly{0, 1e9f, 0};
  std::vector<vornVec3> points;
  for (int i = 0; i < model.GetVertexCount(); ++i) {
    vornVec3 p;
    model.SkinVertex(*model.GetVertex(i), p);
    points.push_back(p);
    if (p.x < nose.x) nose = p;
    if (p.x > tail.x) tail = p;
    if (p.y > back.y) back = p;
    if (p.y < belly.y) belly = p;
  }
  // The scene's drawing: roll half a turn, yaw from the heading, twice the
  // largest depth scale, at the nearest depth.
  for (int step = 0; step < 16; ++step) {
    // Sixteen steps of 22.5 degrees make the full circle.
    float heading = 6.2831855f * static_cast<float>(step) / 16.0f;
    float dx = std::cos(heading), dz = std::sin(heading);
    vornTransform t;
    // The half-turn roll turns the model's upward y into the screen's downward y. The atan term is
    // a negative zero and adds nothing.
    t.SetRotation(-std::atan2(dz, dx), 0.0f, std::atan(-0.0f) + 3.1415927f);
    t.SetScale(2.4f, 2.4f, 2.4f);
    t.SetTranslation(512.0f, 400.0f, 4.0f + 64.0f);
    const vornMatrix44& m = t.GetMatrix();
    SCOPED_TRACE(step);
    // Headings that point mostly into or out of the screen are left out, as nose and tail then
    // nearly share an x. Steps 3 to 5 and 11 to 13 are skipped.
    if (std::fabs(dx) > 0.5f) {
      // The product is positive when the nose lies on the side the fish is heading for, whether
      // that is left or right.
      EXPECT_GT((Apply(m, nose).x - Apply(m, tail).x) * dx, 0.0f) << "nose leads";
    }
    EXPECT_LT(Apply(m, back).y, Apply(m, belly).y) << "back up on the screen";
    for (const vornVec3& p : points) {
      float z = Apply(m, p).z;
      ASSERT_GT(z, 0.0f);
      ASSERT_LT(z, 1000.0f);
    }
  }
}

TEST_F(FishModelTest, TailSwingsInALoopThatWrapsSeamlessly) {
  const int last = model.GetFrameCount() - 1;
  ASSERT_GE(last, 4);
  // Animate changes the one shared model, so each pose copies its skinned points out before the
  // next call moves them.
  auto pose = [&](float time) {
    model.Animate(time);
    std::vector<vornVec3> out;
    for (int i = 0; i < model.GetVertexCount(); ++i) {
      vornVec3 p;
      model.SkinVertex(*model.GetVertex(i), p);
      out.push_back(p);
    }
    return out;
  };
  // Time -1 gives the resting pose. The last frame must repeat frame 0, or the loop would jump
  // where it wraps.
  std::vector<vornVec3> bind = pose(-1.0f), first = pose(0.0f), end = pose(static_cast<float>(last));
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_NEAR(first[i].x, end[i].x, 1e-3f);
    EXPECT_NEAR(first[i].z, end[i].z, 1e-3f);
  }
  size_t tip = 0, noseTip = 0;
  for (size_t i = 0; i < bind.size(); ++i) {
    // The tail tip and nose are picked once, in the resting pose, so the same two vertices are
    // followed through all the frames.
    if (bind[i].x > bind[tip].x) tip = i;
    if (bind[i].x < bind[noseTip].x) noseTip = i;
  }
  float tipMin = 1e9f, tipMax = -1e9f, noseMove = 0;
  for (int f = 0; f <= last; ++f) {
    std::vector<vornVec3> p = pose(static_cast<float>(f));
    tipMin = std::min(tipMin, p[tip].z);
    tipMax = std::max(tipMax, p[tip].z);
    // The nose is measured as its largest distance from rest, the tail as its full swing from side
    // to side.
    noseMove = std::max(noseMove, std::fabs(p[noseTip].z - bind[noseTip].z));
    for (const vornVec3& q : p) {
      ASSERT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z));
    }
  }
  const float length = bind[tip].x - bind[noseTip].x;
  // The swing must pass a tenth of the body: a fish 100 units long needs more than 10.
  EXPECT_GT(tipMax - tipMin, 0.1f * length) << "the tail beats";
  EXPECT_LT(noseMove, tipMax - tipMin) << "the head swings less than the tail";
}

TEST_F(DemoDataTest, TextEntryFontTypesEveryCharacterForward) {
  std::vector<uint8_t> bytes = Bytes(Run() / "font" / "sevilla_decor.fnt");
  vornVfntFile font;
  ASSERT_TRUE(ReadVfntFile(bytes.data(), bytes.size(), &font));
  ASSERT_TRUE(font.glyphs['?'].Present());
  // Codes 32 to 126 are the printable ASCII characters, the space among them.
  for (int c = 32; c < 127; ++c) {
    const vornVfntGlyph& g = font.glyphs[static_cast<size_t>(c)];
    ASSERT_TRUE(g.Present()) << "code " << c;
    // The three parts add up to the step to the next character. A blank glyph of width 0 still
    // passes when the space around it is positive.
    EXPECT_GT(g.pre + g.w + g.post, 0) << "code " << c;
  }
}

}  // namespace
