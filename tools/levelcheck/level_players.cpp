#include "tools/levelcheck/level_players.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "game/app/app_globals.h"
#include "game/gui/bars.h"
#include "game/match3/match3_snake.h"
#include "game/modes/hog_mode.h"
#include "game/modes/memory_mode.h"
#include "game/profile/profile_files.h"
#include "game/profile/user_profile.h"
#include "game/scene/aquarium.h"
#include "game/scene/hog_items.h"

namespace {

constexpr float kScreenW = 1024.0f, kScreenH = 768.0f;
constexpr float kScanStep = 3.0f;
// Chains asked of the hint search for each move while a crab is led.
constexpr int kCrabOffers = 200;
// Moves without the crab coming nearer before it is moved anyway.
constexpr int kCrabPatience = 8;

std::vector<AquaObj*> SceneObjects() {
  std::vector<AquaObj*> out;
  if (!g_aquarium) return out;
  AquaList& list = g_aquarium->Objects();
  for (int i = 0; i < list.Count(); ++i) out.push_back(list[i]);
  return out;
}

// The game bar's buttons answer a release anywhere over them, board or not.
bool OnBarButton(float x, float y) {
  for (const vornRect& r : GameGui::kRects)
    if (r.Contains(x, y)) return true;
  return false;
}

MouseAction MoveTo(float x, float y) {
  MouseAction a;
  a.move = true;
  a.x = x;
  a.y = y;
  return a;
}

// A click is a press in one frame and the release in the next.
class ClickQueue {
 public:
  void Click(float x, float y) {
    MouseAction press = MoveTo(x, y);
    press.down = true;
    MouseAction release = MoveTo(x, y);
    release.up = true;
    m_actions.push_back(press);
    m_actions.push_back(release);
  }
  void Push(const MouseAction& a) { m_actions.push_back(a); }
  bool Busy() const { return !m_actions.empty(); }
  MouseAction Next() {
    if (m_actions.empty()) return {};
    MouseAction a = m_actions.front();
    m_actions.pop_front();
    return a;
  }

 private:
  std::deque<MouseAction> m_actions;
};

// ---------------------------------------------------------------- match-3

class Match3Player final : public LevelPlayer {
 public:
  Match3Player(cMatch3Snake* mode, const PlayerPace& pace) : m_mode(mode), m_pace(pace) {}

  MouseAction Step(float dt) override {
    if (m_queue.Busy()) return m_queue.Next();
    cMatch3Snake& m = *m_mode;
    const bool still = m.shown && !m.moving && !m.wipeRunning && m.pathLength == 0 &&
                       m.noMovesState == NOMOVES_IDLE;
    if (!still) {
      m_wait = 0.0f;
      m_offers.clear();
      return {};
    }
    m_wait += dt;
    // The hint search offers one chain a frame while the board stands still;
    // the player weighs those it saw while thinking.
    if (m.bestChain.length >= 3) m_offers.push_back(m.bestChain);
    if (m_wait < m_pace.match3Think) return {};
    m_wait = 0.0f;
    // Specials first: a clock buys time, a bomb or a storm clears pieces.
    const int special = FindSpecial();
    if (special >= 0) {
      ++moves;
      const Point p = CellPoint(special);
      m_queue.Click(p.x, p.y);
      return m_queue.Next();
    }
    // Leading the crab takes more looking: the search is asked again.
    if (CellOf(PieceKind::Crab) >= 0 && CellOf(PieceKind::Key) + CellOf(PieceKind::Sunduk) > -2) {
      const ChainRecord seen = m.bestChain;
      for (int i = 0; i < kCrabOffers && m.FindBestChain(); ++i) m_offers.push_back(m.bestChain);
      m.bestChain = seen;
    }
    if (m_offers.empty()) return {};
    const ChainRecord chain = BestOffer();
    TrackCrab();
    m_offers.clear();
    ++moves;
    const int framesPerCell = std::max(1, static_cast<int>(m_pace.match3Cell / std::max(dt, 0.001f) + 0.5f));
    for (int i = 0; i < chain.length; ++i) {
      const int cell = chain.cells[i];
      const Point p = CellPoint(cell);
      for (int f = 0; f < framesPerCell; ++f) {
        MouseAction a = MoveTo(p.x, p.y);
        a.down = i == 0 && f == 0;
        m_queue.Push(a);
      }
    }
    const Point end = CellPoint(chain.cells[chain.length - 1]);
    MouseAction release = MoveTo(end.x, end.y);
    release.up = true;
    m_queue.Push(release);
    return m_queue.Next();
  }

