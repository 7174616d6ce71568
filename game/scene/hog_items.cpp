/*
 * Runs the findable items of hidden-object levels and the oyster cards of memory levels, two state
 * machines stepped by Update and drawn by Render. Outside code starts a change with SetState, and
 * Update carries it through its timed steps to a resting state or to the dead flag. Both kinds
 * draw with copies they own and delete, because each object tints, blends or plays its pictures on
 * its own. Opacity is kept as a fraction and becomes a colour only when it is handed to a sprite
 * or animation.
 */
#include "game/scene/hog_items.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/diag_log.h"
#include "engine/draw/animation.h"
#include "engine/draw/batch_types.h"
#include "engine/draw/sprite.h"
#include "engine/res/res_mgr.h"
#include "game/app/app_globals.h"
#include "game/profile/profile_files.h"
#include "game/scene/aquarium.h"
#include "game/scene/effects.h"

namespace {

// White with the alpha byte trunc(a x 255); a is kept to 0..1 so that it
// never spills into the colour bytes.
uint32_t AlphaWhite(float a) {
  // Written as a negated test so that a NaN also becomes 0. An alpha of 0.5 gives 127, that is
  // 0x7FFFFFFF.
  if (!(a > 0.0f)) a = 0.0f;
  if (a > 1.0f) a = 1.0f;
  return (static_cast<uint32_t>(a * 255.0f) << 24) | 0x00FFFFFFu;
}

vornSprite* CopySprite(const vornSprite* s) { return s ? new vornSprite(*s) : nullptr; }
vornAnimation* CopyAnimation(const vornAnimation* a) { return a ? new vornAnimation(*a) : nullptr; }

// A copy of a resource the object draws with its own colour and frame; the
// name only tells what is missing.
vornSprite* OwnCopy(vornSprite* resource, const char* name) {
  // Only logged: the copy is then null, and the object lives on without that picture.
  if (!resource) vorn::DiagLog("scene: sprite %s is not declared", name);
  return CopySprite(resource);
}

vornAnimation* OwnCopy(vornAnimation* resource, const char* name) {
  if (!resource) vorn::DiagLog("scene: animation %s is not declared", name);
  return CopyAnimation(resource);
}

}  // namespace

// ---------------------------------------------------------------- HOGObj

float HOGObj::s_foundDepth = 0.0f;

// The box is worked out once from the hot spot and stays put when the item later swells and flies.
// A picture 100 wide with its hot spot at 50, placed at x 400 with scale 0.5, spans 375 to 425.
// Without a picture the box has no area, so it gives nothing to click.
HOGObj::HOGObj(float x, float y, float depth, float scale, const char* listName, const vornSprite* picture)
    : AquaObj(AQUA_HOG_ITEM),
      m_picture(CopySprite(picture)),
      m_glow(OwnCopy(g_resMgr ? g_resMgr->GetSprite("RayGlow") : nullptr, "RayGlow")),
      m_x(x),
      m_y(y),
      m_depth(depth),
      m_scale(scale),
      m_maxScale(std::max(1.2f, scale)) {
  if (listName) std::snprintf(m_name, sizeof m_name, "%s", listName);
  if (m_picture) {
    m_box.x1 = x - m_picture->hotX * scale;
    m_box.y1 = y - m_picture->hotY * scale;
    m_box.x2 = x + (m_picture->texW - m_picture->hotX) * scale;
    m_box.y2 = y + (m_picture->texH - m_picture->hotY) * scale;
  } else {
    m_box.x1 = m_box.x2 = x;
    m_box.y1 = m_box.y2 = y;
  }
  // Drawn first, then the second one.
  m_glowAngle = m_engine ? m_engine->RandomFloat(0.0f, 1.0f) : 0.0f;
  // Random starting angles keep the rays of neighbouring items from turning in step.
  m_secondAngle = m_engine ? m_engine->RandomFloat(0.0f, 1.0f) : 0.0f;
}

HOGObj::~HOGObj() {
  delete m_picture;
  delete m_glow;
}

// Only the number changes here; the sound, the new depth and the flight of a found item begin at
// its next Update.
void HOGObj::SetState(int32_t state) {
  m_state = state;
  if (state == 5) m_hintTime = 0.0f;
}

bool HOGObj::HitTest(float x, float y) const {
  if (m_state != 0 && m_state != 5) return false;
  return m_box.Contains(x, y);
}

