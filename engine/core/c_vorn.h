// The engine interface: every caller reaches the engine through c_VORN.
// The order of the virtual operations is part of the contract (slot numbers
// are relied on), so new operations never go in between existing ones.
#pragma once

#include <cstdint>

// These types are only declared, because the interface passes them by pointer and callers need no
// definition to hold one.
struct vornVertex;
struct vornTriangle;
struct vornQuad;
struct vornEvent;
struct vornTarget;
struct vornTexture;       // a device texture (our stand-in for the original's texture pointer)
struct vornVertexBuffer;  // raw vertex buffer for 3-D models
struct vornIndexBuffer;   // raw index buffer for 3-D models
class vornRawDevice;      // the small raw-device interface handed to 3-D code
class VORN_TEX;
class VORN_SOUND2;

// Setting keys of SetState / GetState.
enum vornStateKey : int {
  // Nonzero asks for fullscreen; the settings hold the opposite, a windowed flag. Ignored inside a
  // scene or while a parent window is set. With a device present, a real change switches the mode
  // at once.
  VORN_FULLSCREEN = 1,
  // Counts only before a device exists; later writes are ignored. When on, the window is asked for
  // a 16-bit depth buffer.
  VORN_DEPTHBUFFER = 2,
  // May change at any time; an existing device gets the new filter at once.
  VORN_LINEARFILTER = 3,
  // Setting the value it already has does nothing. While a window exists, a change opens or closes
  // the sound at once; otherwise it is only stored.
  VORN_SOUND = 4,
  VORN_RUNINBACKGROUND = 5,
  VORN_HIDECURSOR = 6,
  // This key and the five after it each carry a vornBoolCallback cast to intptr_t. The function
  // must have exactly that type, because the engine casts it back before storing it. They can be
  // replaced at any time.
  VORN_ONFRAME = 7,
  VORN_ONRENDER = 8,
  VORN_ONFOCUSLOST = 9,
  VORN_ONFOCUSGAINED = 10,
  // Can be set but not read back: GetState gives 0 for it even when a callback is stored.
  VORN_ONDEVICERESET = 11,
  VORN_ONCLOSE = 12,
  // Read only; SetState ignores it. The value is the address of the platform's Window object, not
  // a native handle, and is 0 while there is no window.
  VORN_WINDOWHANDLE = 13,
  // Accepted only while there is no window. As long as it is nonzero, changes to VORN_FULLSCREEN
  // are ignored.
  VORN_PARENTWINDOW = 14,
  // Width, height and color depth are fixed once a device exists; set them before Initialize, for
  // instance in OnConfigure.
  VORN_WIDTH = 15,
  VORN_HEIGHT = 16,
  VORN_COLORDEPTH = 17,
  // Ignored inside a scene. Negative values form a class of their own: with a device, only a
  // change between negative and not negative is passed on to it, and other changes are just
  // stored.
  VORN_FRAMERATE = 18,
  // Read only; the answer comes from the system part of the engine, and SetState ignores it.
  VORN_BATTERY = 19,
  // With 0, a new window is given no icon. A change while a window exists is passed to it at once,
  // 0 included.
  VORN_ICONID = 20,
  // The value is a const char pointer cast to intptr_t, in both directions. An existing window
  // takes the new title at once.
  VORN_CAPTION = 21,
};

// Callback types carried by the callback settings (stored as intptr_t).
using vornBoolCallback = bool (*)();
using vornVoidCallback = void (*)();

