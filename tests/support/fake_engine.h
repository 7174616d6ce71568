// A stand-in engine for isolating drawing objects from the real device: it
// records quads, triangles and lines, hands out fake textures of chosen sizes,
// serves pack files from memory, counts loads and frees, and logs random
// draws. Objects are moved onto it with BindEngine.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/c_vorn.h"
#include "engine/draw/batch_types.h"

// Methods with real behaviour work through the public members below, so a test can prepare them
// before a call and inspect them after it. The remaining overrides do nothing or return a fixed
// answer, which lets drawing code run without a window, device or sound. The lists keep growing
// for the life of the object; a test that wants to look at one step clears them itself.
class FakeEngine : public c_VORN {
 public:
  struct TextureInfo {
    int width = 0, height = 0;            // the texture's own size
    int imageWidth = 0, imageHeight = 0;  // the image as loaded
    std::string name;
  };
  // One entry covers both kinds of draw. Integer bounds and results are stored as float, which is
  // exact up to 16777216.
  struct RandomDraw {
    bool isFloat;
    float min, max, result;
  };

  FakeEngine() = default;
  ~FakeEngine() = default;
  // Copying is barred because texture handles are addresses inside this object's own block, and a
  // copy would have a different block.
  FakeEngine(const FakeEngine&) = delete;
  FakeEngine& operator=(const FakeEngine&) = delete;

  // A texture handle of the given sizes (image size defaults to the same).
  vornTexture* AddTexture(int w, int h, int imageW = -1, int imageH = -1, const std::string& name = "");
  // LoadTexture of this (lower-cased) name gives a texture of this size.
  void AddTextureFile(const std::string& name, int w, int h);
  // ReadPackFile of this (lower-cased) name gives these bytes.
  void AddFile(const std::string& name, const std::string& bytes);
  // Both overloads copy the bytes and replace an earlier file of the same name, whatever its
  // letter case.
  void AddFile(const std::string& name, const std::vector<uint8_t>& bytes);
  // Counts the entries in textures: it rises with AddTexture, LoadTexture and CreateTexture and
  // falls with FreeTexture.
  int LiveTextures() const;

  // What was asked of the engine.
  std::vector<vornQuad> quads;
  // Filled by DrawTriangle and by closing a triangle batch, in call order. Quads go to a list of
  // their own, so the order between a quad and a triangle is not kept.
  std::vector<vornTriangle> triangles;
  // Integer and float draws share this list, so it shows the order in which they were made.
  std::vector<RandomDraw> randoms;
  std::vector<std::string> loadedTextureNames;  // every LoadTexture call, found or not
  std::vector<vornTexture*> freedTextures;
  std::vector<std::string> readFiles;  // every ReadPackFile call
  // Zero after a test means that reads of found files and calls to FreePackFile balance. A missing
  // file does not raise it.
  int packBuffersOut = 0;              // read, not yet given back
  // The name is added before a handle is chosen, so refused loads are listed too.
  std::vector<std::string> loadedSamples, loadedStreams;
  // Handles as passed in, without a check that they were handed out or are still loaded.
  std::vector<int> freedSamples, freedStreams;
  int nextSample = 1, nextStream = 1;  // 0 gives "no room"
  // Keyed by handle. The size queries read this map, so changing an entry changes what a live
  // texture reports.
  std::map<vornTexture*, TextureInfo> textures;
  // Lookups lower-case the name they are given, so a key written here directly must be in lower
  // case to be found.
  std::map<std::string, std::vector<uint8_t>> files;
  // Templates for LoadTexture, under the same lower-case rule. A load copies the sizes, so editing
  // an entry later leaves textures already loaded as they were.
  std::map<std::string, TextureInfo> textureFiles;
  std::vector<float> randomFloats;  // served in order, then the midpoint
  // Served in order from the front; once empty, RandomInt returns its minimum.
  std::vector<int> randomInts;

