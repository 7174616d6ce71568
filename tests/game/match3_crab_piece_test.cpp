// The crab piece: made by the manager for kind 3, walks one cell at its own
// speed while slowing the whole board, plays its walk sound and legs, and
// gives the board its speed back when it stops or goes away.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/draw/animation.h"
#include "engine/draw/sprite.h"
#include "game/match3/pieces.h"
#include "game/scene/crab.h"
#include "support/match3_rig.h"

namespace {

const char kCrabScript[] =
    "TEXTURE t_crab { FILENAME = \"crab.png\" }\n"
    "SPRITE crab_telo { TEXTURE = t_crab RECT = 0, 0, 64, 64 HOTSPOT = 32, 32 }\n"
    "ANIMATION crab_walk1 { TEXTURE = t_crab RECT = 0, 64, 64, 64 HOTSPOT = 32, 32 FRAMES = 2 FPS = 10 "
    "MODE = LOOP }\n"
    "ANIMATION crab_walk2 { TEXTURE = t_crab RECT = 0, 128, 64, 64 HOTSPOT = 32, 32 FRAMES = 2 FPS = 10 "
    "MODE = LOOP }\n";

class CrabPiece : public ::testing::Test {
 protected:
  CrabPiece() {
    rig.engine.AddTextureFile("crab.png", 128, 256);
    rig.res.LoadScriptText("crab_piece.vrc", kCrabScript, static_cast<int>(std::strlen(kCrabScript)));
  }
  cGO_Crab* MakeCrab() {
    cGameObj* p = pieces.Create(static_cast<int32_t>(PieceKind::Crab));
    EXPECT_EQ(p->GetKind(), PieceKind::Crab);
    auto* crab = dynamic_cast<cGO_Crab*>(p);
    EXPECT_NE(crab, nullptr);
    return crab;
  }
  void ExpectBoardSpeed(float speed, const cGameObj* except) {
    for (int i = 0; i < pieces.Count(); ++i)
      if (pieces.At(i) != except) EXPECT_FLOAT_EQ(pieces.At(i)->GetSpeed(), speed) << "piece " << i;
  }

  Match3Rig rig;
  cGameObjMgr pieces;
};

TEST_F(CrabPiece, WalkSlowsTheBoardAndStoppingRestoresIt) {
  pieces.Create(static_cast<int32_t>(PieceKind::Star));
  pieces.Create(static_cast<int32_t>(PieceKind::Bomb));
  cGO_Crab* crab = MakeCrab();
  ASSERT_NE(crab, nullptr);
  EXPECT_FLOAT_EQ(crab->GetSpeed(), cGO_Crab::kCrabSpeed);
  crab->Place(100, 200);

  // An instant step only records the direction: no walk.
  crab->Step(PieceDirection::Down, true);
  EXPECT_FALSE(crab->IsWalking());
  EXPECT_TRUE(rig.engine.streams.empty());
  ExpectBoardSpeed(cGameObj::kGlideSpeed, crab);

  crab->Step(PieceDirection::Right, false);
  EXPECT_TRUE(crab->IsWalking());
  EXPECT_TRUE(crab->GetCrab()->IsWalking());  // the legs move
  ASSERT_EQ(rig.engine.streams.size(), 1u);
  EXPECT_EQ(rig.engine.streams[0], "crab_walk.ogg");
  ExpectBoardSpeed(cGO_Crab::kBoardSlowSpeed, crab);
  EXPECT_FLOAT_EQ(crab->GetSpeed(), cGO_Crab::kCrabSpeed);

  // 64 px at 160 px/s: still walking after a third of a second.
  for (int i = 0; i < 20; ++i) crab->Update(1.0f / 60.0f);
  EXPECT_TRUE(crab->IsWalking());
  EXPECT_NEAR(crab->GetPosition().x, 100.0f + 160.0f * 20.0f / 60.0f, 0.01f);
  ExpectBoardSpeed(cGO_Crab::kBoardSlowSpeed, crab);

  for (int i = 0; i < 20 && crab->IsMoving(); ++i) crab->Update(1.0f / 60.0f);
  crab->Update(1.0f / 60.0f);
  EXPECT_FALSE(crab->IsMoving());
  EXPECT_FALSE(crab->IsWalking());
  EXPECT_FALSE(crab->GetCrab()->IsWalking());
  EXPECT_FLOAT_EQ(crab->GetPosition().x, 164.0f);
  EXPECT_FLOAT_EQ(crab->GetPosition().y, 200.0f);
  ExpectBoardSpeed(cGameObj::kGlideSpeed, crab);
  EXPECT_FLOAT_EQ(crab->GetSpeed(), cGO_Crab::kCrabSpeed);
}

TEST_F(CrabPiece, RemovingAWalkingCrabRestoresTheBoardSpeed) {
  cGameObj* star = pieces.Create(static_cast<int32_t>(PieceKind::Star));
  cGO_Crab* crab = MakeCrab();
  ASSERT_NE(crab, nullptr);
  crab->Step(PieceDirection::Up, false);
  EXPECT_FLOAT_EQ(star->GetSpeed(), cGO_Crab::kBoardSlowSpeed);
  pieces.Remove(crab);
  EXPECT_EQ(pieces.Count(), 1);
  EXPECT_FLOAT_EQ(star->GetSpeed(), cGameObj::kGlideSpeed);
}

TEST_F(CrabPiece, ClearAndTheManagerEndWithACrabAmongThePieces) {
  // The crab's destructor walks the manager: it must never reach a piece
  // already deleted (ASan catches it).
  pieces.Create(static_cast<int32_t>(PieceKind::Universal));
  MakeCrab()->Step(PieceDirection::Left, false);
  pieces.Create(static_cast<int32_t>(PieceKind::Clock));
  pieces.Clear();
  EXPECT_EQ(pieces.Count(), 0);
  auto* later = new cGameObjMgr();
  later->Create(static_cast<int32_t>(PieceKind::Box));
  later->Create(static_cast<int32_t>(PieceKind::Crab));
  later->Create(static_cast<int32_t>(PieceKind::Box));
  delete later;
}

TEST_F(CrabPiece, DrawsItsCrabAtThePieceWithItsAlpha) {
  cGO_Crab* crab = MakeCrab();
  ASSERT_NE(crab, nullptr);
  crab->Place(300, 400);
  crab->SetAlpha(128);
  rig.engine.quads.clear();
  crab->Render(5, -7);
  ASSERT_FALSE(rig.engine.quads.empty());
  ASSERT_NE(crab->GetCrab()->GetPart(cCrab::kBody), nullptr);
  // Every part is centred on the piece plus the offset, in the piece's alpha.
  int centred = 0;
  for (const vornQuad& q : rig.engine.quads) {
    EXPECT_EQ(q.v[0].color >> 24, 128u);
    const float cx = (q.v[0].x + q.v[2].x) / 2, cy = (q.v[0].y + q.v[2].y) / 2;
    if (std::abs(cx - 305.0f) < 0.5f && std::abs(cy - 393.0f) < 0.5f) ++centred;
  }
  EXPECT_GE(centred, 1);
}

}  // namespace
