// The engine instance: the slot table in its fixed order. Each group of
// slots forwards to the subsystem that owns the group's state (settings,
// frame loop, input, system services, graphics, packs, sound); the instance
// joins them, answering each subsystem's host interface from the others.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/c_vorn.h"
#include "engine/core/vorn_event.h"
#include "engine/core/vorn_frame_loop.h"
#include "engine/core/vorn_input.h"
#include "engine/core/vorn_settings.h"
#include "engine/core/vorn_system_services.h"
#include "engine/draw/raw_device.h"
#include "engine/draw/vorn_graphics.h"
#include "engine/pack/vorn_pack_list.h"
#include "engine/sound/vorn_sound.h"

namespace platform {
struct Services;
struct Message;
class Window;
}  // namespace platform

class VORN_Impl final : public c_VORN, private vornInputHost, private vornGraphicsHost {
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
  static constexpr size_t kMaxProgramFolder = vornSettings::kMaxProgramFolder;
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
  static constexpr int kNoPosition = vornInput::kNoPosition;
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
  // The device's back buffer; before there is one, the window's drawable,
  // else the settings' size.
  void BackBufferSize(int* width, int* height);
  // The size of a target, or of the back buffer for null.
  void TargetSize(vornTarget* target, int* width, int* height);
  // ==================== end of graphics device and virtual screen ====================

  // ==================== 2-D batch ====================
  /*   9 */ void DrawLine(float x1, float y1, float x2, float y2, uint32_t color, float z) override;
  /*  10 */ void DrawTriangle(const vornTriangle* tri) override;
  /*  11 */ void DrawQuad(const vornQuad* quad) override;
  /*  12 */ vornVertex* OpenBatch(int kind, vornTexture* tex, int blend, int* maxCount) override;
  /*  13 */ void CloseBatch(int count) override;
  void FlushBatch(bool ending);
  void ApplyBlend(int flags);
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
  // ==================== end of raw device operations ====================

  // ==================== packs and pack files ====================
  /*  40 */ char* ReadPackFile(const char* name, int* size) override;
  /*  41 */ void FreePackFile(char* buffer) override;
  /*  42 */ bool AddPack(const char* path, bool noFileSystem) override;
  /*  43 */ void DropPack(const char* path) override;
  /*  44 */ void DropAllPacks() override;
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
  class vornSample* SampleAt(int handle);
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
  // ==================== end of streams and one-shot sounds ====================

  // ==================== the subsystems ====================
  vornSettings& Settings() { return m_settings; }
  vornFrameLoop& Loop() { return m_loop; }
  vornInput& Input() { return m_input; }
  vornSystemServices& System() { return m_system; }
  vornGraphics& Graphics() { return m_graphics; }
  vornPackList& Packs() { return m_packs; }
  vornSound& Sound() { return m_sound; }
  platform::Window* Window() const { return m_loop.Window(); }
  platform::Services* Platform() const { return m_platform; }

 private:
  // vornInputHost
  platform::Window* InputWindow() override { return m_loop.Window(); }
  void InputScreenSize(int* width, int* height) override { m_graphics.BackBufferSize(width, height); }
  // vornGraphicsHost
  platform::Window* GraphicsWindow() override { return m_loop.Window(); }
  char* ReadGraphicsFile(const char* name, int* size) override { return m_packs.ReadFile(name, size); }
  void FreeGraphicsFile(char* buffer) override { vornPackList::FreeFile(buffer); }
  c_VORN* GraphicsEngine() override { return this; }

  // Declared in the order they are needed: the graphics goes before the
  // window it was made on.
  platform::Services* m_platform;
  vornSettings m_settings;
  vornSystemServices m_system;
  vornFrameLoop m_loop;
  vornInput m_input;
  vornGraphics m_graphics;
  vornPackList m_packs;
  vornSound m_sound;
};

extern VORN_Impl* g_engineSingleton;
extern uint32_t g_engineRefs;
