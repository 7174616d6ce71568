#include "engine/sound/vorn_music_mgr.h"

#include <cstring>

#include "engine/res/res_mgr.h"

namespace {

// Names longer than an entry can hold are refused, not cut: a cut name
// would never match its Stop.
bool FitsEntry(const char* name) {
  return name && std::strlen(name) <= static_cast<size_t>(vornMusicMgr::kMaxName);
}

}  // namespace

vornMusicMgr::vornMusicMgr(vornResMgr* resMgr) : m_resMgr(resMgr) {}

vornMusicMgr::~vornMusicMgr() {
  for (int i = 0; i < m_entries.Count(); ++i) delete m_entries[i];
  m_entries.Free();
}

void vornMusicMgr::PurgeFinished() {
  for (int i = 0; i < m_entries.Count();) {
    if (m_engine && m_engine->IsStreamPlaying(m_entries[i]->stream)) {
      ++i;
    } else {
      delete m_entries.RemoveAt(i);
    }
  }
}

void vornMusicMgr::Play(const char* name, bool loop, float fadeIn) {
  PurgeFinished();
  if (!FitsEntry(name) || !m_engine) return;
  for (int i = 0; i < m_entries.Count(); ++i) {
    Entry* e = m_entries[i];
    if (std::strcmp(e->name, name) != 0) continue;
    // Already on. Only a fade (out, or in) is taken up again: a steady
    // stream would drop to silence and start its fade-in over.
    if (m_engine->IsStreamFading(e->stream)) m_engine->PlayStream(e->stream, loop, fadeIn);
    return;
  }
  auto* e = new Entry{};
  e->stream = m_resMgr ? m_resMgr->GetMusic(name) : 0;
  std::memcpy(e->name, name, std::strlen(name) + 1);
  m_entries.PushBack(e);
  m_engine->PlayStream(e->stream, loop, fadeIn);
}

void vornMusicMgr::Stop(const char* name, float fadeOut) {
  PurgeFinished();
  if (!FitsEntry(name) || !m_engine) return;
  for (int i = 0; i < m_entries.Count(); ++i) {
    if (std::strcmp(m_entries[i]->name, name) == 0) m_engine->StopStream(m_entries[i]->stream, fadeOut);
  }
}
