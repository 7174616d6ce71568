// The engine instance. Its declaration is shared by every engine file that
// implements a group of slots; each group keeps its state in its own block.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/c_vorn.h"
#include "engine/core/vorn_event.h"
#include "engine/draw/raw_device.h"
#include "platform/gpu_device.h"

namespace platform {
struct Services;
struct Message;
class Window;
class GpuDevice;
}  // namespace platform

class VORN_Impl final : public c_VORN {
 public:
  VORN_Impl();
  ~VORN_Impl();
  VORN_Impl(const VORN_Impl&) = delete;
  VORN_Impl& operator=(const VORN_Impl&) = delete;

  // ==================== instance, reference count and settings ====================
  /*   0 */ void Release() override;
  /*   4 */ void SetState(int key, intptr_t value) override;
  /*   5 */ intptr_t GetState(int key) override;
  /* 102 */ void Reserved102() override;
  /* 103 */ void Reserved103(int) override;
  /* 104 */ float Reserved104() override;
  /* 105 */ void Reserved105(int, int) override;
  /* 106 */ void Reserved106(int) override;
  /* 107 */ int Reserved107(int) override;
  /* 108 */ void Reserved108(int) override;
  /* 109 */ void Reserved109() override;
  /* 110 */ void Reserved110(int) override;
  /* 111 */ float Reserved111() override;
  static VORN_Impl* Create();
  // settings; every callback is a bool function (a result the engine does
  // not use is dropped), so each is called through its own type
  vornBoolCallback m_onFrame = nullptr;
  vornBoolCallback m_onRender = nullptr;
  vornBoolCallback m_onFocusLost = nullptr;
  vornBoolCallback m_onFocusGained = nullptr;
  vornBoolCallback m_onDeviceReset = nullptr;
  vornBoolCallback m_onClose = nullptr;
  int m_iconId = 0;
  char m_caption[256] = "Vorn Engine";
  int m_width = 0;
  int m_height = 0;
  int m_colorDepth = 32;
  bool m_windowed = false;
  bool m_depthBuffer = false;
  bool m_linearFilter = true;
  bool m_sound = true;
  bool m_hideCursor = true;
  bool m_runInBackground = false;
  int m_frameRate = 0;
  uint32_t m_frameStep = 0;  // ms, 0 = no fixed step
  intptr_t m_parentWindow = 0;
  int m_battery = -2;
  // program folder, ending in '/'; empty when it could not be read or is
  // longer than kMaxProgramFolder (then it is not attached as a pack)
  static constexpr size_t kMaxProgramFolder = 4095;
  std::string m_programFolder;
  platform::Services* m_platform = nullptr;
  // ==================== end of instance, reference count and settings ====================

  // ==================== window and main loop ====================
  /*   1 */ bool Initialize() override;
  /*   2 */ void Shutdown() override;
  /*   3 */ bool RunMainLoop() override;
  /*  26 */ float GetRunTime() override;
  /*  27 */ float GetFrameDelta() override;
  /*  28 */ int GetFramesPerSecond() override;
  // The window procedure: one translated platform message.
  void EngineWindowProc(const platform::Message& msg);
  // Initialize's first steps: the window system and the window.
  bool OpenWindow();
  // Initialize's last step: run time and frame timing start now.
  void StartFrameClock();
  void FocusChanged(bool active);
  // The close request: asks the close callback; true when the window closes.
  bool RequestClose();
  std::unique_ptr<platform::Window> m_window;
  bool m_windowSystemOpen = false;
  bool m_active = false;
  bool m_quit = false;  // the window closed: the loop ends
  float m_runTime = 0.0f;
  float m_frameDelta = 0.0f;
  int m_fps = 0;
  uint32_t m_lastFrameTime = 0;   // ms
  uint32_t m_fpsWindowStart = 0;  // ms
  int m_frameCounter = 0;
  // ==================== end of window and main loop ====================