void HOGObj::Update(float dt, AquaList&) {
  m_glowAngle += 2.0f * dt;
  m_secondAngle += 10.0f * dt;
  switch (m_state) {
    case 0:
      // A new item starts invisible and fades in over a third of a second.
      m_pictureAlpha = std::min(1.0f, m_pictureAlpha + 3.0f * dt);
      break;
    case 1:
      // State 1 lasts a single Update, so the sound plays once and the depth is taken once. The
      // first find gets -100, the second -100.001, and the smaller depth is drawn in front.
      m_state = 2;
      if (m_engine) m_engine->PlayStreamOnce("7.ogg", g_profile.soundVolume);
      m_depth = -100.0f - s_foundDepth;
      s_foundDepth += 0.001f;
      break;
    case 2:
      // The glow takes half a second to reach full, and that alone ends the swell.
      m_glowAlpha += 2.0f * dt;
      if (m_glowAlpha > 1.0f) {
        m_glowAlpha = 1.0f;
        m_state = 3;
      }
      // Growth is in proportion to the size: from 0.5 the limit of 1.2 is reached after about 0.44
      // s, while an item starting at 0.4 runs out of time just below it.
      m_scale = std::min(m_maxScale, m_scale + 2.0f * dt * m_scale);
      break;
    case 3:
      m_glowAlpha -= dt;
      // Picture and glow now fade together over one second, and the item is dead once they are
      // gone.
      m_pictureAlpha = m_glowAlpha;
      if (m_glowAlpha < 0.0f) {
        m_pictureAlpha = 0.0f;
        m_glowAlpha = 0.0f;
        m_dead = true;
      }
      break;
    case 4:
      // A retired item fades where it is, with no glow and no flight.
      m_pictureAlpha -= dt;
      if (m_pictureAlpha < 0.0f) {
        m_pictureAlpha = 0.0f;
        m_dead = true;
      }
      break;
    case 5:
      m_hintTime += dt;
      if (m_hintTime > 5.0f) m_state = 0;
      break;
    default: break;
  }
  // Tested after the switch, so an item found this frame already starts to move.
  if (m_state != 0 && m_state != 4 && m_state != 5) {
    vornVec2 p(m_x, m_y);
    // Each second closes about 63 percent of the remaining way. In the 1.5 s of swell and fade an
    // item 400 pixels off comes within about 90 of the centre.
    p.MoveToward(p.DistanceTo(512.0f, 384.0f) * dt, 512.0f, 384.0f);
    m_x = p.x;
    m_y = p.y;
  }
}

void HOGObj::Render() {
  if (m_glow && m_state != 0 && m_state != 4) {
    // A hint draws the rays twice as large as a find and at full strength, since m_glowAlpha is
    // still 0 before the item is found.
    if (m_state == 5) {
      m_glow->SetColor(0xFFFFFFFFu, -1);
      m_glow->DrawTransformed(m_x, m_y, m_glowAngle, 6.0f * m_scale, 0.0f);
      m_glow->DrawTransformed(m_x, m_y, m_secondAngle, 2.0f * m_scale, 0.0f);
    } else {
      m_glow->SetColor(AlphaWhite(m_glowAlpha), -1);
      m_glow->DrawTransformed(m_x, m_y, m_glowAngle, 3.0f * m_scale, 0.0f);
      m_glow->DrawTransformed(m_x, m_y, m_secondAngle, m_scale, 0.0f);
    }
  }
  if (!m_picture) return;
  // Set on every draw, because the shining pass below leaves the same sprite in the other blend
  // mode.
  m_picture->quad.blend = ALPHABLEND;
  m_picture->SetColor(AlphaWhite(m_pictureAlpha), -1);
  m_picture->DrawTransformed(m_x, m_y, 0.0f, m_scale, 0.0f);
  if (m_state != 0 && m_state != 4) {
    // A second, added pass at a third of the alpha makes it shine.
    const float a = m_pictureAlpha > 0.0f ? std::min(m_pictureAlpha, 1.0f) : 0.0f;
    m_picture->quad.blend = 0;  // added, the colour multiplying
    m_picture->SetColor((static_cast<uint32_t>(a * 85.0f) << 24) | 0x00FFFFFFu, -1);
    m_picture->DrawTransformed(m_x, m_y, 0.0f, m_scale, 0.0f);
  }
}

vornVec3& HOGObj::GetPosition(vornVec3& out) {
  out = vornVec3(m_x, m_y, m_depth);
  return out;
}

// Left x, right x and height of the box fixed at creation, not of the moving picture.
vornVec3& HOGObj::GetBounds(vornVec3& out) {
  out = vornVec3(m_box.x1, m_box.x2, m_box.y2 - m_box.y1);
  return out;
}

// ---------------------------------------------------------- OysterMiniObj

