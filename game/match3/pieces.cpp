/*
 * Moves, animates and draws the board's pieces, and makes and deletes them. The manager creates a
 * piece by kind; Step and MoveTo give it a target, Update glides it there and Render draws it.
 * Effects are started by StartEffect but advance inside Render, using the frame time that Update
 * left behind, so Update has to run first. The crab reaches back through the manager to change the
 * speed of the whole board, which is why pieces leave the list before they are deleted.
 */
#include "game/match3/pieces.h"

#include <cmath>

#include "engine/draw/batch_types.h"
#include "engine/util/engine_override.h"
#include "game/match3/board_resources.h"
#include "game/match3/white_alpha.h"
#include "game/profile/profile_files.h"
#include "game/scene/crab.h"

// ---- cGameObj

cGameObj::cGameObj(PieceKind kind) : m_kind(kind) { vornApplyEngineOverride(m_engine); }

// The kind stays as it was, and so do a derived piece's animation and effects, since only base
// fields are read.
void cGameObj::CopyFrom(const cGameObj* other) {
  if (!other) return;
  m_x = other->m_x;
  m_y = other->m_y;
  m_targetX = other->m_targetX;
  m_targetY = other->m_targetY;
  m_alpha = other->m_alpha;
  m_moving = other->m_moving;
  m_direction = other->m_direction;
  m_speed = other->m_speed;
}

void cGameObj::Update(float dt) {
  if (!m_moving) return;
  vornVec2 p(m_x, m_y);
  // The distance is taken before the move: an update that starts 9 px away leaves m_moving set
  // however far it gets, and one that starts less than 3 px away snaps to the target.
  const float d = p.DistanceTo(m_targetX, m_targetY);
  p.MoveToward(m_speed * dt, m_targetX, m_targetY);
  m_x = p.x;
  m_y = p.y;
  // Stopping one update after the arrival lets the board see the last move.
  if (d < 3.0f) {
    m_x = m_targetX;
    m_y = m_targetY;
    m_moving = false;
  }
}

void cGameObj::Place(float x, float y) {
  m_x = m_targetX = x;
  m_y = m_targetY = y;
  m_moving = false;
}

void cGameObj::Step(PieceDirection direction, bool instant) {
  m_direction = static_cast<int32_t>(direction);
  // The step counts from where the piece is now, so it should rest on its cell first. An instant
  // step of a gliding piece makes its current place the target, and the next Update stops it
  // there.
  m_targetX = m_x;
  m_targetY = m_y;
  if (instant) return;
  m_moving = true;
  switch (direction) {
    case PieceDirection::Up: m_targetY -= kCellStep; break;
    case PieceDirection::Right: m_targetX += kCellStep; break;
    case PieceDirection::Down: m_targetY += kCellStep; break;
    case PieceDirection::Left: m_targetX -= kCellStep; break;
  }
}

void cGameObj::MoveTo(float x, float y) {
  m_targetX = x;
  m_targetY = y;
  m_moving = true;
}

// ---- cGO_ObjAni

cGO_ObjAni::cGO_ObjAni(PieceKind kind, const char* animationName, PieceStart start) : cGameObj(kind) {
  // Each piece has its own copy, so its frame, colour and flip can change alone. An unknown name
  // leaves m_animation null, which Update and Render check for.
  const vornAnimation* source = FindBoardAnimation(animationName);
  if (!source) return;
  m_animation = std::make_unique<vornAnimation>(*source);
  switch (start) {
    case PieceStart::Playing: m_animation->Play(); break;
    case PieceStart::FirstFrame: m_animation->SetFrame(0); break;
    case PieceStart::SecondFrame: m_animation->SetFrame(1); break;
    case PieceStart::RandomFrame:
      m_animation->Play();
      if (m_engine) m_animation->SetFrame(m_engine->RandomInt(0, m_animation->frames - 1));
      break;
  }
}

void cGO_ObjAni::Update(float dt) {
  if (m_animation) m_animation->Update(dt);
  // Render has no time argument and advances the effects by this value; drawing twice per update
  // would run them at double speed.
  m_lastDt = dt;
  cGameObj::Update(dt);
}

void cGO_ObjAni::StartEffect(PieceEffect effect) {
  // A request for an effect already running is ignored. Pulse goes from 1.0 to 1.5 at 2 per
  // second, so it lasts 0.25 s; Appear goes from 0 to 1 at 5 per second, 0.2 s.
  switch (effect) {
    case PieceEffect::Wobble:
      if (m_wobble <= 0.0f) {
        m_wobble = 3.0f;
        m_wobbleTurn = 0.0f;
        m_wobblePhase = 0.0f;
      }
      break;
    case PieceEffect::Pulse:
      if (m_pulse >= 1.5f) m_pulse = 1.0f;
      break;
    case PieceEffect::Appear:
      if (m_grow >= 1.0f) m_grow = 0.0f;
      break;
  }
}