  // ==================== input and events ====================
  /*  29 */ void GetMousePosition(float* x, float* y) override;
  /*  30 */ void SetMousePosition(float x, float y) override;
  /*  31 */ int GetWheelDelta() override;
  /*  32 */ bool IsCursorInWindow() override;
  /*  33 */ bool WasKeyPressed(int key) override;
  /*  34 */ bool WasKeyReleased(int key) override;
  /*  35 */ bool IsKeyHeld(int key) override;
  /*  36 */ const char* GetKeyLabel(int key) override;
  /*  37 */ int GetLastKey() override;
  /*  38 */ int GetLastChar() override;
  /*  39 */ bool PopEvent(vornEvent* out) override;
  void QueueEvent(int kind, int key, int scanCode, int flags, int x, int y);
  void ClearFrameInput();
  void UpdateMouseOver();
  void InitMouse();
  void ScreenToVirtual(int x, int y, int* vx, int* vy);
  void VirtualToScreen(int vx, int vy, int* x, int* y);
  // A client pixel onto the virtual screen, clamped to its edges.
  void ClientToVirtualClamped(int x, int y, float* vx, float* vy);
  // QueueEvent's x and y for an event without a position (keys, wheel): it
  // takes the current mouse position. For the wheel, key carries the steps.
  static constexpr int kNoPosition = INT32_MIN;
  static constexpr int kEventQueueCapacity = 4096;  // beyond it the oldest go
  std::array<vornEventFields, kEventQueueCapacity> m_events{};
  int m_eventHead = 0;
  int m_eventCount = 0;
  std::array<uint8_t, 256> m_keyEdges{};  // bit 1 went down, bit 2 went up this frame
  std::array<bool, 256> m_keyHeld{};      // keys and buttons 1, 2, 4 now down
  unsigned m_keyMods = 0;                 // the modifier state of the message at hand
  int m_lastKey = 0;
  int m_lastChar = 0;
  int m_wheel = 0;
  float m_mouseX = 0.0f;
  float m_mouseY = 0.0f;
  bool m_mouseOver = false;
  bool m_captured = false;
  // ==================== end of input and events ====================

  // ==================== random numbers and system services ====================
  /*  73 */ void SeedRandom(unsigned seed) override;
  /*  74 */ int RandomInt(int min, int max) override;
  /*  75 */ float RandomFloat(float min, float max) override;
  /*  76 */ bool OpenExternal(const char* file) override;
  void InitPowerStatus();
  void RefreshBattery();
  // ==================== end of random numbers and system services ====================

  // ==================== graphics device and virtual screen ====================
  /*   6 */ bool BeginScene(vornTarget* target) override;
  /*   7 */ void EndScene() override;
  /*   8 */ void ClearTarget(uint32_t color) override;
  /*  14 */ void SetClipRect(int x, int y, int w, int h) override;
  /*  15 */ void SetViewTransform(float x, float y, float dx, float dy, float rotation, float hscale, float vscale) override;
  bool CreateDevice();
  bool CreateDeviceResources();
  bool ResetDevice();
  void ReleaseGraphics();
  void SetupProjection(int width, int height);
  void ApplyWindowStyle();
  void ResizeBackBuffer(int width, int height);
  bool HasDevice() const;
  bool InScene() const;  // a scene or raw scene is open (batch locked)
  // Settings that act on a live device (called from SetState).
  void SwitchFullscreen(bool windowed);
  void ApplyFrameRateToDevice(int oldRate, int newRate);
  void ApplyFilter();
  std::unique_ptr<platform::GpuDevice> m_device;
  // The two back-buffer descriptions; the current one follows m_windowed.
  platform::DeviceDesc m_windowedDesc;
  platform::DeviceDesc m_fullscreenDesc;
  const platform::DeviceDesc& CurrentDesc() const { return m_windowed ? m_windowedDesc : m_fullscreenDesc; }
  vornTarget* m_currentTarget = nullptr;  // null: the screen
  platform::Mat4 m_view = platform::Identity();
  platform::Mat4 m_projection = platform::Identity();
  // The device's back buffer; before there is one, the window's drawable,
  // else the settings' size.
  void BackBufferSize(int* width, int* height);
  // The size of a target, or of the back buffer for null.
  void TargetSize(vornTarget* target, int* width, int* height);
  // Begins the device scene and locks the batch; false (scene ended again)
  // when the batch cannot be locked.
  bool OpenSceneBatch();
  // Lost-device handling shared by the two kinds of scene; false: no scene.
  bool PrepareDevice();
  // Makes target (null: the screen) the device's render target, with the
  // depth test that goes with it.
  bool BindTarget(vornTarget* target);
  // The device draws to the screen again, with the screen's projection.
  void ReturnToScreen();
  // ==================== end of graphics device and virtual screen ====================

