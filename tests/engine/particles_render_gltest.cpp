// A particle effect drawn through the OpenGL device into a render target,
// and the target drawn back to the screen.
#include <gtest/gtest.h>

#include <vector>

#include "engine/draw/animation.h"
#include "engine/draw/sprite.h"
#include "engine/particles/particle_effect.h"
#include "pack_fixture.h"
#include "particles_fixture.h"
#include "support/gl_engine.h"

TEST(EffectOnGl, AnEffectDrawnIntoARenderTargetShowsItsParticles) {
  GlEngine g;
  START_OR_SKIP(g, 1024, 768);
  // Born over a 200 x 100 rectangle centred on the emitter, 4 x 4 white particles.
  vornEffectDefinition d = effect_test::Basic();
  d.spawnShape = SPAWN_RECT;
  effect_test::SetKeys(d, CURVE_EMISSION, {{2000, 0}});
  effect_test::SetKeys(d, CURVE_AREA_WIDTH, {{200, 0}});
  effect_test::SetKeys(d, CURVE_AREA_HEIGHT, {{100, 0}});
  std::vector<uint8_t> bytes;
  // The definition goes through a real file in a pack folder, so the effect below is loaded by
  // name.
  WriteEffectDefinition(d, 11, &bytes);
  pack_test::TempDir dir;
  pack_test::WriteFile(dir.path() / "fx" / "cloud.psfv", bytes);
  ASSERT_TRUE(g.vorn->AddPack(dir.str().c_str(), false));

  vornTexture* white = g.vorn->CreateTexture(4, 4);
  ASSERT_NE(white, nullptr);
  uint32_t* texels = g.vorn->LockTexture(white, false, 0, 0, 0, 0);
  ASSERT_NE(texels, nullptr);
  // Opaque white texels let a covered pixel read back as exactly 0xFFFFFF.
  for (int i = 0; i < 16; ++i) texels[i] = 0xFFFFFFFFu;
  g.vorn->UnlockTexture(white);
  vornTarget* target = g.vorn->CreateRenderTarget(1024, 768, false);
  ASSERT_NE(target, nullptr);
  {
    // The inner block ends the effect and the sprite before the target and texture they use are
    // freed.
    const vornAnimation particle(white, 1, 0.0f, 0, 0, 4, 4);
    vornParticleEffect fx("fx\\cloud.psfv", &particle);
    fx.StartAt(400, 300);
    // Ten steps make 0.2 s, shorter than the life of 1 s, so no particle dies before the drawing.
    for (int u = 0; u < 10; ++u) fx.Update(0.02f);
    ASSERT_GT(fx.count, 100);

    ASSERT_TRUE(g.vorn->BeginScene(target));
    g.vorn->ClearTarget(0xFF102030);
    fx.Render();
    g.vorn->EndScene();
    vornSprite captured(g.vorn->GetTargetTexture(target), 0, 0, 1024, 768);
    ASSERT_TRUE(g.vorn->BeginScene(nullptr));
    // The screen is cleared to red, unlike the target's background. A pixel the captured sprite
    // fails to cover therefore counts as stray.
    g.vorn->ClearTarget(0xFFFF0000);
    captured.Draw(0, 0);
    g.vorn->EndScene();
  }
  const auto px = g.Read();
  // The rectangle around (400, 300) spans x 300 to 500 and y 250 to 350; adding the particle's 4
  // pixels gives the limits 504 and 354 below.
  int lit = 0, stray = 0;
  for (int y = 0; y < 768; ++y) {
    for (int x = 0; x < 1024; ++x) {
      const uint32_t c = g.At(px, x, y);
      if (c == 0x102030) continue;
      // Births lie inside the rectangle; a particle reaches 4 pixels past it.
      const bool inside = x >= 300 && x < 504 && y >= 250 && y < 354;
      if (inside && c == 0xFFFFFF) {
        ++lit;
      } else {
        ++stray;
      }
    }
  }
  // At 16 pixels each, this takes more than 62 particles' worth of area.
  EXPECT_GT(lit, 1000);
  EXPECT_EQ(stray, 0);
  g.vorn->FreeRenderTarget(target);
  g.vorn->FreeTexture(white);
  g.vorn->DropPack(dir.str().c_str());
}