 private:
  struct Point {
    float x, y;
  };
  // Counts the moves since the crab last came nearer its goal.
  void TrackCrab() {
    const int crab = CellOf(PieceKind::Crab), goal = CrabGoal();
    const int d = crab >= 0 && goal >= 0 ? CrabDistance(crab, goal) : -1;
    if (d < 0 || d < m_crabBest || goal != m_crabGoal) {
      m_crabBest = d;
      m_crabGoal = goal;
      m_crabIdle = 0;
    } else if (++m_crabIdle > 2 * kCrabPatience) {
      m_crabBest = d;  // the way back counts as progress again
      m_crabIdle = 0;
    }
  }
  int CellOf(PieceKind kind) const {
    for (int c = 0; c < kBoardCellCount; ++c)
      if (m_mode->board[c].piece && m_mode->board[c].piece->GetKind() == kind) return c;
    return -1;
  }
  static int Distance(int a, int b) {
    return std::abs(a % kBoardColumns - b % kBoardColumns) + std::abs(a / kBoardColumns - b / kBoardColumns);
  }
  // How far the crab is from its goal. The crab only moves by sliding
  // along a path of at least three cells from right behind its start, so the
  // last step onto the chest's side comes from three cells up its column or
  // three cells along its row on the open side: the distance is to the
  // nearer of those two places, and the goal itself is one less.
  int CrabDistance(int crab, int goal) const {
    if (CellOf(PieceKind::Key) >= 0) return Distance(crab, goal);
    if (crab == goal) return -1;
    const int chest = CellOf(PieceKind::Sunduk);
    const int open = chest >= 0 && goal - chest == 1 ? kCellRight : kCellLeft;
    int best = -1;
    for (int offset : {kCellUp, open}) {
      int at = goal;
      for (int k = 0; k < 3 && at >= 0; ++k) at = CellNeighbour(at, offset);
      if (at < 0 || !m_mode->IsPlayable(at)) continue;
      const int d = Distance(crab, at);
      if (best < 0 || d < best) best = d;
    }
    return best < 0 ? Distance(crab, goal) : best;
  }
  // Where the crab must stand: beside the key, then on the chest's side
  // toward the board's middle. -1 without a crab and a goal.
  int CrabGoal() const {
    const int key = CellOf(PieceKind::Key);
    const int crab = CellOf(PieceKind::Crab);
    if (key >= 0 && crab >= 0) return key;
    const int chest = CellOf(PieceKind::Sunduk);
    if (chest < 0 || crab < 0) return -1;
    return CellNeighbour(chest, m_mode->CellX(chest) > 512.0f ? kCellLeft : kCellRight);
  }
  // Where the crab stands after the chain: the straight run of free cells
  // behind the chain's start slides along the path, its head to the path's
  // end; a crab k cells back ends k - 1 cells before the end (or n cells on
  // along its line when the path is shorter than that). -1: it stays.
  int CrabAfter(const ChainRecord& chain, int crab) const {
    const int n = chain.length;
    const int o = PathOffset(chain.dirs[0]);
    if (o == 0) return -1;
    int current = chain.cells[0];
    for (int k = 1; k <= kBoardCellCount; ++k) {
      const int behind = CellNeighbour(current, -o);
      if (behind < 0 || !m_mode->IsPlayable(behind)) return -1;
      const BoardCell& b = m_mode->board[behind];
      if (b.stones != 0 || b.chain != 0) return -1;
      if (behind == crab) {
        if (k <= n) return chain.cells[n - k];
        int at = crab;
        for (int step = 0; step < n && at >= 0; ++step) at = CellNeighbour(at, o);
        return at;
      }
      current = behind;
    }
    return -1;
  }
  // What a chain is worth to the crab: one beside a covered crab wears its
  // cover; one that moves the bare crab is worth what it brings the crab
  // toward its goal (and costs what it takes it away).
  int CrabValue(const ChainRecord& chain) const {
    const int crab = CellOf(PieceKind::Crab);
    const int goal = CrabGoal();
    if (crab < 0 || goal < 0 || chain.length < 2) return 0;
    if (m_mode->board[crab].stones != 0) {
      for (int k = 0; k < chain.length; ++k)
        if (Distance(chain.cells[k], crab) == 1) return 50;
      return 0;
    }
    const int after = CrabAfter(chain, crab);
    if (after < 0) return 0;
    const int gain = CrabDistance(crab, goal) - CrabDistance(after, goal);
    // A crab stuck where no slide brings it nearer is moved anyway, the
    // least far back first.
    if (gain <= 0 && m_crabIdle > kCrabPatience) return 300 + 100 * gain;
    return 100 * gain;
  }
  ChainRecord BestOffer() const {
    // With a crab to lead, any stretch of an offer, dragged either way, is
    // a chain too.
    std::vector<ChainRecord> candidates;
    const bool crab = CellOf(PieceKind::Crab) >= 0;
    for (const ChainRecord& offer : m_offers) {
      if (!crab) {
        candidates.push_back(offer);
        continue;
      }
      for (int from = 0; from < offer.length; ++from) {
        for (int to = from + 2; to < offer.length; ++to) {
          for (bool reverse : {false, true}) {
            ChainRecord c;
            c.kind = offer.kind;
            for (int k = from; k <= to; ++k) c.cells[c.length++] = offer.cells[reverse ? to - (k - from) : k];
            for (int k = 0; k + 1 < c.length; ++k) c.dirs[k] = static_cast<uint16_t>(DirectionOf(c.cells[k], c.cells[k + 1]));
            c.dirs[c.length - 1] = PATH_END;
            candidates.push_back(c);
          }
        }
      }
    }
    size_t best = 0;
    int bestValue = -1000000, bestLength = 0;
    for (size_t i = 0; i < candidates.size(); ++i) {
      int value = 0;
      for (int k = 0; k < candidates[i].length; ++k) value += m_mode->board[candidates[i].cells[k]].gold != 0;
      value += CrabValue(candidates[i]);
      if (value > bestValue || (value == bestValue && candidates[i].length > bestLength)) {
        best = i;
        bestValue = value;
        bestLength = candidates[i].length;
      }
    }
    return candidates[best];
  }
  static int32_t DirectionOf(int from, int to) {
    switch (to - from) {
      case kCellUp: return PATH_UP;
      case kCellRight: return PATH_RIGHT;
      case kCellDown: return PATH_DOWN;
      case kCellLeft: return PATH_LEFT;
      default: return PATH_NONE;
    }
  }
  // A point of the cell off the bar's buttons (its centre where it can).
  Point CellPoint(int cell) const {
    const float cx = m_mode->CellX(cell), cy = m_mode->CellY(cell);
    for (float r = 0.0f; r <= 28.0f; r += 4.0f) {
      for (float dy = -r; dy <= r; dy += 4.0f) {
        for (float dx = -r; dx <= r; dx += 4.0f) {
          const float x = cx + dx, y = cy + dy;
          if (!OnBarButton(x, y) && m_mode->MouseToCell(x, y) == cell) return {x, y};
        }
      }
    }
    return {cx, cy};
  }