void cGO_ObjAni::DrawAnimation(float x, float y, float angle, float scale, uint32_t blend, int alpha) {
  // Set on every call because the piece and its glow share one quad; the glow's blend would
  // otherwise stay for the next draw. Callers make sure m_animation exists.
  m_animation->quad.blend = blend;
  m_animation->SetColor(WhiteAlpha255(static_cast<float>(alpha)), -1);
  m_animation->DrawTransformed(x, y, angle, scale, scale);
}

void cGO_ObjAni::Render(float dx, float dy) {
  if (!m_animation) return;
  if (m_wobble > 0.0f) {
    // The wobble holds the other effects until it ends (after 0.6 s).
    m_wobblePhase += 50.0f * m_lastDt;
    // m_wobble is both the countdown and the swing in pixels, from 3 down to 0, so the shaking
    // dies away as it ends.
    m_wobble -= 5.0f * m_lastDt;
    m_wobbleTurn -= 10.0f * m_lastDt;
    vornVec2 p(m_x, m_y);
    const float turn = m_wobbleTurn + m_wobblePhase;
    p.MoveAlong(m_wobble * std::sin(turn), turn);
    DrawAnimation(p.x + dx, p.y + dy, std::sin(m_wobbleTurn), 1.0f, ALPHABLEND, m_alpha);
    return;
  }
  DrawAnimation(m_x + dx, m_y + dy, 0.0f, m_grow, ALPHABLEND, m_alpha);
  if (m_grow < 1.0f)
    m_grow += 5.0f * m_lastDt;
  else
    m_grow = 1.0f;
  // The pulse counts on for a box too, so that it ends there as well, but no glow is drawn.
  if (m_pulse < 1.5f) {
    m_pulse += 2.0f * m_lastDt;
    // The glow fades from about 140 to nothing; clamped so a long frame
    // cannot wrap it into an opaque flash.
    if (m_kind != PieceKind::Box)
      DrawAnimation(m_x + dx, m_y + dy, 0.0f, m_pulse, 0u, static_cast<int>(AlphaByte(255.0f * (1.55f - m_pulse))));
  }
}

// ---- cGO_Universal

cGO_Universal::cGO_Universal() : cGO_ObjAni(PieceKind::Universal, "aniRom", PieceStart::Playing) {
  if (const vornAnimation* s = FindBoardAnimation("aniSplash")) {
    m_sparkle = std::make_unique<vornAnimation>(*s);
    m_sparkle->secondsPerFrame = kSparkleSecondsPerFrame;
    m_sparkle->Play();
  }
  // The pause is drawn anew each time, so wildcards need not sparkle together; without an engine
  // it is the middle value, 3500.
  m_sparkleTimer.Restart(m_engine ? static_cast<uint32_t>(m_engine->RandomInt(2000, 5000)) : 3500u);
}

void cGO_Universal::Update(float dt) {
  cGO_ObjAni::Update(dt);
  if (m_sparkle) m_sparkle->Update(dt);
  if (vornTickCount() - m_sparkleTimer.start > m_sparkleTimer.period) {
    m_sparkleTimer.Restart(m_engine ? static_cast<uint32_t>(m_engine->RandomInt(2000, 5000)) : 3500u);
    if (m_sparkle) m_sparkle->Play();
  }
}

void cGO_Universal::Render(float dx, float dy) {
  cGO_ObjAni::Render(dx, dy);
  if (m_alpha >= 80) m_alpha = 79;
  if (!m_sparkle) return;
  m_sparkle->SetColor(WhiteAlpha255(static_cast<float>(m_alpha)), -1);
  m_sparkle->Draw(m_x + dx - 5.0f, m_y + dy - 5.0f);
}

// ---- cGO_Sunduk

void cGO_Sunduk::Render(float dx, float dy) {
  if (!m_animation) return;
  // Worked out on every draw, as the piece may have crossed the middle: 512 is half of 16 cells of
  // 64 px. The base Render is not called, so effects do not advance.
  const bool mirrored = m_x > 512.0f;
  m_animation->SetFlip(mirrored, false, false);
  DrawAnimation(m_x + dx + (mirrored ? 16.0f : 2.0f), m_y + dy + 13.0f, 0.0f, kScale, ALPHABLEND, m_alpha);
}

// ---- cGO_Crab

cGO_Crab::cGO_Crab(cGameObjMgr* manager)
    : cGameObj(PieceKind::Crab), m_manager(manager), m_crab(std::make_unique<cCrab>()) {
  m_speed = kCrabSpeed;
}

// A crab removed in mid-walk would otherwise leave the board slow. The manager must outlive its
// crabs.
cGO_Crab::~cGO_Crab() { SetBoardSpeed(kGlideSpeed); }

