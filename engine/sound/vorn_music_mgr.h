// Plays and stops music by resource name, so that a screen can start and
// stop its music with a fade without keeping stream handles. The streams
// belong to the resource manager; this only remembers which names it started.
#pragma once

#include <cstdint>

#include "engine/core/c_vorn.h"
#include "engine/util/vorn_array.h"

class vornResMgr;

class vornMusicMgr : public vornBasic {
 public:
  static constexpr int kMaxName = 11;

  explicit vornMusicMgr(vornResMgr* resMgr);
  ~vornMusicMgr() override;
  vornMusicMgr(const vornMusicMgr&) = delete;
  vornMusicMgr& operator=(const vornMusicMgr&) = delete;

  // Forgets every entry whose stream no longer plays, keeping the order.
  void PurgeFinished();
  // Starts the named MUSIC unless it is already on. Music that is fading
  // out is turned back into a fade-in from where it is.
  void Play(const char* name, bool loop, float fadeIn);
  void Stop(const char* name, float fadeOut);

  int EntryCount() const { return m_entries.Count(); }
  int EntryStream(int i) const { return m_entries[i]->stream; }
  const char* EntryName(int i) const { return m_entries[i]->name; }

 private:
  struct Entry {
    int32_t stream;
    char name[kMaxName + 1];
  };

  vornResMgr* m_resMgr;
  vornArray<Entry*> m_entries;
};
