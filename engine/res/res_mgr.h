// The resource manager: named textures, sprites, frame animations, VAF
// animations, fonts, samples, music streams and texts, declared by resource
// scripts and made on first lookup (or one per call by the loading pass).
// Lookups go by kind and name hash; the first declaration wins. Objects
// handed out belong to the manager.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/c_vorn.h"
#include "engine/res/res_items.h"
#include "engine/script/vorn_tokenizer.h"
#include "engine/util/vorn_array.h"

class vornSprite;
class vornAnimation;
class vornAnimVAF;
class vornBitmapFont;
struct vornTexture;

// Told what the script reader reads, for tools that check scripts against
// what the engine will see (the demo data's name check). The tokenizer
// stands on the token in question.
class vornResScriptListener {
 public:
  virtual ~vornResScriptListener() = default;
  // LoadScript asked the packs for a script; found is false when none holds it.
  virtual void OnScript(const char* fileName, bool found) = 0;
  // A declaration's name; its entry is appended once the declaration is read.
  virtual void OnName(vornTokenKind keyword, const vornTokenizer& t) = 0;
  // A value kept as text: a FILENAME, a sprite's TEXTURE or a TEXT's string.
  virtual void OnTextValue(vornTokenKind key, const vornTokenizer& t) = 0;
};

class vornResMgr : public vornBasic {
 public:
  explicit vornResMgr(const char* scriptName = nullptr);
  ~vornResMgr() override;
  vornResMgr(const vornResMgr&) = delete;
  vornResMgr& operator=(const vornResMgr&) = delete;

  // The newest manager still alive (the application makes one); null when
  // there is none. Engine code that names resources itself finds them here.
  static vornResMgr* Current();

  // Appends the script's declarations; a script already being read (an
  // INCLUDE cycle) is skipped.
  void LoadScript(const char* fileName);
  // Adds the current directory, or a folder in it, as a pack.
  void AttachFolder(const char* folderName);

  vornTexture* GetTexture(const char* name);
  vornSprite* GetSprite(const char* name);
  vornAnimation* GetAnimation(const char* name);
  vornAnimVAF* GetVAF(const char* name);
  vornBitmapFont* GetFont(const char* name);
  int GetSound(const char* name);
  int GetMusic(const char* name);
  // Never null: an undeclared name gives "".
  const char* GetText(const char* name);

  // Makes the next entry of the group (-1: any) that this pass has not tried
  // and that has no object yet; false when none is left.
  bool LoadNextOfGroup(int group);
  // Frees the objects of the group's entries (-1: all) and, unless
  // keepEntries, the entries too.
  void FreeGroup(int group, bool keepEntries);
  intptr_t CreateItem(int index);

  // Reads declarations from a script held in memory (what LoadScript does
  // once the file is read).
  void LoadScriptText(const char* sourceName, const char* text, int length);

  // Null (the default) for none.
  void SetListener(vornResScriptListener* listener) { m_listener = listener; }

  int EntryCount() const { return m_entries.Count(); }
  RES_ITEM* Entry(int index) const { return index >= 0 && index < m_entries.Count() ? m_entries[index] : nullptr; }

 private:
  int Find(int kind, uint32_t hash) const;
  intptr_t Lookup(int kind, uint32_t hash);
  // A sprite's texture; says so when the name it gives is not declared.
  vornTexture* SpriteTexture(const RES_SPRITE* d);
  // One declaration: its name, then the body its kind reads.
  void ReadDeclaration(vornTokenizer& t, int keyword);
  // The optional ", group" and the body up to its "}": FILENAME into file
  // (when the kind has one), every other key to readKey.
  void ReadBody(vornTokenizer& t, RES_ITEM* item, char* file, size_t fileSize,
                const std::function<void(vornTokenKind)>& readKey);
  RES_ITEM* ReadFileOnly(vornTokenizer& t, RES_ITEM* item, char* file, size_t fileSize);  // sound, music, VAF
  RES_ITEM* ReadTexture(vornTokenizer& t, const char* name);
  RES_ITEM* ReadSprite(vornTokenizer& t, RES_SPRITE* sprite, RES_ANIMATION* anim);  // anim: null for a sprite
  RES_ITEM* ReadFont(vornTokenizer& t, const char* name);
  void ReadText(vornTokenizer& t);

  vornArray<RES_ITEM*> m_entries;
  int m_passCursor = 0;  // the loading pass over every group has tried all entries before this
  std::vector<std::string> m_openScripts;  // the INCLUDE stack
  vornResScriptListener* m_listener = nullptr;
};
