#include "support/level_player.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/screen_fit.h"
#include "game/app/app_globals.h"
#include "game/gui/button.h"
#include "game/gui/dialog.h"
#include "game/match3/match3_snake.h"
#include "game/modes/hog_mode.h"
#include "game/modes/memory_mode.h"
#include "game/panels/level_win.h"
#include "game/scene/aquarium.h"
#include "game/scene/hog_items.h"
#include "game/screens/game_screen.h"

using S = GameScreenState;

std::pair<int, int> PointerInput::ToClient(float x, float y) const {
  int w = 1024, h = 768, cx = 0, cy = 0;
  if (m_devices.device) m_devices.device->GetBackBufferSize(&w, &h);
  vorn::VirtualToScreenPoint(w, h, static_cast<int>(x), static_cast<int>(y), &cx, &cy);
  return {cx, cy};
}

void PointerInput::MoveTo(float x, float y) {
  m_queue.push_back([this, x, y] {
    const auto p = ToClient(x, y);
    m_windows.InjectMouseMove(p.first, p.second);
  });
}

void PointerInput::Press(float x, float y) {
  m_queue.push_back([this, x, y] {
    const auto p = ToClient(x, y);
    m_windows.InjectButton(1, true, p.first, p.second);
  });
}

void PointerInput::Release(float x, float y) {
  m_queue.push_back([this, x, y] {
    const auto p = ToClient(x, y);
    m_windows.InjectButton(1, false, p.first, p.second);
  });
}

void PointerInput::Click(float x, float y) {
  MoveTo(x, y);
  Press(x, y);
  Release(x, y);
}

void PointerInput::Key(int vk, unsigned mods) {
  m_queue.push_back([this, vk, mods] { m_windows.InjectKey(vk, true, mods); });
  m_queue.push_back([this, vk, mods] { m_windows.InjectKey(vk, false, mods); });
}

void PointerInput::Step() {
  if (m_queue.empty()) return;
  auto next = std::move(m_queue.front());
  m_queue.pop_front();
  next();
}

bool ButtonClickable(const Button* button) {
  return button && button->scale > 0.5f && button->halfWidth > 0.0f && button->halfHeight > 0.0f;
}

bool LevelPlayer::CloseBubble(const Dialog& dialog) {
  if (dialog.state != 2 || !ButtonClickable(dialog.first)) return false;
  m_pointer.Click(dialog.first->x, dialog.first->y);
  ++bubblesClosed;
  m_wait = 10;
  return true;
}

void LevelPlayer::Step(cjGame* game) {
  if (!game || !game->mode || m_pointer.Busy()) return;
  if (m_wait > 0) {
    --m_wait;
    return;
  }
  switch (game->state) {
    case S::GAME_PLAYING:
      break;
    case S::GAME_FINISH:
      // The result panel waits for its close button once every row is shown.
      if (game->levelWin && game->levelWin->state == 8 && ButtonClickable(game->levelWin->close)) {
        m_pointer.Click(game->levelWin->close->x, game->levelWin->close->y);
        m_wait = 30;
      }
      return;
    default:
      return;  // the banner, a loss and its restart run by themselves
  }
  if (auto* m = dynamic_cast<cMatch3Snake*>(game->mode)) PlayMatch3(m);
  else if (auto* h = dynamic_cast<cHOG*>(game->mode)) PlayHog(h);
  else if (auto* c = dynamic_cast<cMemoryGame*>(game->mode)) PlayMemory(c);
}

void LevelPlayer::PlayMatch3(cMatch3Snake* mode) {
  if (CloseBubble(*mode->dialog)) return;
  if (mode->moving || mode->pathLength > 0 || mode->wipeRunning || mode->noMovesState != NOMOVES_IDLE) return;
  // The mode's search starts at a random cell: of a few of its chains, the
  // one over most gold clears the level soonest.
  ChainRecord best;
  int bestGold = -1;
  for (int draw = 0; draw < 24; ++draw) {
    if (!mode->FindBestChain()) return;
    int gold = 0;
    for (int i = 0; i < mode->bestChain.length; ++i) gold += mode->board[mode->bestChain.cells[i]].gold != 0;
    if (gold > bestGold) {
      bestGold = gold;
      best = mode->bestChain;
    }
  }
  if (best.length < 3) return;
  // Whole units: the engine reports the mouse truncated.
  auto at = [&](int cell) { return std::pair(std::floor(mode->CellX(cell)), std::floor(mode->CellY(cell))); };
  for (int i = 0; i < best.length; ++i) {
    const auto [x, y] = at(best.cells[i]);
    if (mode->MouseToCell(x, y) != best.cells[i]) return;  // off the board: no drag
  }
  for (int i = 0; i < best.length; ++i) {
    const auto [x, y] = at(best.cells[i]);
    m_pointer.MoveTo(x, y);
    if (i == 0) m_pointer.Press(x, y);
  }
  const auto [lx, ly] = at(best.cells[best.length - 1]);
  m_pointer.Release(lx, ly);
  ++chainsDragged;
  m_wait = 2;
}