  int FindSpecial() const {
    const PieceKind order[] = {PieceKind::Clock, PieceKind::Bomb, PieceKind::Groza};
    for (PieceKind want : order) {
      if (want == PieceKind::Clock && g_profile.timeless) continue;
      for (int c = 0; c < kBoardCellCount; ++c) {
        const BoardCell& b = m_mode->board[c];
        if (!b.piece || b.stones != 0 || b.piece->GetKind() != want) continue;
        if (want == PieceKind::Bomb && BlastReachesCrab(c)) continue;
        return c;
      }
    }
    return -1;
  }

  // A bomb clears its four neighbours and sets off the bare bombs among
  // them: the crab must not stand in that reach.
  bool BlastReachesCrab(int bomb) const {
    const int offsets[] = {kCellUp, kCellRight, kCellDown, kCellLeft};
    std::vector<int> todo = {bomb};
    std::vector<bool> seen(kBoardCellCount, false);
    seen[bomb] = true;
    while (!todo.empty()) {
      const int c = todo.back();
      todo.pop_back();
      for (int off : offsets) {
        const int n = CellNeighbour(c, off);
        if (n < 0) continue;
        const BoardCell& b = m_mode->board[n];
        if (!b.piece) continue;
        const PieceKind k = b.piece->GetKind();
        if (k == PieceKind::Crab) return true;
        if (k == PieceKind::Bomb && b.stones == 0 && !seen[n]) {
          seen[n] = true;
          todo.push_back(n);
        }
      }
    }
    return false;
  }

