// The pieces of the match-3 board: one small object per piece that knows its
// kind, glides from cell to cell and draws its animation with the effects the
// board asks for. The board keeps a pointer to each piece in its cell and
// decides where pieces go; cGameObjMgr makes and owns them all.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/c_vorn.h"
#include "engine/draw/animation.h"
#include "engine/util/geometry.h"
#include "engine/util/tick_timer.h"
#include "engine/util/vorn_array.h"

enum class PieceKind : int32_t {
  Plain = 0,
  Universal = 1,
  Box = 2,
  Crab = 3,
  Meduza = 4,
  Monet = 5,
  Rakuska = 6,
  Key = 7,
  Sunduk = 8,
  Star = 9,
  UrchinBlack = 10,
  UrchinBlue = 11,
  UrchinViolet = 12,
  Ustrica = 13,
  Bomb = 14,
  Clock = 15,
  Groza = 16,
};
constexpr int kPieceKindCount = 17;

// One-cell moves of cGameObj::Step.
enum class PieceDirection : int32_t { Up = 4, Right = 5, Down = 6, Left = 7 };

enum class PieceEffect : int32_t {
  Wobble = 0,  // the idle hint
  Pulse = 1,   // the selection glow
  Appear = 2,  // growing in when new
};

class cGameObj : public vornBasic {
 public:
  static constexpr float kGlideSpeed = 600.0f;  // px/s
  static constexpr float kCellStep = 64.0f;

  explicit cGameObj(PieceKind kind = PieceKind::Plain);
  ~cGameObj() override = default;
  cGameObj(const cGameObj&) = delete;
  cGameObj& operator=(const cGameObj&) = delete;

  // Position, target, alpha, motion, direction and speed; null is ignored.
  virtual void CopyFrom(const cGameObj* other);
  virtual PieceKind GetKind() const { return m_kind; }
  virtual void Update(float dt);
  virtual void Render(float /*dx*/, float /*dy*/) {}
  virtual void SetPosition(float x, float y) { Place(x, y); }
  // Position and target both; the piece stands still.
  virtual void Place(float x, float y);
  virtual vornVec2 GetPosition() const { return vornVec2(m_x, m_y); }
  virtual void SetSpeed(float pxPerSecond) { m_speed = pxPerSecond; }
  virtual void SetAlpha(int alpha) { m_alpha = alpha; }
  // A one-cell glide; with instant the piece stays where it is drawn and only
  // the direction is recorded (the board moves pieces without animation).
  virtual void Step(PieceDirection direction, bool instant);
  virtual void MoveTo(float x, float y);
  virtual bool IsMoving() const { return m_moving; }
  virtual int32_t GetDirection() const { return m_direction; }
  virtual void StartEffect(PieceEffect /*effect*/) {}

  vornVec2 GetTarget() const { return vornVec2(m_targetX, m_targetY); }
  float GetSpeed() const { return m_speed; }
  int GetAlpha() const { return m_alpha; }

 protected:
  PieceKind m_kind;
  float m_x = 0.0f, m_y = 0.0f;
  float m_targetX = 0.0f, m_targetY = 0.0f;
  int32_t m_alpha = 255;
  bool m_moving = false;
  int32_t m_direction = 0;
  float m_speed = kGlideSpeed;
};

// How a piece's animation starts.
enum class PieceStart { Playing, FirstFrame, SecondFrame, RandomFrame };

// A piece drawn with its own copy of a resource animation.
class cGO_ObjAni : public cGameObj {
 public:
  cGO_ObjAni(PieceKind kind, const char* animationName, PieceStart start);

  void Update(float dt) override;
  void Render(float dx, float dy) override;
  void StartEffect(PieceEffect effect) override;
  virtual vornAnimation* GetAnimation() { return m_animation.get(); }

 protected:
  // The animation in white with the piece's alpha, blended as given.
  void DrawAnimation(float x, float y, float angle, float scale, uint32_t blend, int alpha);

  std::unique_ptr<vornAnimation> m_animation;
  float m_wobble = 0.0f;
  float m_wobbleTurn = 0.0f;
  float m_wobblePhase = 0.0f;
  float m_pulse = 1.5f;  // 1.5 and above: off
  float m_grow = 1.0f;   // 1: done
  float m_lastDt = 0.0f;
};

// The wildcard: matches every kind, sparkles now and then, and shows the
// same frame as every other wildcard on the board.
class cGO_Universal : public cGO_ObjAni {
 public:
  static constexpr float kSparkleSecondsPerFrame = 0.0625f;

  cGO_Universal();
  void Update(float dt) override;
  void Render(float dx, float dy) override;

 private:
  std::unique_ptr<vornAnimation> m_sparkle;
  vornTickTimer m_sparkleTimer;
};