void cGO_Crab::SetBoardSpeed(float pxPerSecond) {
  if (!m_manager) return;
  // The crab is in this list too, so Step and Update put its own speed back afterwards.
  for (int i = 0; i < m_manager->Count(); ++i) m_manager->At(i)->SetSpeed(pxPerSecond);
}

void cGO_Crab::Update(float dt) {
  m_crab->Update(dt);
  cGameObj::Update(dt);
  // The base Update clears m_moving, so this test must follow it. MoveTo does not set m_walking,
  // so it never slows the board.
  if (!m_moving && m_walking) {
    m_walking = false;
    m_crab->StopWalk();
    SetBoardSpeed(kGlideSpeed);
    m_speed = kCrabSpeed;
  }
}

void cGO_Crab::Render(float dx, float dy) {
  m_crab->SetAlpha(m_alpha);
  m_crab->Render(m_x + dx, m_y + dy);
}

void cGO_Crab::Step(PieceDirection direction, bool instant) {
  cGameObj::Step(direction, instant);
  if (instant || !m_moving) return;
  m_walking = true;
  m_crab->StartWalk();
  if (m_engine) m_engine->PlayStreamOnce("crab_walk.ogg", g_profile.soundVolume);
  // The board gets 200 px/s first, then the crab takes back its 160, which makes one cell last
  // about 64 / 160 = 0.4 s.
  SetBoardSpeed(kBoardSlowSpeed);
  m_speed = kCrabSpeed;
}

// ---- cGameObjMgr

cGameObjMgr::~cGameObjMgr() {
  Clear();
  m_items.Free();
}

cGameObj* cGameObjMgr::Create(int32_t kind) {
  cGameObj* piece = nullptr;
  switch (static_cast<PieceKind>(kind)) {
    case PieceKind::Universal: piece = new cGO_Universal(); break;
    case PieceKind::Box: piece = new cGO_Box(); break;
    case PieceKind::Crab: piece = new cGO_Crab(this); break;
    case PieceKind::Meduza: piece = new cGO_Meduza(); break;
    case PieceKind::Monet: piece = new cGO_Monet(); break;
    case PieceKind::Rakuska: piece = new cGO_Rakuska(); break;
    case PieceKind::Key: piece = new cGO_Key(); break;
    case PieceKind::Sunduk: piece = new cGO_Sunduk(); break;
    case PieceKind::Star: piece = new cGO_Star(); break;
    case PieceKind::UrchinBlack: piece = new cGO_UrchinBlack(); break;
    case PieceKind::UrchinBlue: piece = new cGO_UrchinBlue(); break;
    case PieceKind::UrchinViolet: piece = new cGO_UrchinViolet(); break;
    case PieceKind::Ustrica: piece = new cGO_Ustrica(); break;
    case PieceKind::Bomb: piece = new cGO_Bomb(); break;
    case PieceKind::Clock: piece = new cGO_Clock(); break;
    case PieceKind::Groza: piece = new cGO_Groza(); break;
    default: piece = new cGameObj(PieceKind::Plain); break;
  }
  if (piece->GetKind() == PieceKind::Universal) {
    // The new piece is not in the list yet, so this finds an older wildcard. If that one is at
    // frame 5, the new one and all others go to 5; with none on the board it is 0. The casts hold
    // because Create makes Universal pieces only as cGO_Universal.
    int frame = 0;
    for (int i = 0; i < m_items.Count(); ++i) {
      if (m_items[i]->GetKind() != PieceKind::Universal) continue;
      if (vornAnimation* a = static_cast<cGO_ObjAni*>(m_items[i])->GetAnimation()) frame = a->currentFrame;
      break;
    }
    if (vornAnimation* a = static_cast<cGO_ObjAni*>(piece)->GetAnimation()) a->SetFrame(frame);
    for (int i = 0; i < m_items.Count(); ++i) {
      if (m_items[i]->GetKind() != PieceKind::Universal) continue;
      if (vornAnimation* a = static_cast<cGO_ObjAni*>(m_items[i])->GetAnimation()) a->SetFrame(frame);
    }
  }
  m_items.PushBack(piece);
  return piece;
}

void cGameObjMgr::Remove(cGameObj* piece) {
  for (int i = 0; i < m_items.Count(); ++i) {
    if (m_items[i] != piece) continue;
    // Out of the list first: a piece's destructor may walk the others.
    m_items.RemoveAt(i);
    delete piece;
    return;
  }
}

void cGameObjMgr::Clear() {
  // Detach the whole list before deleting, so no destructor can reach a piece
  // already deleted.
  vornArray<cGameObj*> old = m_items;
  m_items.Init(0);
  for (int i = 0; i < old.Count(); ++i) delete old[i];
  old.Free();
}

void cGameObjMgr::UpdateAll(float dt) {
  for (int i = 0; i < m_items.Count(); ++i) m_items[i]->Update(dt);
}