  cMatch3Snake* m_mode;
  PlayerPace m_pace;
  ClickQueue m_queue;
  float m_wait = 0.0f;
  std::vector<ChainRecord> m_offers;
  int m_crabIdle = 0, m_crabBest = -1, m_crabGoal = -1;
};

// ----------------------------------------------------------- hidden object

bool HogHits(const AquaObj* o, float x, float y) {
  auto* item = dynamic_cast<const HOGObj*>(o);
  return item && item->HitTest(x, y);
}

class HogPlayer final : public LevelPlayer {
 public:
  HogPlayer(cHOG* mode, const PlayerPace& pace) : m_mode(mode), m_pace(pace) {}

  MouseAction Step(float dt) override {
    if (m_queue.Busy()) return m_queue.Next();
    if (!m_mode->IsShown()) return {};
    m_wait += dt;
    if (m_wait < m_pace.hogItem) return {};
    const std::vector<AquaObj*> scene = SceneObjects();
    // The names shown on the sail, in list order.
    const int shown = std::min(cHOG::kShownNames, m_mode->ListSize());
    for (int i = 0; i < shown; ++i) {
      const char* name = m_mode->ListEntry(i).name;
      for (AquaObj* o : scene) {
        auto* item = dynamic_cast<HOGObj*>(o);
        if (!item || std::strcmp(item->GetName(), name) != 0) continue;
        if (item->GetState() != 0 && item->GetState() != 5) continue;
        float x = 0.0f, y = 0.0f;
        if (!FindClickPoint(scene, item, &HogHits, &x, &y)) continue;
        m_wait = 0.0f;
        ++moves;
        m_queue.Click(x, y);
        return m_queue.Next();
      }
    }
    return {};
  }

 private:
  cHOG* m_mode;
  PlayerPace m_pace;
  ClickQueue m_queue;
  float m_wait = 0.0f;
};

// ------------------------------------------------------------------ memory

bool CardHits(const AquaObj* o, float x, float y) {
  auto* card = dynamic_cast<const OysterMiniObj*>(o);
  return card && card->HitTest(x, y);
}

constexpr int32_t kCardClosed = 4, kCardOpen = 7;

bool CardOpening(const OysterMiniObj* c) { return c->GetState() >= 5 && c->GetState() <= kCardOpen; }

class MemoryPlayer final : public LevelPlayer {
 public:
  MemoryPlayer(cMemoryGame* mode, const PlayerPace& pace) : m_mode(mode), m_pace(pace) {}

  MouseAction Step(float dt) override {
    if (m_queue.Busy()) return m_queue.Next();
    if (!m_mode->IsShown()) return {};
    m_wait += dt;
    const std::vector<AquaObj*> scene = SceneObjects();
    std::vector<OysterMiniObj*> cards;
    for (AquaObj* o : scene)
      if (auto* c = dynamic_cast<OysterMiniObj*>(o); c && c->GetCard() != -1) cards.push_back(c);
    // A card seen open is remembered; a card gone is forgotten.
    for (OysterMiniObj* c : cards)
      if (c->GetState() == kCardOpen) m_known[c] = c->GetCard();
    for (auto it = m_known.begin(); it != m_known.end();)
      it = std::find(cards.begin(), cards.end(), it->first) == cards.end() ? m_known.erase(it) : std::next(it);
    if (m_first && std::find(cards.begin(), cards.end(), m_first) == cards.end()) m_first = nullptr;
    if (m_second && std::find(cards.begin(), cards.end(), m_second) == cards.end()) m_second = nullptr;

    switch (m_step) {
      case Step_Idle: {
        for (OysterMiniObj* c : cards)
          if (c->GetState() != kCardClosed) return {};
        if (m_wait < m_pace.memoryClick || cards.empty()) return {};
        m_second = nullptr;
        m_first = KnownPair(cards, &m_second);
        if (!m_first) m_first = Unknown(cards, nullptr);
        if (!m_first) return {};
        m_step = m_second ? Step_SecondKnown : Step_LearnFirst;
        return ClickCard(scene, m_first);
      }
      case Step_LearnFirst:
        if (!m_first) return Reset();
        if (m_first->GetState() == kCardClosed && m_wait > 1.0f) return ClickCard(scene, m_first);  // missed
        if (m_first->GetState() != kCardOpen) return {};
        for (OysterMiniObj* c : cards)
          if (c != m_first && m_known.count(c) && m_known[c] == m_known[m_first]) m_second = c;
        if (!m_second) m_second = Unknown(cards, m_first);
        if (!m_second) return Reset();
        m_step = Step_SecondKnown;
        [[fallthrough]];
      case Step_SecondKnown:
        if (!m_first || !m_second) return Reset();
        if (m_first->GetState() == kCardClosed && m_wait > 1.0f) return ClickCard(scene, m_first);  // missed
        if (!CardOpening(m_first) || m_wait < m_pace.memoryClick) return {};
        m_step = Step_WaitSecond;
        return ClickCard(scene, m_second);
      case Step_WaitSecond:
        if (!m_second) return Reset();
        if (CardOpening(m_second) || m_second->GetCard() == -1) return Reset();
        if (m_wait > 1.0f) return ClickCard(scene, m_second);  // missed
        return {};
    }
    return {};
  }