  // Does not destroy the object, so BindEngine can move something off this engine while the test
  // still owns it.
  void Release() override {}
  bool Initialize() override { return true; }
  void Shutdown() override {}
  // Returns at once without calling any frame or render callback, so a test has to drive updates
  // itself.
  bool RunMainLoop() override { return true; }
  void SetState(int, intptr_t) override {}
  // Gives 0 even for a state just set, since SetState stores nothing.
  intptr_t GetState(int) override { return 0; }
  // True, so that code which draws only inside an open scene goes ahead.
  bool BeginScene(vornTarget*) override { return true; }
  void EndScene() override {}
  void ClearTarget(uint32_t) override {}
  void DrawLine(float, float, float, float, uint32_t, float) override {}
  void DrawTriangle(const vornTriangle* tri) override { triangles.push_back(*tri); }
  // The quad is copied, so the caller may reuse or change its struct straight after the call.
  void DrawQuad(const vornQuad* quad) override { quads.push_back(*quad); }
  vornVertex* OpenBatch(int kind, vornTexture* tex, int blend, int* maxCount) override;
  void CloseBatch(int count) override;
  void SetClipRect(int, int, int, int) override {}
  void SetViewTransform(float, float, float, float, float, float, float) override {}
  vornTarget* CreateRenderTarget(int, int, bool) override { return nullptr; }
  void FreeRenderTarget(vornTarget*) override {}
  vornTexture* GetTargetTexture(vornTarget*) override { return nullptr; }
  // Counts as a live texture with equal texture and image sizes, but is not entered in
  // loadedTextureNames.
  vornTexture* CreateTexture(int w, int h) override { return AddTexture(w, h); }
  vornTexture* LoadTexture(const char* nameOrData, int size, bool mipmap) override;
  void FreeTexture(vornTexture* tex) override;
  int GetTextureWidth(vornTexture* tex, bool imageSize) override;
  int GetTextureHeight(vornTexture* tex, bool imageSize) override;
  uint32_t* LockTexture(vornTexture*, bool, int, int, int, int) override { return nullptr; }
  void UnlockTexture(vornTexture*) override {}
  float GetRunTime() override { return 0.0f; }
  // Time stands still here, so anything that moves has to be given its time step by the test.
  float GetFrameDelta() override { return 0.0f; }
  int GetFramesPerSecond() override { return 0; }
  // Both pointers must be valid, as they are written without a check.
  void GetMousePosition(float* x, float* y) override { *x = *y = 0.0f; }
  void SetMousePosition(float, float) override {}
  int GetWheelDelta() override { return 0; }
  bool IsCursorInWindow() override { return false; }
  bool WasKeyPressed(int) override { return false; }
  bool WasKeyReleased(int) override { return false; }
  bool IsKeyHeld(int) override { return false; }
  const char* GetKeyLabel(int) override { return ""; }
  int GetLastKey() override { return 0; }
  int GetLastChar() override { return 0; }
  // Reports an empty queue, so a loop that drains events ends on its first call.
  bool PopEvent(vornEvent*) override { return false; }
  char* ReadPackFile(const char* name, int* size) override;
  void FreePackFile(char* buffer) override;
  bool AddPack(const char*, bool) override { return false; }
  void DropPack(const char*) override {}
  void DropAllPacks() override {}
  int LoadSample(const char* name) override;
  // Only logs the handle; FreeAllSamples adds nothing here.
  void FreeSample(int handle) override { freedSamples.push_back(handle); }
  void FreeAllSamples() override {}
  void PlaySample(int, bool) override {}
  void PlaySampleOverlap(int) override {}
  void StopSample(int) override {}
  void PauseAllAudio(bool) override {}
  void PauseSample(int) override {}
  bool IsSamplePaused(int) override { return false; }
  bool IsSamplePlaying(int) override { return false; }
  void SetSampleVolume(int, float) override {}
  float GetSampleVolume(int) override { return 0.0f; }
  void SetSampleMasterVolume(float) override {}
  float GetSampleMasterVolume() override { return 1.0f; }
  void PlayStreamOnce(const char*, float) override {}
  int LoadStream(const char* name) override;
  void FreeStream(int handle) override { freedStreams.push_back(handle); }
  void FreeAllStreams() override {}
  void PlayStream(int, bool, float) override {}
  void StopStream(int, float) override {}
  void PauseStream(int) override {}
  void SetStreamVolume(int, float) override {}
  float GetStreamVolume(int) override { return 0.0f; }
  bool IsStreamPaused(int) override { return false; }
  bool IsStreamPlaying(int) override { return false; }
  bool IsStreamFading(int) override { return false; }
  void SetStreamMasterVolume(float) override {}
  float GetStreamMasterVolume() override { return 1.0f; }
  // Ignored: results come from randomInts and randomFloats or their fallbacks, so they are the
  // same for every seed.
  void SeedRandom(unsigned) override {}
  int RandomInt(int min, int max) override;
  float RandomFloat(float min, float max) override;
  bool OpenExternal(const char*) override { return false; }
  void SaveScreenshot(const char*) override {}
  vornRawDevice* GetD3DDevice() override { return nullptr; }
  bool BeginRawScene(vornTarget*) override { return true; }
  void EndRawScene() override {}
  void ClearBuffers(uint32_t, bool, bool, bool) override {}
  void Restore2DState() override {}
  void Begin3DMode() override {}
  void SetAmbientColor(uint32_t) override {}
  void SetDepthTest(bool) override {}
  void SetTexture(vornTexture*) override {}
  void SetBlendMode(int) override {}
  vornVertexBuffer* CreateVertexBuffer(int, unsigned) override { return nullptr; }
  void FreeVertexBuffer(vornVertexBuffer*) override {}
  void* LockVertexBuffer(vornVertexBuffer*) override { return nullptr; }
  void UnlockVertexBuffer(vornVertexBuffer*) override {}
  vornIndexBuffer* CreateIndexBuffer(int, bool) override { return nullptr; }
  void FreeIndexBuffer(vornIndexBuffer*) override {}
  void* LockIndexBuffer(vornIndexBuffer*) override { return nullptr; }
  void UnlockIndexBuffer(vornIndexBuffer*) override {}
  void DrawPrimitives(int, vornVertexBuffer*, unsigned, int, int) override {}
  VORN_TEX* CreateTextureObject(int, int) override { return nullptr; }
  VORN_TEX* LoadTextureObject(const char*, int, bool) override { return nullptr; }
  void FreeTextureObject(VORN_TEX*) override {}
  VORN_SOUND2* CreateSoundObject(const char*) override { return nullptr; }
  void FreeSoundObject(VORN_SOUND2*) override {}
  void Reserved102() override {}
  void Reserved103(int) override {}
  float Reserved104() override { return 0.0f; }
  void Reserved105(int, int) override {}
  void Reserved106(int) override {}
  int Reserved107(int) override { return 0; }
  void Reserved108(int) override {}
  void Reserved109() override {}
  void Reserved110(int) override {}
  float Reserved111() override { return 0.0f; }