float CardPictureFactor(int shellFrame) {
  static constexpr float kFactors[] = {0.0f, 0.0f, 0.0f, 0.2f, 0.5f, 0.7f, 0.8f};
  // Guards both ends of the table, which covers frames 0 to 6 only. Since the size depends on the
  // frame alone, a shell closing in reverse shrinks the picture by the same steps.
  if (shellFrame < 0) return 0.0f;
  if (shellFrame >= 7) return 1.0f;
  return kFactors[shellFrame];
}

// The hit box hangs on the projected row and scale, so a card deeper in the scene gets a box to
// match its drawn size. The random timer staggers the cards: state 1 waits until it passes 1 at 3
// a second, which takes between 0.17 and 0.33 s.
OysterMiniObj::OysterMiniObj(int32_t card, float x, float height, float depth, const vornAnimation* picture)
    : AquaObj(AQUA_MEMORY_OYSTER),
      m_card(card),
      m_picture(CopyAnimation(picture)),
      m_shell(OwnCopy(g_resMgr ? g_resMgr->GetAnimation("oysterminiani") : nullptr, "oysterminiani")),
      m_shellPicture(OwnCopy(g_resMgr ? g_resMgr->GetSprite("oystermini1") : nullptr, "oystermini1")),
      m_halo(OwnCopy(g_resMgr ? g_resMgr->GetSprite("oystermini2") : nullptr, "oystermini2")),
      m_x(x),
      m_depth(depth) {
  float s = 1.0f;
  m_y = ProjectDepth(height, depth, &s);
  m_scale = s * 1.3f;
  m_box.x1 = x - 56.0f * m_scale;
  m_box.y1 = m_y - 35.0f * m_scale;
  m_box.x2 = x + 56.0f * m_scale;
  m_box.y2 = m_y + 20.0f * m_scale;
  if (m_picture) m_picture->Play();
  m_timer = m_engine ? m_engine->RandomFloat(0.0f, 0.5f) : 0.0f;
}

OysterMiniObj::~OysterMiniObj() {
  delete m_picture;
  delete m_shell;
  delete m_shellPicture;
  delete m_halo;
}

// From here on GetCard gives -1 and Render leaves the picture out, as the bubble shows it instead.
// The bubble starts where the picture of an open shell rests, 32 scaled pixels above the oyster.
void OysterMiniObj::SetFound() {
  m_found = true;
  // The picture rises away in a bubble.
  if (g_aquarium) g_aquarium->Add(new BubbleChipObj(m_x, m_y - m_scale * 32.0f, m_depth, m_picture));
}

void OysterMiniObj::SetState(int32_t state) {
  switch (state) {
    case 3:
      // The timer also drives the fade in state 3, so it must start from 0.
      m_timer = 0.0f;
      m_liftSpeed = -1.5f;
      if (m_engine) m_engine->PlayStreamOnce("10.ogg", g_profile.soundVolume);
      m_state = 3;
      break;
    case 5:
      // A card that is still appearing, open or moving ignores the request, so a second click
      // cannot restart the opening.
      if (m_state != 4) break;
      if (m_shell) m_shell->secondsPerFrame = 0.028571429f;  // 35 frames a second
      m_state = 5;
      break;
    case 8:
      m_state = 8;
      if (m_shell) m_shell->secondsPerFrame = 0.016666668f;  // 60 frames a second
      break;
    default: break;
  }
}