 private:
  enum StepKind { Step_Idle, Step_LearnFirst, Step_SecondKnown, Step_WaitSecond };

  MouseAction Reset() {
    m_step = Step_Idle;
    m_first = m_second = nullptr;
    return {};
  }
  MouseAction ClickCard(const std::vector<AquaObj*>& scene, OysterMiniObj* card) {
    m_wait = 0.0f;
    float x = 0.0f, y = 0.0f;
    if (!FindClickPoint(scene, card, &CardHits, &x, &y)) return Reset();
    ++moves;
    m_queue.Click(x, y);
    return m_queue.Next();
  }
  OysterMiniObj* KnownPair(const std::vector<OysterMiniObj*>& cards, OysterMiniObj** other) {
    for (size_t i = 0; i < cards.size(); ++i) {
      if (!m_known.count(cards[i])) continue;
      for (size_t j = i + 1; j < cards.size(); ++j) {
        if (m_known.count(cards[j]) && m_known[cards[j]] == m_known[cards[i]]) {
          *other = cards[j];
          return cards[i];
        }
      }
    }
    return nullptr;
  }
  OysterMiniObj* Unknown(const std::vector<OysterMiniObj*>& cards, const OysterMiniObj* besides) {
    for (OysterMiniObj* c : cards)
      if (c != besides && !m_known.count(c)) return c;
    return nullptr;
  }

  cMemoryGame* m_mode;
  PlayerPace m_pace;
  ClickQueue m_queue;
  float m_wait = 0.0f;
  StepKind m_step = Step_Idle;
  OysterMiniObj* m_first = nullptr;
  OysterMiniObj* m_second = nullptr;
  std::map<const OysterMiniObj*, int32_t> m_known;
};

}  // namespace

bool FindClickPoint(const std::vector<AquaObj*>& scene, const AquaObj* target,
                    bool (*hits)(const AquaObj*, float, float), float* x, float* y) {
  size_t at = scene.size();
  for (size_t i = 0; i < scene.size(); ++i)
    if (scene[i] == target) at = i;
  if (at == scene.size()) return false;
  // The points of the target that nothing after it takes; the one nearest
  // their middle is the click.
  std::vector<std::pair<float, float>> free;
  for (float py = 0.0f; py < kScreenH; py += kScanStep) {
    for (float px = 0.0f; px < kScreenW; px += kScanStep) {
      if (!hits(target, px, py) || OnBarButton(px, py)) continue;
      bool covered = false;
      for (size_t i = at + 1; i < scene.size() && !covered; ++i) covered = hits(scene[i], px, py);
      if (!covered) free.push_back({px, py});
    }
  }
  if (free.empty()) return false;
  float mx = 0.0f, my = 0.0f;
  for (auto [px, py] : free) {
    mx += px;
    my += py;
  }
  mx /= static_cast<float>(free.size());
  my /= static_cast<float>(free.size());
  auto best = free.front();
  float bestD = 1e30f;
  for (auto p : free) {
    const float d = (p.first - mx) * (p.first - mx) + (p.second - my) * (p.second - my);
    if (d < bestD) {
      bestD = d;
      best = p;
    }
  }
  *x = best.first;
  *y = best.second;
  return true;
}

std::unique_ptr<LevelPlayer> MakePlayer(cGame* mode, const PlayerPace& pace) {
  if (auto* m = dynamic_cast<cMatch3Snake*>(mode)) return std::make_unique<Match3Player>(m, pace);
  if (auto* h = dynamic_cast<cHOG*>(mode)) return std::make_unique<HogPlayer>(h, pace);
  if (auto* m = dynamic_cast<cMemoryGame*>(mode)) return std::make_unique<MemoryPlayer>(m, pace);
  return nullptr;
}