  // ==================== 2-D batch ====================
  /*   9 */ void DrawLine(float x1, float y1, float x2, float y2, uint32_t color, float z) override;
  /*  10 */ void DrawTriangle(const vornTriangle* tri) override;
  /*  11 */ void DrawQuad(const vornQuad* quad) override;
  /*  12 */ vornVertex* OpenBatch(int kind, vornTexture* tex, int blend, int* maxCount) override;
  /*  13 */ void CloseBatch(int count) override;
  void FlushBatch(bool ending);
  void ApplyBlend(int flags);
  vornVertex* m_batch = nullptr;  // the locked stream; null outside a scene
  int m_batchKind = 4;            // vornBatchKind
  int m_batchCount = 0;           // primitives in the batch
  uint32_t m_appliedBlend = 2;    // vornBlendFlags on the device
  vornTexture* m_boundTexture = nullptr;
  // ==================== end of 2-D batch ====================

  // ==================== textures and render targets ====================
  /*  16 */ vornTarget* CreateRenderTarget(int w, int h, bool depth) override;
  /*  17 */ void FreeRenderTarget(vornTarget* target) override;
  /*  18 */ vornTexture* GetTargetTexture(vornTarget* target) override;
  /*  19 */ vornTexture* CreateTexture(int w, int h) override;
  /*  20 */ vornTexture* LoadTexture(const char* nameOrData, int size, bool mipmap) override;
  /*  21 */ void FreeTexture(vornTexture* tex) override;
  /*  22 */ int GetTextureWidth(vornTexture* tex, bool imageSize) override;
  /*  23 */ int GetTextureHeight(vornTexture* tex, bool imageSize) override;
  /*  24 */ uint32_t* LockTexture(vornTexture* tex, bool readOnly, int x, int y, int w, int h) override;
  /*  25 */ void UnlockTexture(vornTexture* tex) override;
  /*  97 */ VORN_TEX* CreateTextureObject(int w, int h) override;
  /*  98 */ VORN_TEX* LoadTextureObject(const char* nameOrData, int size, bool mipmap) override;
  /*  99 */ void FreeTextureObject(VORN_TEX* obj) override;
  /*  77 */ void SaveScreenshot(const char* file) override;  // reads the back buffer
  struct vornTexInfo {
    vornTexture* texture;
    int imageWidth;
    int imageHeight;
  };
  std::vector<vornTexInfo> m_loadedTextures;  // newest last
  std::vector<VORN_TEX*> m_textureObjects;    // newest last
  std::vector<vornTarget*> m_targets;         // newest last
  std::unordered_set<vornTexture*> m_textures;  // every live texture handle
  // Loads image data (or a pack file when size is 0) into a new texture.
  vornTexture* LoadImageTexture(const char* nameOrData, int size, bool mipmap, int* imageWidth, int* imageHeight);
  vornTexture* WrapTexture(platform::Texture* gpu, bool ofTarget);
  void ReleaseTextureHandle(vornTexture* tex);
  bool MakeTargetSurfaces(vornTarget* target);
  void ReleaseTargetSurfaces(vornTarget* target);
  // ==================== end of textures and render targets ====================

  // ==================== raw device operations ====================
  /*  78 */ vornRawDevice* GetD3DDevice() override;
  /*  79 */ bool BeginRawScene(vornTarget* target) override;
  /*  80 */ void EndRawScene() override;
  /*  81 */ void ClearBuffers(uint32_t color, bool target, bool depth, bool stencil) override;
  /*  82 */ void Restore2DState() override;
  /*  83 */ void Begin3DMode() override;
  /*  84 */ void SetAmbientColor(uint32_t color) override;
  /*  85 */ void SetDepthTest(bool on) override;
  /*  86 */ void SetTexture(vornTexture* tex) override;
  /*  87 */ void SetBlendMode(int blend) override;
  /*  88 */ vornVertexBuffer* CreateVertexBuffer(int count, unsigned fvf) override;
  /*  89 */ void FreeVertexBuffer(vornVertexBuffer* vb) override;
  /*  90 */ void* LockVertexBuffer(vornVertexBuffer* vb) override;
  /*  91 */ void UnlockVertexBuffer(vornVertexBuffer* vb) override;
  /*  92 */ vornIndexBuffer* CreateIndexBuffer(int count, bool dynamic) override;
  /*  93 */ void FreeIndexBuffer(vornIndexBuffer* ib) override;
  /*  94 */ void* LockIndexBuffer(vornIndexBuffer* ib) override;
  /*  95 */ void UnlockIndexBuffer(vornIndexBuffer* ib) override;
  /*  96 */ void DrawPrimitives(int kind, vornVertexBuffer* vb, unsigned fvf, int ignored, int vertexCount) override;
  class RawDevice final : public vornRawDevice {
   public:
    explicit RawDevice(VORN_Impl* owner) : m_owner(owner) {}
    void SetWorldTransform(const float* matrix16) override;