class cGO_Box : public cGO_ObjAni {
 public:
  cGO_Box() : cGO_ObjAni(PieceKind::Box, "aniBox", PieceStart::FirstFrame) {}
};
class cGO_Meduza : public cGO_ObjAni {
 public:
  cGO_Meduza() : cGO_ObjAni(PieceKind::Meduza, "aniMeduza", PieceStart::Playing) {}
};
class cGO_Monet : public cGO_ObjAni {
 public:
  cGO_Monet() : cGO_ObjAni(PieceKind::Monet, "aniMonet", PieceStart::FirstFrame) {}
};
class cGO_Rakuska : public cGO_ObjAni {
 public:
  cGO_Rakuska() : cGO_ObjAni(PieceKind::Rakuska, "rakuska", PieceStart::FirstFrame) {}
};
class cGO_Key : public cGO_ObjAni {
 public:
  cGO_Key() : cGO_ObjAni(PieceKind::Key, "key", PieceStart::Playing) {}
};
// The chest: a large picture drawn at a fixed offset, facing the board's
// middle, without effects.
class cGO_Sunduk : public cGO_ObjAni {
 public:
  static constexpr float kScale = 0.45f;

  cGO_Sunduk() : cGO_ObjAni(PieceKind::Sunduk, "sunduk", PieceStart::SecondFrame) {}
  void Render(float dx, float dy) override;
};
class cGO_Star : public cGO_ObjAni {
 public:
  cGO_Star() : cGO_ObjAni(PieceKind::Star, "aniStar", PieceStart::RandomFrame) {}
};
class cGO_UrchinBlack : public cGO_ObjAni {
 public:
  cGO_UrchinBlack() : cGO_ObjAni(PieceKind::UrchinBlack, "seaurchin_black", PieceStart::RandomFrame) {}
};
class cGO_UrchinBlue : public cGO_ObjAni {
 public:
  cGO_UrchinBlue() : cGO_ObjAni(PieceKind::UrchinBlue, "seaurchin_blue", PieceStart::RandomFrame) {}
};
class cGO_UrchinViolet : public cGO_ObjAni {
 public:
  cGO_UrchinViolet() : cGO_ObjAni(PieceKind::UrchinViolet, "seaurchin_violet", PieceStart::RandomFrame) {}
};
class cGO_Ustrica : public cGO_ObjAni {
 public:
  cGO_Ustrica() : cGO_ObjAni(PieceKind::Ustrica, "aniUstrica", PieceStart::Playing) {}
};
class cGO_Bomb : public cGO_ObjAni {
 public:
  cGO_Bomb() : cGO_ObjAni(PieceKind::Bomb, "bomb", PieceStart::RandomFrame) {}
};
class cGO_Clock : public cGO_ObjAni {
 public:
  cGO_Clock() : cGO_ObjAni(PieceKind::Clock, "clock", PieceStart::RandomFrame) {}
};
class cGO_Groza : public cGO_ObjAni {
 public:
  cGO_Groza() : cGO_ObjAni(PieceKind::Groza, "groza", PieceStart::RandomFrame) {}
};

class cCrab;
class cGameObjMgr;

// The crab on the board: drives its own crab character. While it walks the
// whole board slows down; it walks slower still.
class cGO_Crab : public cGameObj {
 public:
  static constexpr float kCrabSpeed = 160.0f;
  static constexpr float kBoardSlowSpeed = 200.0f;

  explicit cGO_Crab(cGameObjMgr* manager);
  ~cGO_Crab() override;

  void Update(float dt) override;
  void Render(float dx, float dy) override;
  void Step(PieceDirection direction, bool instant) override;

  cCrab* GetCrab() const { return m_crab.get(); }
  bool IsWalking() const { return m_walking; }

 private:
  void SetBoardSpeed(float pxPerSecond);

  cGameObjMgr* m_manager;
  std::unique_ptr<cCrab> m_crab;
  bool m_walking = false;
};

// Makes the pieces by kind and owns them, in creation order.
class cGameObjMgr : public vornBasic {
 public:
  cGameObjMgr() = default;
  ~cGameObjMgr() override;
  cGameObjMgr(const cGameObjMgr&) = delete;
  cGameObjMgr& operator=(const cGameObjMgr&) = delete;

  // A code outside 1..16 gives a Plain piece. A new wildcard takes the frame
  // of the first one already made, and all are set to it.
  cGameObj* Create(int32_t kind);
  // Deletes the piece when this manager holds it; nothing otherwise.
  void Remove(cGameObj* piece);
  void Clear();
  void UpdateAll(float dt);

  int Count() const { return m_items.Count(); }
  cGameObj* At(int i) const { return i >= 0 && i < m_items.Count() ? m_items[i] : nullptr; }

 private:
  vornArray<cGameObj*> m_items;
};