void OysterMiniObj::Update(float dt, AquaList&) {
  if (m_picture) m_picture->Update(dt);
  if (m_shell) m_shell->Update(dt);
  if (m_wobbleStrength > 0.0f) {
    m_wobbleStrength -= 10.0f * dt;
    // The strength is the speed of the swing, not its width. From 10 it runs out in one second, in
    // which the phase advances about 5 radians, less than one full swing.
    m_wobblePhase += dt * m_wobbleStrength;
    m_wobble = std::sin(m_wobblePhase) * 0.02f;
  }
  // A missing shell counts as not playing, so opening and closing still reach states 7 and 4.
  const bool shellPlaying = m_shell && m_shell->playing;
  switch (m_state) {
    case 1:
      m_timer += 3.0f * dt;
      if (m_timer > 1.0f) {
        // Opacity and lift are cleared here because the hop below has been running unseen during
        // the wait.
        m_opacity = 0.0f;
        m_lift = 0.0f;
        m_state = 2;
        // Drawn in this order: the next delay, then the hop.
        m_timer = m_engine ? m_engine->RandomFloat(0.0f, 0.5f) : 0.0f;
        m_liftSpeed = m_engine ? m_engine->RandomFloat(-3.0f, -1.5f) : -2.0f;
        if (m_engine) m_engine->PlayStreamOnce("10.ogg", g_profile.soundVolume);
      }
      break;
    case 2:
      // Full after 0.2 s. Render multiplies the size by the opacity too, so the oyster grows as it
      // appears.
      m_opacity += 5.0f * dt;
      if (m_opacity > 1.0f) {
        m_opacity = 1.0f;
        m_state = 4;
      }
      if (m_shellPicture) m_shellPicture->SetColor(AlphaWhite(m_opacity), -1);
      if (m_shell) m_shell->SetColor(AlphaWhite(m_opacity), -1);
      if (m_halo) m_halo->SetColor(AlphaWhite(m_opacity * 155.0f / 255.0f), -1);
      break;
    case 3:
      // The fade speeds up with the timer: a full opacity is gone after about 0.32 s, and the card
      // dies at 0.5 s, when the timer passes 1.
      m_opacity = std::max(0.0f, m_opacity - dt * 10.0f * m_timer);
      if (m_halo) m_halo->SetColor(AlphaWhite(m_opacity * 155.0f / 255.0f), -1);
      m_timer += 2.0f * dt;
      if (m_timer > 1.0f) {
        m_state = 0;
        m_dead = true;
      }
      break;
    case 4: {
      float mx = 0.0f, my = 0.0f;
      if (m_engine) m_engine->GetMousePosition(&mx, &my);
      if (m_box.Contains(mx, my)) {
        // Starts the wobble once per visit; the mouse has to leave the box before it can start
        // again.
        if (!m_hovered) {
          m_hovered = true;
          m_wobbleStrength = 10.0f;
        }
      } else {
        m_hovered = false;
      }
      break;
    }
    case 5:
      if (m_shell) {
        m_shell->Play();
        m_shell->SetMode(0);
      }
      // State 5 lasts one Update; state 6 then waits for the shell to stop playing.
      m_state = 6;
      if (m_engine) m_engine->PlayStreamOnce("11.ogg", g_profile.soundVolume);
      m_timer = 0.0f;
      break;
    case 6:
      if (!shellPlaying) m_state = 7;
      break;
    case 8:
      if (m_shell) {
        m_shell->Play();
        m_shell->SetMode(VORN_ANIM_REV);
      }
      m_state = 9;
      m_timer = 0.0f;
      break;
    case 9:
      if (!shellPlaying) m_state = 4;
      break;
    default: break;  // 0 dead; 7 waits for the memory mode
  }
  // Per frame, not scaled by dt: the picture hops out of the shell and settles.
  m_liftSpeed += 10.0f * dt;
  // At 60 frames a second a start speed of -1.5 lifts the picture about 6 units in 8 frames before
  // it sinks back. The speed keeps growing at rest, so every new hop has to set it again.
  m_lift -= m_liftSpeed;
  if (m_lift < 0.0f) m_lift = 0.0f;
  if (m_engine) {
    if (m_engine->WasKeyPressed('Y')) m_state = 1;
    if (m_engine->WasKeyPressed('I')) SetState(8);
  }
}

void OysterMiniObj::Render() {
  const float s = m_opacity * m_scale;
  const float py = m_y - m_lift * m_scale * m_opacity;
  if (m_shellPicture) m_shellPicture->DrawTransformed(m_x, py, m_wobble, s, 0.0f);
  if (m_shell) m_shell->DrawTransformed(m_x, py, m_wobble, s, 0.0f);
  // The shell's current frame decides how much of the picture shows, so without a shell none is
  // drawn.
  if (m_found || !m_picture || !m_shell) return;
  const float factor = CardPictureFactor(m_shell->currentFrame);
  if (factor <= 0.0f) return;
  // Size and rise share the factor: at frame 4 the picture is half size and has risen 16 of its 32
  // scaled pixels, plus half the lift.
  m_picture->DrawTransformed(m_x, m_y - factor * (m_lift + 32.0f) * m_scale * m_opacity, 0.0f, factor * s, 0.0f);
}

void OysterMiniObj::RenderShadow() {
  // Drawn at the oyster's own row without the lift, so it stays on the ground during a hop.
  if (m_halo) m_halo->DrawTransformed(m_x, m_y, 0.0f, m_scale * 1.04f * m_opacity, 0.0f);
}

vornVec3& OysterMiniObj::GetPosition(vornVec3& out) {
  out = vornVec3(m_x, m_y, m_depth);
  return out;
}

vornVec3& OysterMiniObj::GetBounds(vornVec3& out) {
  out = vornVec3(m_x - 56.0f * m_scale, m_x + 56.0f * m_scale, 50.0f * m_scale);
  return out;
}