   private:
    VORN_Impl* m_owner;
  };
  RawDevice m_rawDevice{this};
  bool m_3dMode = false;
  uint32_t m_ambient = 0;
  std::unordered_set<vornVertexBuffer*> m_vertexBuffers;
  std::unordered_set<vornIndexBuffer*> m_indexBuffers;
  // Buffers outlive the device when their owners keep them: drop their
  // device side when it goes.
  void DetachRawBuffers();
  // Handles their owners never freed go with the instance (declared last of
  // the graphics state, so it ends first).
  struct HandleReaper {
    VORN_Impl* owner;
    ~HandleReaper();
  };
  HandleReaper m_handleReaper{this};
  // ==================== end of raw device operations ====================

  // ==================== packs and pack files ====================
  /*  40 */ char* ReadPackFile(const char* name, int* size) override;
  /*  41 */ void FreePackFile(char* buffer) override;
  /*  42 */ bool AddPack(const char* path, bool noFileSystem) override;
  /*  43 */ void DropPack(const char* path) override;
  /*  44 */ void DropAllPacks() override;
  // The pack list, newest first (engine/pack/vorn_pack.h); Release drops it.
  struct vornPack* m_packs = nullptr;
  // ==================== end of packs and pack files ====================

  // ==================== sound samples ====================
  /*  45 */ int LoadSample(const char* name) override;
  /*  46 */ void FreeSample(int handle) override;
  /*  47 */ void FreeAllSamples() override;
  /*  48 */ void PlaySample(int handle, bool loop) override;
  /*  49 */ void PlaySampleOverlap(int handle) override;
  /*  50 */ void StopSample(int handle) override;
  /*  52 */ void PauseSample(int handle) override;
  /*  53 */ bool IsSamplePaused(int handle) override;
  /*  54 */ bool IsSamplePlaying(int handle) override;
  /*  55 */ void SetSampleVolume(int handle, float volume) override;
  /*  56 */ float GetSampleVolume(int handle) override;
  /*  57 */ void SetSampleMasterVolume(float volume) override;
  /*  58 */ float GetSampleMasterVolume() override;
  /* 100 */ VORN_SOUND2* CreateSoundObject(const char* name) override;
  /* 101 */ void FreeSoundObject(VORN_SOUND2* obj) override;
  bool OpenSound();
  void UpdateSound(float dt);
  void CloseSound();
  // The sound layer; its tables stay empty while it is closed, so every
  // slot finds nothing to act on.
  static constexpr int kSampleSlots = 256;  // handles 1 to 255
  static constexpr int kStreamSlots = 32;   // handles 1 to 31
  static constexpr int kOneShotSlots = 32;  // channels 0 to 31
  class vornSample* SampleAt(int handle);
  [[noreturn]] void NotifyNoSoundDevice();
  bool m_soundOpen = false;
  void* m_alDevice = nullptr;   // ALCdevice
  void* m_alContext = nullptr;  // ALCcontext
  class vornSample* m_samples[kSampleSlots] = {};
  float m_sampleMasterVolume = 1.0f;
  // ==================== end of sound samples ====================

  // ==================== streams and one-shot sounds ====================
  /*  51 */ void PauseAllAudio(bool pause) override;
  /*  59 */ void PlayStreamOnce(const char* name, float volume) override;
  /*  60 */ int LoadStream(const char* name) override;
  /*  61 */ void FreeStream(int handle) override;
  /*  62 */ void FreeAllStreams() override;
  /*  63 */ void PlayStream(int handle, bool loop, float fadeIn) override;
  /*  64 */ void StopStream(int handle, float fadeOut) override;
  /*  65 */ void PauseStream(int handle) override;
  /*  66 */ void SetStreamVolume(int handle, float volume) override;
  /*  67 */ float GetStreamVolume(int handle) override;
  /*  68 */ bool IsStreamPaused(int handle) override;
  /*  69 */ bool IsStreamPlaying(int handle) override;
  /*  70 */ bool IsStreamFading(int handle) override;
  /*  71 */ void SetStreamMasterVolume(float volume) override;
  /*  72 */ float GetStreamMasterVolume() override;
  class vornStream* StreamAt(int handle);
  void UpdateStreams(float dt);
  void CloseStreams();
  class vornStream* m_streams[kStreamSlots] = {};
  class vornStream* m_oneShots[kOneShotSlots] = {};
  float m_streamMasterVolume = 1.0f;
  // ==================== end of streams and one-shot sounds ====================
};

extern VORN_Impl* g_engineSingleton;
extern uint32_t g_engineRefs;
// The random generator's state: one for the process, outliving any instance.
extern uint32_t g_randomState;
