/*
 * Answers engine calls from in-memory tables and leaves a trace of them in public lists. A test
 * fills the tables first; the code under test then finds textures and pack files by lower-cased
 * name, and what it is handed is tracked until freed. Batched vertices are gathered between
 * OpenBatch and CloseBatch and cut into quads or triangles on closing. FakeEngineScope installs an
 * engine as the global override for as long as the scope lives.
 */
#include "fake_engine.h"

#include "engine/util/engine_override.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

// Null gives an empty string. The cast to unsigned char is needed because tolower is undefined for
// negative values.
std::string Lower(const char* s) {
  std::string r = s ? s : "";
  for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

}  // namespace

vornTexture* FakeEngine::AddTexture(int w, int h, int imageW, int imageH, const std::string& name) {
  // Sized once, because a later resize could move the block away from handles already given out.
  // The index wraps, so the 4097th texture gets slot 0 again.
  if (m_textureSlots.empty()) m_textureSlots.resize(4096);
  // Handles are distinct addresses inside one block; never dereferenced.
  vornTexture* t = reinterpret_cast<vornTexture*>(&m_textureSlots[static_cast<size_t>(m_nextTexture++ % 4096)]);
  TextureInfo info;
  info.width = w;
  info.height = h;
  info.imageWidth = imageW < 0 ? w : imageW;
  info.imageHeight = imageH < 0 ? h : imageH;
  info.name = name;
  textures[t] = info;
  return t;
}

void FakeEngine::AddTextureFile(const std::string& name, int w, int h) {
  TextureInfo info;
  info.width = info.imageWidth = w;
  info.height = info.imageHeight = h;
  info.name = name;
  textureFiles[Lower(name.c_str())] = info;
}

void FakeEngine::AddFile(const std::string& name, const std::string& bytes) {
  files[Lower(name.c_str())] = std::vector<uint8_t>(bytes.begin(), bytes.end());
}

void FakeEngine::AddFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  files[Lower(name.c_str())] = bytes;
}

int FakeEngine::LiveTextures() const { return static_cast<int>(textures.size()); }

vornTexture* FakeEngine::LoadTexture(const char* nameOrData, int size, bool) {
  // A nonzero size returns before the name is logged or looked up.
  if (size != 0) return nullptr;
  loadedTextureNames.push_back(nameOrData ? nameOrData : "");
  auto it = textureFiles.find(Lower(nameOrData));
  if (it == textureFiles.end()) return nullptr;
  // Loading one name twice gives two handles, and both count as live until freed.
  return AddTexture(it->second.width, it->second.height, it->second.imageWidth, it->second.imageHeight,
                    it->second.name);
}

void FakeEngine::FreeTexture(vornTexture* tex) {
  if (!tex) return;
  // Logged before the lookup, so freeing a handle twice shows up here twice while the second erase
  // does nothing.
  freedTextures.push_back(tex);
  textures.erase(tex);
}

int FakeEngine::GetTextureWidth(vornTexture* tex, bool imageSize) {
  auto it = textures.find(tex);
  if (it == textures.end()) return 0;
  return imageSize ? it->second.imageWidth : it->second.width;
}

int FakeEngine::GetTextureHeight(vornTexture* tex, bool imageSize) {
  auto it = textures.find(tex);
  if (it == textures.end()) return 0;
  return imageSize ? it->second.imageHeight : it->second.height;
}

char* FakeEngine::ReadPackFile(const char* name, int* size) {
  readFiles.push_back(name ? name : "");
  *size = 0;
  auto it = files.find(Lower(name));
  if (it == files.end()) return nullptr;
  // A separate allocation of exactly the file's size, so sanitizers catch any
  // read past its end.
  char* buf = static_cast<char*>(std::malloc(it->second.size() ? it->second.size() : 1));
  // An empty file still gets a one-byte buffer, so a found file is distinct from a missing one,
  // which returns null with size 0.
  if (!it->second.empty()) std::memcpy(buf, it->second.data(), it->second.size());
  *size = static_cast<int>(it->second.size());
  ++packBuffersOut;
  return buf;
}

void FakeEngine::FreePackFile(char* buffer) {
  if (!buffer) return;
  --packBuffersOut;
  std::free(buffer);
}

int FakeEngine::LoadSample(const char* name) {
  loadedSamples.push_back(name ? name : "");
  // Handles run 1, 2, 3 and so on. A counter at 0 or below stays put and the load returns 0.
  return nextSample > 0 ? nextSample++ : 0;
}

int FakeEngine::LoadStream(const char* name) {
  loadedStreams.push_back(name ? name : "");
  return nextStream > 0 ? nextStream++ : 0;
}

int FakeEngine::RandomInt(int min, int max) {
  int r = min;
  if (!randomInts.empty()) {
    r = randomInts.front();
    randomInts.erase(randomInts.begin());
  }
  randoms.push_back({false, static_cast<float>(min), static_cast<float>(max), static_cast<float>(r)});
  return r;
}

float FakeEngine::RandomFloat(float min, float max) {
  // Without a queued value the draw is predictable: RandomFloat(1, 3) gives 2. Queued values are
  // returned as they are, without clamping to the range.
  float r = (min + max) * 0.5f;
  if (!randomFloats.empty()) {
    r = randomFloats.front();
    randomFloats.erase(randomFloats.begin());
  }
  randoms.push_back({true, min, max, r});
  return r;
}

vornVertex* FakeEngine::OpenBatch(int kind, vornTexture* tex, int blend, int* maxCount) {
  m_batchKind = kind;
  m_batchTex = tex;
  m_batchBlend = static_cast<uint32_t>(blend);
  m_batch.assign(10000, vornVertex{});
  if (maxCount) *maxCount = 10000;
  return m_batch.data();
}

void FakeEngine::CloseBatch(int count) {
  // Clamping also covers a close without an open batch: the buffer is empty, so the count becomes
  // 0.
  count = std::clamp(count, 0, static_cast<int>(m_batch.size()));
  if (m_batchKind == VORN_BATCH_QUADS) {
    // Leftover vertices are dropped: a count of 10 gives quads from 0 and 4, and the last two
    // vertices are ignored.
    for (int i = 0; i + 3 < count; i += 4) {
      vornQuad q;
      std::copy(m_batch.begin() + i, m_batch.begin() + i + 4, q.v);
      q.tex = m_batchTex;
      q.blend = m_batchBlend;
      quads.push_back(q);
    }
  } else if (m_batchKind == VORN_BATCH_TRIANGLES) {
    for (int i = 0; i + 2 < count; i += 3) {
      vornTriangle t;
      std::copy(m_batch.begin() + i, m_batch.begin() + i + 3, t.v);
      t.tex = m_batchTex;
      t.blend = m_batchBlend;
      triangles.push_back(t);
    }
  }
  m_batch.clear();
}

// The override in force is saved before the new one is set, so nested scopes unwind correctly when
// they end in reverse order.
FakeEngineScope::FakeEngineScope(c_VORN* engine) : m_previous(vornEngineOverride()) {
  vornSetEngineOverride(engine);
}

FakeEngineScope::~FakeEngineScope() { vornSetEngineOverride(m_previous); }