 private:
  // Empty until the first AddTexture. The contents are unused; only the addresses matter.
  std::vector<char> m_textureSlots;  // addresses used as texture handles
  // Filled by the caller through the pointer OpenBatch returns. CloseBatch clears it, so that
  // pointer must not be used afterwards.
  std::vector<vornVertex> m_batch;
  // Kind, texture and blend are kept from OpenBatch, because CloseBatch is given only a count and
  // has to stamp them on the shapes it records.
  int m_batchKind = 0;
  vornTexture* m_batchTex = nullptr;
  uint32_t m_batchBlend = 0;
  // Only counts up; the slot is this number modulo 4096, so freed handles are not reused before
  // the wrap.
  int m_nextTexture = 0;
};

// Moves an engine-aware object (a vornBasic) onto the given engine: its own
// reference to the real engine is given back first.
namespace fake_engine_detail {
// Deriving from vornBasic gives access to its protected m_engine. The member belongs to the base,
// so the pointer has type c_VORN* vornBasic::* and works on any object derived from vornBasic,
// with no Access object needed.
struct Access : vornBasic {
  static c_VORN* vornBasic::*Member() { return &Access::m_engine; }
};
}  // namespace fake_engine_detail

template <class T>
T& BindEngine(T& object, c_VORN* engine) {
  // A reference to the object's own pointer, so the assignment below changes the object itself.
  c_VORN*& slot = object.*fake_engine_detail::Access::Member();
  if (slot) slot->Release();
  // No reference is taken on the new engine, so it has to outlive the object's use of it.
  slot = engine;
  return object;
}

// While alive, toolkit objects made are bound to the given stand-in.
class FakeEngineScope {
 public:
  explicit FakeEngineScope(c_VORN* engine);
  ~FakeEngineScope();
  FakeEngineScope(const FakeEngineScope&) = delete;
  FakeEngineScope& operator=(const FakeEngineScope&) = delete;

 private:
  // Put back by the destructor. The scope does not own either engine.
  c_VORN* m_previous;
};