// Callers share one reference-counted instance. Each successful AcquireEngine(1) must be matched
// by one Release, and the pointer must not be used after the caller's own Release, since the last
// one deletes the instance. A new operation belongs after slot 111, and changing a signature in
// place breaks callers that rely on the slot.
class c_VORN {
 public:
  /*   0 */ virtual void Release() = 0;
  /*   1 */ virtual bool Initialize() = 0;
  /*   2 */ virtual void Shutdown() = 0;
  /*   3 */ virtual bool RunMainLoop() = 0;
  /*   4 */ virtual void SetState(int key, intptr_t value) = 0;
  /*   5 */ virtual intptr_t GetState(int key) = 0;
  /*   6 */ virtual bool BeginScene(vornTarget* target) = 0;
  /*   7 */ virtual void EndScene() = 0;
  /*   8 */ virtual void ClearTarget(uint32_t color) = 0;
  /*   9 */ virtual void DrawLine(float x1, float y1, float x2, float y2, uint32_t color, float z) = 0;
  /*  10 */ virtual void DrawTriangle(const vornTriangle* tri) = 0;
  /*  11 */ virtual void DrawQuad(const vornQuad* quad) = 0;
  /*  12 */ virtual vornVertex* OpenBatch(int kind, vornTexture* tex, int blend, int* maxCount) = 0;
  /*  13 */ virtual void CloseBatch(int count) = 0;
  /*  14 */ virtual void SetClipRect(int x, int y, int w, int h) = 0;
  /*  15 */ virtual void SetViewTransform(float x, float y, float dx, float dy, float rotation, float hscale,
                                          float vscale) = 0;
  /*  16 */ virtual vornTarget* CreateRenderTarget(int w, int h, bool depth) = 0;
  /*  17 */ virtual void FreeRenderTarget(vornTarget* target) = 0;
  /*  18 */ virtual vornTexture* GetTargetTexture(vornTarget* target) = 0;
  /*  19 */ virtual vornTexture* CreateTexture(int w, int h) = 0;
  /*  20 */ virtual vornTexture* LoadTexture(const char* nameOrData, int size, bool mipmap) = 0;
  /*  21 */ virtual void FreeTexture(vornTexture* tex) = 0;
  /*  22 */ virtual int GetTextureWidth(vornTexture* tex, bool imageSize) = 0;
  /*  23 */ virtual int GetTextureHeight(vornTexture* tex, bool imageSize) = 0;
  /*  24 */ virtual uint32_t* LockTexture(vornTexture* tex, bool readOnly, int x, int y, int w, int h) = 0;
  /*  25 */ virtual void UnlockTexture(vornTexture* tex) = 0;
  /*  26 */ virtual float GetRunTime() = 0;
  /*  27 */ virtual float GetFrameDelta() = 0;
  /*  28 */ virtual int GetFramesPerSecond() = 0;
  /*  29 */ virtual void GetMousePosition(float* x, float* y) = 0;
  /*  30 */ virtual void SetMousePosition(float x, float y) = 0;
  /*  31 */ virtual int GetWheelDelta() = 0;
  /*  32 */ virtual bool IsCursorInWindow() = 0;
  /*  33 */ virtual bool WasKeyPressed(int key) = 0;
  /*  34 */ virtual bool WasKeyReleased(int key) = 0;
  /*  35 */ virtual bool IsKeyHeld(int key) = 0;
  /*  36 */ virtual const char* GetKeyLabel(int key) = 0;
  /*  37 */ virtual int GetLastKey() = 0;
  /*  38 */ virtual int GetLastChar() = 0;
  /*  39 */ virtual bool PopEvent(vornEvent* out) = 0;
  /*  40 */ virtual char* ReadPackFile(const char* name, int* size) = 0;
  /*  41 */ virtual void FreePackFile(char* buffer) = 0;
  /*  42 */ virtual bool AddPack(const char* path, bool noFileSystem) = 0;
  /*  43 */ virtual void DropPack(const char* path) = 0;
  /*  44 */ virtual void DropAllPacks() = 0;
  /*  45 */ virtual int LoadSample(const char* name) = 0;
  /*  46 */ virtual void FreeSample(int handle) = 0;
  /*  47 */ virtual void FreeAllSamples() = 0;
  /*  48 */ virtual void PlaySample(int handle, bool loop) = 0;
  /*  49 */ virtual void PlaySampleOverlap(int handle) = 0;
  /*  50 */ virtual void StopSample(int handle) = 0;
  /*  51 */ virtual void PauseAllAudio(bool pause) = 0;
  /*  52 */ virtual void PauseSample(int handle) = 0;
  /*  53 */ virtual bool IsSamplePaused(int handle) = 0;
  /*  54 */ virtual bool IsSamplePlaying(int handle) = 0;
  /*  55 */ virtual void SetSampleVolume(int handle, float volume) = 0;
  /*  56 */ virtual float GetSampleVolume(int handle) = 0;
  /*  57 */ virtual void SetSampleMasterVolume(float volume) = 0;
  /*  58 */ virtual float GetSampleMasterVolume() = 0;
  /*  59 */ virtual void PlayStreamOnce(const char* name, float volume) = 0;
  /*  60 */ virtual int LoadStream(const char* name) = 0;
  /*  61 */ virtual void FreeStream(int handle) = 0;
  /*  62 */ virtual void FreeAllStreams() = 0;
  /*  63 */ virtual void PlayStream(int handle, bool loop, float fadeIn) = 0;
  /*  64 */ virtual void StopStream(int handle, float fadeOut) = 0;
  /*  65 */ virtual void PauseStream(int handle) = 0;
  /*  66 */ virtual void SetStreamVolume(int handle, float volume) = 0;
  /*  67 */ virtual float GetStreamVolume(int handle) = 0;
  /*  68 */ virtual bool IsStreamPaused(int handle) = 0;
  /*  69 */ virtual bool IsStreamPlaying(int handle) = 0;
  /*  70 */ virtual bool IsStreamFading(int handle) = 0;
  /*  71 */ virtual void SetStreamMasterVolume(float volume) = 0;
  /*  72 */ virtual float GetStreamMasterVolume() = 0;
  /*  73 */ virtual void SeedRandom(unsigned seed) = 0;
  /*  74 */ virtual int RandomInt(int min, int max) = 0;
  /*  75 */ virtual float RandomFloat(float min, float max) = 0;
  /*  76 */ virtual bool OpenExternal(const char* file) = 0;
  /*  77 */ virtual void SaveScreenshot(const char* file) = 0;
  /*  78 */ virtual vornRawDevice* GetD3DDevice() = 0;
  /*  79 */ virtual bool BeginRawScene(vornTarget* target) = 0;
  /*  80 */ virtual void EndRawScene() = 0;
  /*  81 */ virtual void ClearBuffers(uint32_t color, bool target, bool depth, bool stencil) = 0;
  /*  82 */ virtual void Restore2DState() = 0;
  /*  83 */ virtual void Begin3DMode() = 0;
  /*  84 */ virtual void SetAmbientColor(uint32_t color) = 0;
  /*  85 */ virtual void SetDepthTest(bool on) = 0;
  /*  86 */ virtual void SetTexture(vornTexture* tex) = 0;
  /*  87 */ virtual void SetBlendMode(int blend) = 0;
  /*  88 */ virtual vornVertexBuffer* CreateVertexBuffer(int count, unsigned fvf) = 0;
  /*  89 */ virtual void FreeVertexBuffer(vornVertexBuffer* vb) = 0;
  /*  90 */ virtual void* LockVertexBuffer(vornVertexBuffer* vb) = 0;
  /*  91 */ virtual void UnlockVertexBuffer(vornVertexBuffer* vb) = 0;
  /*  92 */ virtual vornIndexBuffer* CreateIndexBuffer(int count, bool dynamic) = 0;
  /*  93 */ virtual void FreeIndexBuffer(vornIndexBuffer* ib) = 0;
  /*  94 */ virtual void* LockIndexBuffer(vornIndexBuffer* ib) = 0;
  /*  95 */ virtual void UnlockIndexBuffer(vornIndexBuffer* ib) = 0;
  /*  96 */ virtual void DrawPrimitives(int kind, vornVertexBuffer* vb, unsigned fvf, int ignored, int vertexCount) = 0;
  /*  97 */ virtual VORN_TEX* CreateTextureObject(int w, int h) = 0;
  /*  98 */ virtual VORN_TEX* LoadTextureObject(const char* nameOrData, int size, bool mipmap) = 0;
  /*  99 */ virtual void FreeTextureObject(VORN_TEX* obj) = 0;
  /* 100 */ virtual VORN_SOUND2* CreateSoundObject(const char* name) = 0;
  /* 101 */ virtual void FreeSoundObject(VORN_SOUND2* obj) = 0;
  /* 102 */ virtual void Reserved102() = 0;
  /* 103 */ virtual void Reserved103(int) = 0;
  /* 104 */ virtual float Reserved104() = 0;
  /* 105 */ virtual void Reserved105(int, int) = 0;
  /* 106 */ virtual void Reserved106(int) = 0;
  /* 107 */ virtual int Reserved107(int) = 0;
  /* 108 */ virtual void Reserved108(int) = 0;
  /* 109 */ virtual void Reserved109() = 0;
  /* 110 */ virtual void Reserved110(int) = 0;
  /* 111 */ virtual float Reserved111() = 0;

 protected:
  // Never deleted through the interface: Release() ends the instance.
  ~c_VORN() = default;
};

// Version 1 gives the one engine instance with one more reference; any other
// version gives null and counts nothing.
c_VORN* AcquireEngine(int version);

// Base of most engine-aware objects: holds one engine reference for its life.
class vornBasic {
 public:
  // Creates the engine instance if this is the first reference to it, so an object of a derived
  // class must not assume that the engine has been initialized yet.
  vornBasic();
  // Runs after the destructors of derived classes, so their bodies can still use m_engine.
  virtual ~vornBasic();
  // A copy takes a reference of its own. Original and copy then count as two, and each destructor
  // gives one back.
  vornBasic(const vornBasic&);
  // Changes nothing here: both objects keep the reference they already hold, so the count stays
  // right. The members of a derived class are still copied by that class's own assignment.
  vornBasic& operator=(const vornBasic&);

 protected:
  // Null when the instance could not be allocated, so check it before use where that matters.
  // Derived classes must neither release nor replace it, as the base destructor releases exactly
  // this pointer.
  c_VORN* m_engine;
};