namespace {

// A point of the item's box where the click reaches it and no other object
// of its kind lies over it; false when there is none.
template <typename T>
bool FrontPoint(AquaList& scene, const T* target, float x1, float x2, float y1, float y2, float* px, float* py) {
  for (int gy = 1; gy < 8; ++gy) {
    for (int gx = 1; gx < 8; ++gx) {
      // Whole units: the engine reports the mouse truncated.
      const float x = std::floor(x1 + (x2 - x1) * gx / 8.0f), y = std::floor(y1 + (y2 - y1) * gy / 8.0f);
      const T* front = nullptr;
      for (int i = scene.Count() - 1; i >= 0 && !front; --i) {
        auto* o = dynamic_cast<T*>(scene[i]);
        if (o && o->HitTest(x, y)) front = o;
      }
      if (front == target) {
        *px = x;
        *py = y;
        return true;
      }
    }
  }
  return false;
}

}  // namespace

void LevelPlayer::PlayHog(cHOG* mode) {
  if (!g_aquarium) return;
  AquaList& scene = g_aquarium->Objects();
  const int shown = std::min(cHOG::kShownNames, mode->ListSize());
  for (int n = 0; n < shown; ++n) {
    const char* name = mode->ListEntry(n).name;
    for (int i = 0; i < scene.Count(); ++i) {
      auto* item = dynamic_cast<HOGObj*>(scene[i]);
      if (!item || std::strcmp(item->GetName(), name) != 0) continue;
      if (item->GetState() != 0 && item->GetState() != 5) continue;
      vornVec3 at, box;
      item->GetPosition(at);
      item->GetBounds(box);  // x1, x2, height
      float x = 0.0f, y = 0.0f;
      if (!FrontPoint(scene, item, box.x, box.y, at.y - box.z, at.y + box.z, &x, &y)) continue;
      m_pointer.Click(x, y);
      ++itemsClicked;
      m_wait = 15;
      return;
    }
  }
}

void LevelPlayer::PlayMemory(cMemoryGame*) {
  if (!g_aquarium) return;
  AquaList& scene = g_aquarium->Objects();
  auto pointOf = [&](OysterMiniObj* card, float* x, float* y) {
    vornVec3 at, box;
    card->GetPosition(at);
    card->GetBounds(box);  // x1, x2, height
    return FrontPoint(scene, card, box.x, box.y, at.y - 2.0f * box.z, at.y + box.z, x, y);
  };
  // Cards turn only while every one is at rest; the first of a pair is
  // opening once it has left its rest.
  OysterMiniObj* first = nullptr;
  for (int i = 0; i < scene.Count(); ++i) {
    auto* card = dynamic_cast<OysterMiniObj*>(scene[i]);
    if (!card || card->GetCard() == -1) continue;
    if (card == m_firstCard) first = card;
    else if (card->GetState() != 4) return;
  }
  if (m_firstCard && !first) m_firstCard = nullptr;  // gone from the scene
  if (first && first->GetState() == 4) {
    // Not opened: the click went astray; start the pair again.
    m_firstCard = nullptr;
    first = nullptr;
  }
  for (int i = 0; i < scene.Count(); ++i) {
    auto* card = dynamic_cast<OysterMiniObj*>(scene[i]);
    if (!card || card->GetCard() == -1 || card == first || card->GetState() != 4) continue;
    if (first && card->GetCard() != first->GetCard()) continue;
    if (!first) {
      // The first of a pair: one whose twin is also at rest.
      bool twin = false;
      for (int j = 0; j < scene.Count() && !twin; ++j) {
        auto* other = dynamic_cast<OysterMiniObj*>(scene[j]);
        twin = other && other != card && other->GetCard() == card->GetCard() && other->GetState() == 4;
      }
      if (!twin) continue;
    }
    float x = 0.0f, y = 0.0f;
    if (!pointOf(card, &x, &y)) continue;
    m_pointer.Click(x, y);
    ++cardsOpened;
    m_firstCard = first ? nullptr : card;
    m_wait = first ? 20 : 3;
    return;
  }
}
