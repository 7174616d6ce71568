/*
 * Implements the GpuDevice interface on an OpenGL 3.3 core context. The factory makes the context,
 * and Init builds the four shader variants, a white texture, the sampler and the back buffer. Some
 * setters change GL at once, others only record state that PrepareDraw turns into a program and
 * its uniforms right before a draw. Drawing lands in the current surface: a texture target, the
 * window's framebuffer, or an off-screen buffer that Present copies to the window. Several fields
 * mirror GL state, so bindings have to go through the methods that keep them in step.
 */
#include "platform/gl/gl_device.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/failure_report.h"
#include "platform/window.h"

namespace platform::gl {

namespace {

const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUV;
uniform mat4 uWvp;     // world x view x projection, row-vector convention
uniform vec2 uAdjust;  // half a pixel in x and in y
out vec4 vColor;
out vec2 vUV;
void main() {
  vec4 p = uWvp * vec4(aPos, 1.0);
  // The original rasteriser's pixel centres lie half a pixel up and left.
  // Every surface keeps the original's row order: the top row comes first
  // (the window's framebuffer gets there through an upper-left clip origin).
  p.x += p.w * uAdjust.x;
  p.y = -(p.y - p.w * uAdjust.y);
  // Visible depth 0..1 onto -1..1.
  p.z = 2.0 * p.z - p.w;
  gl_Position = p;
  vColor = aColor;
  vUV = aUV;
}
)";

// Compiled in four variants (COLOR_ADD, ALPHA_TEST), so each draw runs only
// what its state needs.
const char* const kFragmentShader = R"(
in vec4 vColor;
in vec2 vUV;
uniform sampler2D uTex;
out vec4 oColor;
void main() {
  vec4 t = texture(uTex, vUV);
#if COLOR_ADD
  vec4 c = vec4(min(t.rgb + vColor.rgb, vec3(1.0)), t.a * vColor.a);
#else
  vec4 c = t * vColor;
#endif
#if ALPHA_TEST
  // Alpha test: reference 1, greater or equal.
  if (c.a < 0.5 / 255.0) discard;
#endif
  oColor = c;
}
)";

// Blending is always on with source alpha as the source factor, so a
// fragment of alpha 0 leaves the colour as it was; the alpha test matters
// only where such a fragment would write depth.
constexpr int kColorAddVariant = 1, kAlphaTestVariant = 2, kVariants = 4;

class GlTexture final : public Texture {
 public:
  // A plain texture also has a CPU copy in pixels, which locking hands out; compressed textures
  // and render targets leave it empty. fbo stays 0 on everything but a render target, and
  // SetRenderTarget refuses a texture without one.
  GLuint name = 0;
  GLuint fbo = 0;           // render targets
  GLuint attachedDepth = 0; // the depth renderbuffer now on fbo
};

class GlDepth final : public DepthSurface {
 public:
  GLuint renderbuffer = 0;
};

class GlBuffer final : public Buffer {
 public:
  GLuint name = 0;
};

// The driver's info log as one line: its lines joined with "; ", the
// trailing blanks cut.
std::string OneLine(std::string log) {
  while (!log.empty() && (log.back() == '\n' || log.back() == ' ' || log.back() == '\0')) log.pop_back();
  std::string line;
  for (char c : log) {
    // A carriage return is dropped, so lines ending in CR LF are joined the same way as lines
    // ending in LF alone.
    if (c == '\n') {
      line += "; ";
    } else if (c != '\r') {
      line += c;
    }
  }
  return line.empty() ? "(the driver gave no log)" : line;
}

// Whether a shader compiled or a program linked (status), through its own
// pair of getters; when not, its info log as one line in *log.
template <class GetValue, class GetLog>
bool Built(GLuint object, GLenum status, GetValue getValue, GetLog getLog, std::string* log) {
  GLint ok = 0;
  getValue(object, status, &ok);
  if (ok) return true;
  GLint length = 0;
  getValue(object, GL_INFO_LOG_LENGTH, &length);
  // The reported length counts the closing NUL and is 0 when there is no log. At least one byte is
  // kept, so the getter has a buffer, and OneLine then puts its fixed text in place of an empty
  // log.
  std::string text(static_cast<size_t>(std::max(length, 1)), '\0');
  getLog(object, static_cast<GLsizei>(text.size()), nullptr, text.data());
  *log = OneLine(text);
  return false;
}

const char* StageName(GLenum kind) {
  switch (kind) {
    case GL_VERTEX_SHADER: return "vertex";
    case GL_FRAGMENT_SHADER: return "fragment";
    default: return "other";
  }
}

// Known formats map directly; the rest go by their bits per pixel. A 24-bit format without alpha
// becomes X8R8G8B8, an unlisted 16-bit one R5G6B5 and an unlisted 15-bit one X1R5G5B5. Anything
// below 15 bits, such as a palette mode, is Unknown.
DisplayFormat FromSdl(Uint32 format) {
  switch (format) {
    case SDL_PIXELFORMAT_ARGB8888: return DisplayFormat::A8R8G8B8;
    case SDL_PIXELFORMAT_RGB565: return DisplayFormat::R5G6B5;
    case SDL_PIXELFORMAT_RGB555: return DisplayFormat::X1R5G5B5;
    case SDL_PIXELFORMAT_ARGB1555: return DisplayFormat::A1R5G5B5;
    default: break;
  }
  if (format == SDL_PIXELFORMAT_UNKNOWN) return DisplayFormat::Unknown;
  const int bits = SDL_BITSPERPIXEL(format);
  if (bits >= 24) return SDL_ISPIXELFORMAT_ALPHA(format) ? DisplayFormat::A8R8G8B8 : DisplayFormat::X8R8G8B8;
  if (bits >= 15) return bits == 16 ? DisplayFormat::R5G6B5 : DisplayFormat::X1R5G5B5;
  return DisplayFormat::Unknown;
}

// Four triangles take 12 vertices as a list but 6 as a strip or fan, where each triangle after the
// first adds one vertex.
int PrimitiveVertices(Primitive kind, int n) {
  switch (kind) {
    case Primitive::Points: return n;
    case Primitive::LineList: return 2 * n;
    case Primitive::LineStrip: return n + 1;
    case Primitive::TriangleFan:
    case Primitive::TriangleStrip: return n + 2;
    case Primitive::TriangleList: return 3 * n;
  }
  return 0;
}

GLenum GlMode(Primitive kind) {
  switch (kind) {
    case Primitive::Points: return GL_POINTS;
    case Primitive::LineList: return GL_LINES;
    case Primitive::LineStrip: return GL_LINE_STRIP;
    case Primitive::TriangleFan: return GL_TRIANGLE_FAN;
    case Primitive::TriangleStrip: return GL_TRIANGLE_STRIP;
    case Primitive::TriangleList: return GL_TRIANGLES;
  }
  return GL_TRIANGLES;
}

// Owns the GL context, which the destructor deletes. The host and the SDL window are borrowed and
// have to outlive the device, because the destructor still makes the context current on that
// window.
class GlDevice final : public GpuDevice {
 public:
  GlDevice(Window& host, SDL_Window* window, SDL_GLContext context)
      : m_host(&host), m_window(window), m_context(context) {}
  ~GlDevice() override;

  bool Init(const DeviceDesc& desc);

  // A window that no longer has the back buffer's size (a window manager
  // that resized it late, a full-screen request carried out or undone)
  // needs a reset, which sizes the back buffer from the window again.
  Cooperation TestCooperativeLevel() override {
    // Both sizes are remembered values. Present refreshes the window's, so a resize shows up here
    // only after a frame has been presented.
    return m_realWidth == m_backWidth && m_realHeight == m_backHeight ? Cooperation::Ready : Cooperation::NeedsReset;
  }
  bool Reset(const DeviceDesc& desc) override;
  void GetBackBufferSize(int* width, int* height) override {
    *width = m_backWidth;
    *height = m_backHeight;
  }
  bool GetDesktopMode(int* width, int* height, DisplayFormat* format) override;
  void BeginScene() override {}
  void EndScene() override {}
  void Present() override;
  bool ReadBackBuffer(std::vector<uint32_t>* pixels, int* width, int* height) override;

  Texture* CreateTexture(const TextureDesc& desc, const TextureData* data) override;
  void DestroyTexture(Texture* texture) override;
  uint32_t* LockTexture(Texture* texture, bool readOnly) override;
  void UnlockTexture(Texture* texture) override;
  DepthSurface* CreateDepthSurface(int width, int height) override;
  void DestroyDepthSurface(DepthSurface* depth) override;

  Buffer* CreateBuffer(int bytes, bool index, bool dynamic) override;
  void DestroyBuffer(Buffer* buffer) override;
  void* LockBuffer(Buffer* buffer) override;
  void UnlockBuffer(Buffer* buffer) override;
  void DrawBuffer(Buffer* vertices, const VertexLayout& layout, Primitive kind, int primitives) override;

  bool CreateStream() override;
  void ReleaseStream() override;
  // Hands out the CPU array. The vertices reach GL in DrawStream or DrawStreamQuads, which is why
  // UnlockStream has nothing to do.
  void* LockStream() override { return m_streamReady ? m_stream.get() : nullptr; }
  void UnlockStream() override {}
  void DrawStream(Primitive kind, int primitives) override;
  void DrawStreamQuads(int quads) override;

  bool SetRenderTarget(Texture* color, DepthSurface* depth) override;
  void SetViewport(const Rect& rect) override;
  void SetTransform(TransformKind kind, const Mat4& matrix) override;
  void SetAlphaBlend(bool inverseSourceAlpha) override;
  void SetDepthWrite(bool on) override;
  void SetDepthTest(bool on) override;
  void SetColorAdd(bool on) override;
  void SetLinearFilter(bool on) override;
  void SetTexture(Texture* texture) override;
  void SetAmbient(uint32_t) override {}  // lighting is always off
  void Clear(const Rect* rect, bool color, bool depth, bool stencil, uint32_t argb, float z) override;

 private:
  bool MakeBackBuffer();
  void ReleaseBackBuffer();
  void ApplyDefaults();
  // Binds the current surface for drawing, with its clip origin.
  void BindSurface();
  // In the direct case m_backFbo is 0, which GL takes as the window's own framebuffer.
  GLuint CurrentFbo() const { return m_target ? m_target->fbo : m_backFbo; }
  void ApplyViewport();
  void PrepareDraw();
  void BindTexture2D(GLuint name);
  // The GL rectangle of a rectangle of the current surface (y downward).
  void ToGl(const Rect& r, GLint* x, GLint* y, GLsizei* w, GLsizei* h) const;
  // The window's own framebuffer, whose rows run bottom-up, is bound.
  bool OnWindowFramebuffer() const { return m_target == nullptr && m_direct; }
  int SurfaceHeight() const { return m_target ? m_target->height : m_backHeight; }

  Window* m_host;
  SDL_Window* m_window;
  SDL_GLContext m_context;
  DeviceDesc m_desc;
  int m_backWidth = 0, m_backHeight = 0;
  int m_realWidth = 0, m_realHeight = 0;  // the window's drawable at the last look
  // Drawing goes straight into the window's framebuffer; otherwise into an
  // off-screen buffer (m_backFbo) that the present copies over the window.
  bool m_direct = false;
  bool m_clipControl = false;
  // Mirrors GL's clip origin, which starts out lower left in a new context, so BindSurface calls
  // glClipControl only on a change.
  GLenum m_clipOrigin = GL_LOWER_LEFT;
  GLuint m_backFbo = 0, m_backColor = 0, m_backDepth = 0;
  struct Program {
    GLuint name = 0;
    GLint uWvp = -1, uAdjust = -1;
  };
  bool MakePrograms();
  Program m_programs[kVariants];
  // Starts at -1, which matches no variant, so the first draw selects a program and sends both
  // uniforms.
  int m_program = -1;  // the variant in use
  bool m_colorAdd = false, m_depthTest = false;
  GLuint m_streamVao = 0, m_streamVbo = 0, m_quadIbo = 0;
  GLuint m_rawVao = 0;
  GLuint m_white = 0;
  GLuint m_sampler = 0;
  bool m_streamReady = false;
  std::unique_ptr<uint8_t[]> m_stream;
  bool m_s3tc = false;
  GLint m_maxTexture = 0;

  // State.
  GlTexture* m_target = nullptr;  // null: the back buffer
  Rect m_viewport;
  Mat4 m_world = Identity(), m_view = Identity(), m_projection = Identity();
  bool m_matricesDirty = true;
  bool m_adjustDirty = true;
  bool m_depthWrite = true;
  // True only while every bind on unit 0 goes through BindTexture2D; a direct glBindTexture would
  // make a later, needed bind look superfluous.
  GLuint m_boundTexture = 0;  // what unit 0 holds
  GlTexture* m_texture = nullptr;
};

// The context has to be current before anything is deleted, and it is let go before it is deleted
// itself. The names are tested because Init may have stopped part way. Textures, depth surfaces
// and buffers handed to callers are not freed here, so they have to be destroyed through the
// device while it still exists.
GlDevice::~GlDevice() {
  SDL_GL_MakeCurrent(m_window, m_context);
  ReleaseStream();
  ReleaseBackBuffer();
  for (Program& p : m_programs)
    if (p.name) glDeleteProgram(p.name);
  if (m_rawVao) glDeleteVertexArrays(1, &m_rawVao);
  if (m_white) glDeleteTextures(1, &m_white);
  if (m_sampler) glDeleteSamplers(1, &m_sampler);
  SDL_GL_MakeCurrent(m_window, nullptr);
  SDL_GL_DeleteContext(m_context);
}

bool GlDevice::Init(const DeviceDesc& desc) {
  // epoxy gives the version as ten times the major plus the minor number, so 33 is OpenGL 3.3 and
  // 45 below is 4.5, where clip control became core.
  if (epoxy_gl_version() < 33) return false;
  m_s3tc = epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc");
  m_clipControl = epoxy_gl_version() >= 45 || epoxy_has_gl_extension("GL_ARB_clip_control");
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &m_maxTexture);

  if (!MakePrograms()) return false;

  // Untextured drawing samples opaque white, so the vertex colour shows.
  glGenTextures(1, &m_white);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, m_white);
  const uint32_t white = 0xFFFFFFFF;
  // GL_BGRA with the reversed 8888 type reads each uint32_t as 0xAARRGGBB, so 0xFFFF0000 is opaque
  // red. Plain texture uploads and read-backs use the same pair, and they have to agree.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  m_boundTexture = m_white;

  glGenSamplers(1, &m_sampler);
  glSamplerParameteri(m_sampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glSamplerParameteri(m_sampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
  // A sampler object bound to the unit overrides the wrap and filter settings of the texture
  // there, so textures need none of their own and one SetLinearFilter call covers them all.
  glBindSampler(0, m_sampler);

  glGenVertexArrays(1, &m_rawVao);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glDisable(GL_CULL_FACE);
  // Blending is never switched off afterwards; SetAlphaBlend changes only how the destination is
  // weighted.
  glEnable(GL_BLEND);
  glDepthFunc(GL_LEQUAL);

  m_desc = desc;
  if (!MakeBackBuffer()) return false;
  ApplyDefaults();
  SDL_GL_SetSwapInterval(desc.vsync ? 1 : 0);
  // MakeBackBuffer empties the error queue on its way, so this catches what went wrong from there
  // on, including in ApplyDefaults.
  return glGetError() == GL_NO_ERROR;
}

// Gives 0 after reporting the reason. Otherwise the caller owns the shader and has to delete it.
GLuint CompileStage(GLenum kind, const char* header, const char* source) {
  const GLuint s = glCreateShader(kind);
  if (!s) {
    ReportFailure("gl: no %s shader could be made", StageName(kind));
    return 0;
  }
  // GL joins the two strings in order, so the version line and the defines of a fragment variant
  // stand ahead of the text shared by all variants, as GLSL requires of #version.
  const char* parts[] = {header, source};
  glShaderSource(s, 2, parts, nullptr);
  glCompileShader(s);
  std::string log;
  if (!Built(s, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, &log)) {
    glDeleteShader(s);
    ReportFailure("gl: the %s shader did not compile: %s", StageName(kind), log.c_str());
    return 0;
  }
  return s;
}

// Leaves both shaders to the caller, on failure too: the vertex shader is shared by all the
// programs, so it must not be deleted here.
GLuint LinkStages(GLuint vertexShader, GLuint fragmentShader) {
  const GLuint p = glCreateProgram();
  if (!p) {
    ReportFailure("gl: no shader program could be made");
    return 0;
  }
  glAttachShader(p, vertexShader);
  glAttachShader(p, fragmentShader);
  glLinkProgram(p);
  std::string log;
  if (!Built(p, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, &log)) {
    glDeleteProgram(p);
    ReportFailure("gl: the shader program did not link: %s", log.c_str());
    return 0;
  }
  return p;
}

// Builds the variants 0 to 3 as bit combinations: 2 has only the alpha test and 3 has colour add
// as well. After a failure the programs already made stay in m_programs, where the destructor
// finds them.
bool GlDevice::MakePrograms() {
  const GLuint vs = CompileStage(GL_VERTEX_SHADER, "", kVertexShader);
  if (!vs) return false;
  bool ok = true;
  for (int v = 0; v < kVariants && ok; ++v) {
    const std::string header = std::string("#version 330 core\n#define COLOR_ADD ") +
                               ((v & kColorAddVariant) ? "1" : "0") + "\n#define ALPHA_TEST " +
                               ((v & kAlphaTestVariant) ? "1" : "0") + "\n";
    const GLuint fs = CompileStage(GL_FRAGMENT_SHADER, header.c_str(), kFragmentShader);
    if (!fs) {
      ok = false;
      break;
    }
    Program& p = m_programs[v];
    p.name = LinkStages(vs, fs);
    // Deleting a shader that is attached to a program only marks it; GL frees it together with the
    // program. That is also why the vertex shader can go right after the loop.
    glDeleteShader(fs);
    ok = p.name != 0;
    if (!ok) break;
    glUseProgram(p.name);
    p.uWvp = glGetUniformLocation(p.name, "uWvp");
    p.uAdjust = glGetUniformLocation(p.name, "uAdjust");
    // glUniform1i acts on the program in use, so glUseProgram has to come first. The value is kept
    // by the program, so unit 0 is set once and not again per draw.
    glUniform1i(glGetUniformLocation(p.name, "uTex"), 0);
  }
  glDeleteShader(vs);
  return ok;
}

bool GlDevice::MakeBackBuffer() {
  // The window's real size rules over the size asked for: a full-screen
  // request the window system did not carry out leaves the window smaller.
  int rw = 0, rh = 0;
  m_host->GetDrawableSize(&rw, &rh);
  // When the window tells no size, the size asked for is used and drawing goes off-screen, since
  // m_direct needs a known drawable.
  const bool known = rw > 0 && rh > 0;
  const int w = known ? rw : m_desc.width, h = known ? rh : m_desc.height;
  if (w <= 0 || h <= 0) return false;
  m_backWidth = m_realWidth = w;
  m_backHeight = m_realHeight = h;
  // Straight into the window when it can keep the original's row order
  // and pixel rules (an upper-left clip origin) and has the depth buffer.
  m_direct = m_clipControl && known;
  // The depth bits of framebuffer 0 were settled with the window and cannot be added later. With
  // fewer than 16 the device falls back to an off-screen buffer that brings its own 16-bit depth.
  if (m_direct && m_desc.depthBuffer) {
    GLint bits = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &bits);
    m_direct = bits >= 16;
  }
  // Empties the error queue, so that an error from the query above is not taken for a failure by
  // the glGetError test at the end of Init.
  while (glGetError() != GL_NO_ERROR) {
  }
  // The window's framebuffer needs no objects of its own, so the three names stay 0.
  if (m_direct) return true;
  glGenFramebuffers(1, &m_backFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, m_backFbo);
  glGenRenderbuffers(1, &m_backColor);
  glBindRenderbuffer(GL_RENDERBUFFER, m_backColor);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB8, w, h);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_backColor);
  if (m_desc.depthBuffer) {
    glGenRenderbuffers(1, &m_backDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, m_backDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_backDepth);
  }
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// The names go back to 0 as well as being deleted: a reset may switch to direct drawing, where
// CurrentFbo has to yield 0 and not a deleted framebuffer.
void GlDevice::ReleaseBackBuffer() {
  if (m_backFbo) glDeleteFramebuffers(1, &m_backFbo);
  if (m_backColor) glDeleteRenderbuffers(1, &m_backColor);
  if (m_backDepth) glDeleteRenderbuffers(1, &m_backDepth);
  m_backFbo = m_backColor = m_backDepth = 0;
}

// The vertex shader puts the top of the picture at the lowest y. Under a lower-left origin that
// becomes row 0, as targets and the off-screen buffer want it; on the window the upper-left origin
// brings it to the top of the screen. Without clip control the window is never drawn into
// directly, so GL's default origin serves. The depth range stays -1 to 1, which the shader's z
// step relies on.
void GlDevice::BindSurface() {
  glBindFramebuffer(GL_FRAMEBUFFER, CurrentFbo());
  const GLenum origin = OnWindowFramebuffer() ? GL_UPPER_LEFT : GL_LOWER_LEFT;
  if (m_clipControl && origin != m_clipOrigin) {
    glClipControl(origin, GL_NEGATIVE_ONE_TO_ONE);
    m_clipOrigin = origin;
  }
}

// The target is cleared first, because BindSurface and ApplyViewport work on whatever surface
// m_target names. Target, viewport, transforms, texture and modes set before a reset are gone
// after it, and the caller has to set them again.
void GlDevice::ApplyDefaults() {
  m_target = nullptr;
  BindSurface();
  m_viewport = {0, 0, m_backWidth, m_backHeight};
  ApplyViewport();
  m_world = m_view = m_projection = Identity();
  m_matricesDirty = true;
  SetDepthTest(m_desc.depthBuffer);
  SetDepthWrite(true);
  SetAlphaBlend(true);
  SetColorAdd(false);
  SetLinearFilter(true);
  SetTexture(nullptr);
}

// The context stays, so textures, buffers, programs and the vertex stream survive; only the back
// buffer and the drawing state are made anew. On failure the former back buffer has already been
// released.
bool GlDevice::Reset(const DeviceDesc& desc) {
  SDL_GL_MakeCurrent(m_window, m_context);
  m_desc = desc;
  ReleaseBackBuffer();
  if (!MakeBackBuffer()) return false;
  ApplyDefaults();
  SDL_GL_SetSwapInterval(desc.vsync ? 1 : 0);
  return true;
}

bool GlDevice::GetDesktopMode(int* width, int* height, DisplayFormat* format) {
  SDL_DisplayMode mode;
  int display = SDL_GetWindowDisplayIndex(m_window);
  // SDL gives a negative index when it cannot tell the window's display; the first display is
  // asked then.
  if (display < 0) display = 0;
  if (SDL_GetDesktopDisplayMode(display, &mode) != 0) return false;
  *width = mode.w;
  *height = mode.h;
  *format = FromSdl(mode.format);
  return true;
}

void GlDevice::Present() {
  m_host->GetDrawableSize(&m_realWidth, &m_realHeight);
  if (!m_direct) {
    // The off-screen buffer is stretched over the window (top row first, so
    // the copy turns it over), as the original's present did.
    const int dw = m_realWidth > 0 ? m_realWidth : m_backWidth, dh = m_realHeight > 0 ? m_realHeight : m_backHeight;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_backFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // A blit is cut to the scissor rectangle while the scissor test is on.
    glDisable(GL_SCISSOR_TEST);
    // Equal sizes copy pixel for pixel; linear filtering comes in only when the picture is
    // stretched.
    const GLenum filter = (dw == m_backWidth && dh == m_backHeight) ? GL_NEAREST : GL_LINEAR;
    // The destination's y runs from dh down to 0: in a window 600 high, buffer row 0 lands in row
    // 599, which GL shows at the top.
    glBlitFramebuffer(0, 0, m_backWidth, m_backHeight, 0, dh, dw, 0, GL_COLOR_BUFFER_BIT, filter);
  }
  SDL_GL_SwapWindow(m_window);
  // The copy changed the read and draw bindings, so the current surface is bound again for the
  // next draw.
  glBindFramebuffer(GL_FRAMEBUFFER, CurrentFbo());
  // A window that reports no size counts as unchanged; otherwise TestCooperativeLevel would ask
  // for a reset on every check until a size came back.
  if (m_realWidth <= 0 || m_realHeight <= 0) {
    m_realWidth = m_backWidth;
    m_realHeight = m_backHeight;
  }
}

bool GlDevice::ReadBackBuffer(std::vector<uint32_t>* pixels, int* width, int* height) {
  const size_t w = static_cast<size_t>(m_backWidth), h = static_cast<size_t>(m_backHeight);
  pixels->resize(w * h);
  // For direct drawing this name is 0, which selects the window's framebuffer for reading.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, m_backFbo);
  if (m_direct) {
    // The window's back buffer: the frame being drawn, or after a present
    // what the swap left there. Its rows run bottom-up.
    glReadBuffer(GL_BACK);
    std::vector<uint32_t> raw(w * h);
    glReadPixels(0, 0, m_backWidth, m_backHeight, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, raw.data());
    // The result has the top row first: with 600 rows, output row 0 is taken from raw row 599. The
    // off-screen buffer below already has that order and is read straight into the result.
    for (size_t y = 0; y < h; ++y) std::memcpy(pixels->data() + y * w, raw.data() + (h - 1 - y) * w, w * 4);
  } else {
    glReadPixels(0, 0, m_backWidth, m_backHeight, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels->data());
  }
  glBindFramebuffer(GL_FRAMEBUFFER, CurrentFbo());
  *width = m_backWidth;
  *height = m_backHeight;
  return glGetError() == GL_NO_ERROR;
}

void GlDevice::BindTexture2D(GLuint name) {
  if (m_boundTexture == name) return;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, name);
  m_boundTexture = name;
}

// Makes one of three kinds: a compressed texture from ready-made levels, a render target with its
// own framebuffer, or a plain texture with a CPU copy for locking. Null means that the size, the
// format or GL did not allow it, and whatever had been made is freed again. The caller gives the
// result back through DestroyTexture.
Texture* GlDevice::CreateTexture(const TextureDesc& desc, const TextureData* data) {
  if (desc.width <= 0 || desc.height <= 0 || desc.width > m_maxTexture || desc.height > m_maxTexture) return nullptr;
  const bool compressed = IsCompressed(desc.format);
  // Compressed data goes to GL as it is, so it needs the S3TC extension and at least one level,
  // and such a texture cannot be drawn into.
  if (compressed && (!m_s3tc || desc.renderTarget || !data || data->levels.empty())) return nullptr;
  // Errors left over from earlier calls are thrown away, so that the test at the end judges this
  // texture alone.
  while (glGetError() != GL_NO_ERROR) {
  }
  auto* t = new GlTexture();
  t->width = desc.width;
  t->height = desc.height;
  t->format = desc.format;
  t->renderTarget = desc.renderTarget;
  glGenTextures(1, &t->name);
  // The upload needs unit 0, so the texture bound there is remembered and put back, and the next
  // draw still samples what SetTexture chose.
  const GLuint previous = m_boundTexture;
  BindTexture2D(t->name);
  int levels = 1;
  if (compressed) {
    GLenum internal = GL_COMPRESSED_RGBA_S3TC_DXT1_EXT;
    if (desc.format == TextureFormat::DXT3) internal = GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
    if (desc.format == TextureFormat::DXT5) internal = GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
    int w = desc.width, h = desc.height;
    levels = 0;
    for (const TextureData::Level& l : data->levels) {
      // The chain ends at the first level whose byte size does not fit its dimensions. From 256 x
      // 64 the sizes go 128 x 32, 64 x 16 and so on to 8 x 2, 4 x 1, 2 x 1 and 1 x 1, each side
      // stopping at 1. If the very first level does not fit, levels stays 0 and the texture is
      // given up below.
      if (l.size != CompressedLevelSize(desc.format, w, h)) break;
      glCompressedTexImage2D(GL_TEXTURE_2D, levels, internal, w, h, 0, static_cast<GLsizei>(l.size), l.data);
      ++levels;
      w = std::max(1, w / 2);
      h = std::max(1, h / 2);
    }
  } else if (desc.renderTarget) {
    // Colour without alpha: sampling a captured frame gives alpha 1.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, desc.width, desc.height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
  } else {
    const size_t n = static_cast<size_t>(desc.width) * static_cast<size_t>(desc.height);
    if (data && data->pixels) {
      // data->pixels has to hold width times height values. Without it the texture starts as
      // zeros, which is transparent black where the format has alpha.
      t->pixels.assign(data->pixels, data->pixels + n);
    } else {
      t->pixels.assign(n, 0);
    }
    const GLint internal = desc.format == TextureFormat::X8R8G8B8 ? GL_RGB8 : GL_RGBA8;
    glTexImage2D(GL_TEXTURE_2D, 0, internal, desc.width, desc.height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 t->pixels.data());
    if (desc.mipmaps) {
      glGenerateMipmap(GL_TEXTURE_2D);
      // Counts the levels glGenerateMipmap made: 256 x 64 takes eight halvings to reach 1 x 1, so
      // levels ends at 9 with the base.
      for (int w = desc.width, h = desc.height; w > 1 || h > 1; w = std::max(1, w / 2), h = std::max(1, h / 2))
        ++levels;
    }
  }
  // Tells GL which level is the last. The filters set in SetLinearFilter use mipmaps, and a
  // texture with a shorter chain than its size implies would count as incomplete and not be
  // sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, std::max(0, levels - 1));
  t->levels = levels;
  BindTexture2D(previous);
  if (desc.renderTarget) {
    glGenFramebuffers(1, &t->fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->name, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
      // A fresh target has undefined contents, so it is made opaque black. glClear obeys the
      // scissor rectangle, hence the test is switched off first.
      glDisable(GL_SCISSOR_TEST);
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, CurrentFbo());
    if (!complete) levels = 0;
  }
  // levels is 0 for a first compressed level that did not fit as well as for an incomplete
  // framebuffer, so one test covers both.
  if (levels == 0 || glGetError() != GL_NO_ERROR) {
    DestroyTexture(t);
    return nullptr;
  }
  return t;
}

// Every use is dropped before the object goes: the white texture takes over for drawing, and the
// back buffer, with a full viewport, for a target. The cached binding is forgotten because GL may
// give the same name to a new texture, whose first bind would then be skipped.
void GlDevice::DestroyTexture(Texture* texture) {
  auto* t = static_cast<GlTexture*>(texture);
  if (!t) return;
  if (m_texture == t) SetTexture(nullptr);
  if (m_target == t) SetRenderTarget(nullptr, nullptr);
  if (m_boundTexture == t->name) m_boundTexture = 0;
  if (t->fbo) glDeleteFramebuffers(1, &t->fbo);
  if (t->name) glDeleteTextures(1, &t->name);
  delete t;
}

// Hands out the CPU copy; nothing is read back from GL. Null for a texture that is already locked
// and for compressed textures and render targets, which have no copy. A read-only lock spares
// UnlockTexture the upload, so changes made under one do not reach GL.
uint32_t* GlDevice::LockTexture(Texture* texture, bool readOnly) {
  if (!texture || texture->locked || texture->pixels.empty()) return nullptr;
  texture->locked = true;
  texture->lockedReadOnly = readOnly;
  return texture->pixels.data();
}

void GlDevice::UnlockTexture(Texture* texture) {
  auto* t = static_cast<GlTexture*>(texture);
  if (!t || !t->locked) return;
  t->locked = false;
  if (t->lockedReadOnly) return;
  const GLuint previous = m_boundTexture;
  BindTexture2D(t->name);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t->width, t->height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                  t->pixels.data());
  // The smaller levels are made from the base, so without this they would go on showing the former
  // picture.
  if (t->levels > 1) glGenerateMipmap(GL_TEXTURE_2D);
  BindTexture2D(previous);
}

DepthSurface* GlDevice::CreateDepthSurface(int width, int height) {
  if (width <= 0 || height <= 0 || width > m_maxTexture || height > m_maxTexture) return nullptr;
  while (glGetError() != GL_NO_ERROR) {
  }
  auto* d = new GlDepth();
  d->width = width;
  d->height = height;
  glGenRenderbuffers(1, &d->renderbuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, d->renderbuffer);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
  // A size the driver has no memory for shows up here, because the queue was emptied above.
  if (glGetError() != GL_NO_ERROR) {
    DestroyDepthSurface(d);
    return nullptr;
  }
  return d;
}

void GlDevice::DestroyDepthSurface(DepthSurface* depth) {
  auto* d = static_cast<GlDepth*>(depth);
  if (!d) return;
  if (m_target && m_target->attachedDepth == d->renderbuffer) {
    glBindFramebuffer(GL_FRAMEBUFFER, m_target->fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
    m_target->attachedDepth = 0;
  }
  glDeleteRenderbuffers(1, &d->renderbuffer);
  delete d;
}

Buffer* GlDevice::CreateBuffer(int bytes, bool index, bool dynamic) {
  if (bytes <= 0) return nullptr;
  auto* b = new GlBuffer();
  // The CPU copy starts as zeros, but the GL store has no defined contents until the first
  // UnlockBuffer sends the copy over.
  b->data.assign(static_cast<size_t>(bytes), 0);
  b->index = index;
  b->dynamic = dynamic;
  glGenBuffers(1, &b->name);
  // The copy-write binding point plays no part in drawing, so neither the array binding nor the
  // index buffer kept in a vertex array is disturbed. UnlockBuffer uses it for the same reason.
  glBindBuffer(GL_COPY_WRITE_BUFFER, b->name);
  glBufferData(GL_COPY_WRITE_BUFFER, bytes, nullptr, dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
  return b;
}

void GlDevice::DestroyBuffer(Buffer* buffer) {
  auto* b = static_cast<GlBuffer*>(buffer);
  if (!b) return;
  glDeleteBuffers(1, &b->name);
  delete b;
}

void* GlDevice::LockBuffer(Buffer* buffer) {
  if (!buffer) return nullptr;
  buffer->locked = true;
  return buffer->data.data();
}

// Sends the whole CPU copy, however little of it was written, and does nothing without a lock
// before it.
void GlDevice::UnlockBuffer(Buffer* buffer) {
  auto* b = static_cast<GlBuffer*>(buffer);
  if (!b || !b->locked) return;
  b->locked = false;
  glBindBuffer(GL_COPY_WRITE_BUFFER, b->name);
  glBufferSubData(GL_COPY_WRITE_BUFFER, 0, static_cast<GLsizeiptr>(b->data.size()), b->data.data());
}

void GlDevice::DrawBuffer(Buffer* vertices, const VertexLayout& layout, Primitive kind, int primitives) {
  auto* b = static_cast<GlBuffer*>(vertices);
  if (!b || primitives <= 0 || layout.stride <= 0) return;
  const int n = PrimitiveVertices(kind, primitives);
  // 100 triangles as a list with a stride of 24 need 300 x 24 = 7200 bytes. A buffer shorter than
  // that draws nothing, so GL never reads past its end.
  if (static_cast<size_t>(n) * static_cast<size_t>(layout.stride) > b->data.size()) return;
  PrepareDraw();
  glBindVertexArray(m_rawVao);
  glBindBuffer(GL_ARRAY_BUFFER, b->name);
  // With a buffer bound, GL takes the pointer argument as a byte offset into that buffer.
  auto at = [](int offset) { return reinterpret_cast<const void*>(static_cast<uintptr_t>(offset)); };
  // One vertex array serves all layouts, so each attribute is set up or switched off on every
  // draw; otherwise the pointers of an earlier layout would still be in force.
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, layout.stride, at(layout.position));
  if (layout.diffuse >= 0) {
    glEnableVertexAttribArray(1);
    // GL_BGRA as the size reads the four bytes as blue, green, red, alpha, which is how a
    // little-endian machine stores 0xAARRGGBB.
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, layout.stride, at(layout.diffuse));
  } else {
    glDisableVertexAttribArray(1);
    glVertexAttrib4f(1, 1.0f, 1.0f, 1.0f, 1.0f);  // lighting off, no colour: white
  }
  if (layout.texCoord >= 0) {
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, layout.stride, at(layout.texCoord));
  } else {
    // With the array off, GL uses one constant value for all vertices: texture coordinate 0, 0
    // here and white for a missing colour above.
    glDisableVertexAttribArray(2);
    glVertexAttrib2f(2, 0.0f, 0.0f);
  }
  glDrawArrays(GlMode(kind), 0, n);
}

// Sets up the shared vertex stream once; a repeated call changes nothing. Each vertex has its
// position at byte 0, its colour at 12 and its texture coordinates at 16, and code that fills the
// array from LockStream has to write exactly this layout.
bool GlDevice::CreateStream() {
  if (m_streamReady) return true;
  m_stream.reset(new uint8_t[static_cast<size_t>(kStreamVertices) * kStreamVertexSize]());
  glGenVertexArrays(1, &m_streamVao);
  glBindVertexArray(m_streamVao);
  glGenBuffers(1, &m_streamVbo);
  glBindBuffer(GL_ARRAY_BUFFER, m_streamVbo);
  glBufferData(GL_ARRAY_BUFFER, kStreamVertices * kStreamVertexSize, nullptr, GL_STREAM_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStreamVertexSize, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, kStreamVertexSize, reinterpret_cast<void*>(12));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, kStreamVertexSize, reinterpret_cast<void*>(16));
  std::vector<uint16_t> indices(static_cast<size_t>(kStreamQuads) * 6);
  for (int k = 0; k < kStreamQuads; ++k) {
    // Quad k takes the vertices 4k to 4k + 3 as two triangles: for k 1 the indices are 4, 5, 6 and
    // 6, 7, 4. They are 16 bits wide, so the stream cannot hold more than 65536 vertices for
    // quads.
    const uint16_t b = static_cast<uint16_t>(4 * k);
    const uint16_t quad[6] = {b, uint16_t(b + 1), uint16_t(b + 2), uint16_t(b + 2), uint16_t(b + 3), b};
    std::copy(quad, quad + 6, indices.begin() + 6 * k);
  }
  glGenBuffers(1, &m_quadIbo);
  // The index buffer binding is recorded in the vertex array bound above, so DrawStreamQuads gets
  // it by binding m_streamVao alone.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_quadIbo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
  // After an error the flag stays false; LockStream then returns null and both stream draws do
  // nothing.
  m_streamReady = glGetError() == GL_NO_ERROR;
  return m_streamReady;
}

// Setting the names back to 0 makes a second release harmless and lets CreateStream build
// everything again. Pointers obtained from LockStream end here.
void GlDevice::ReleaseStream() {
  if (m_streamVao) glDeleteVertexArrays(1, &m_streamVao);
  if (m_streamVbo) glDeleteBuffers(1, &m_streamVbo);
  if (m_quadIbo) glDeleteBuffers(1, &m_quadIbo);
  m_streamVao = m_streamVbo = m_quadIbo = 0;
  m_streamReady = false;
  m_stream.reset();
}

void GlDevice::DrawStream(Primitive kind, int primitives) {
  if (!m_streamReady || primitives <= 0) return;
  // Only two kinds are told apart: a line list, and anything else as a triangle list.
  const int per = kind == Primitive::LineList ? 2 : 3;
  // Cut to what the CPU array holds. Ten triangles upload and draw 30 vertices, and the rest of
  // the store is left unfilled.
  const int n = std::min(primitives * per, kStreamVertices);
  PrepareDraw();
  glBindVertexArray(m_streamVao);
  glBindBuffer(GL_ARRAY_BUFFER, m_streamVbo);
  // A fresh store each flush, so the driver never waits on the last draw.
  glBufferData(GL_ARRAY_BUFFER, kStreamVertices * kStreamVertexSize, nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, n * kStreamVertexSize, m_stream.get());
  glDrawArrays(kind == Primitive::LineList ? GL_LINES : GL_TRIANGLES, 0, n);
}

void GlDevice::DrawStreamQuads(int quads) {
  if (!m_streamReady || quads <= 0) return;
  // The index buffer covers kStreamQuads quads and no more. Ten quads upload 40 vertices and draw
  // 60 indices.
  quads = std::min(quads, kStreamQuads);
  PrepareDraw();
  glBindVertexArray(m_streamVao);
  glBindBuffer(GL_ARRAY_BUFFER, m_streamVbo);
  glBufferData(GL_ARRAY_BUFFER, kStreamVertices * kStreamVertexSize, nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, quads * 4 * kStreamVertexSize, m_stream.get());
  // The null is the offset 0 into the index buffer that m_streamVao carries.
  glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_SHORT, nullptr);
}

// Brings program and uniforms in line with the recorded state and has to run before each draw
// call. GL writes no depth while the depth test is off, so the alpha test is compiled in only when
// test and write are both on; with colour add as well that is 1 | 2, variant 3.
void GlDevice::PrepareDraw() {
  const int variant = (m_colorAdd ? kColorAddVariant : 0) | (m_depthTest && m_depthWrite ? kAlphaTestVariant : 0);
  if (variant != m_program) {
    glUseProgram(m_programs[variant].name);
    m_program = variant;
    m_matricesDirty = m_adjustDirty = true;  // uniforms are the program's own
  }
  const Program& program = m_programs[m_program];
  if (m_matricesDirty) {
    // A row vector meets the matrices from left to right, so world comes first and projection
    // last; another order would give a different transform.
    const Mat4 wvp = Multiply(Multiply(m_world, m_view), m_projection);
    // Row-major data read as columns: the shader's M x v is the row-vector v x M.
    glUniformMatrix4fv(program.uWvp, 1, GL_FALSE, wvp.data());
    m_matricesDirty = false;
  }
  if (m_adjustDirty) {
    // 800 x 600 gives 1/800 and 1/600, half a pixel in clip space each way. The lower bound of 1
    // keeps an empty viewport from dividing by zero.
    const float w = static_cast<float>(std::max(m_viewport.w, 1)), h = static_cast<float>(std::max(m_viewport.h, 1));
    glUniform2f(program.uAdjust, 1.0f / w, 1.0f / h);
    m_adjustDirty = false;
  }
}

// On a window 600 high, a rectangle at y 10 with height 100 gets the GL y 600 - 10 - 100 = 490; on
// a target it stays at 10. Negative sizes become 0, since GL rejects them.
void GlDevice::ToGl(const Rect& r, GLint* x, GLint* y, GLsizei* w, GLsizei* h) const {
  *x = r.x;
  *w = std::max(r.w, 0);
  *h = std::max(r.h, 0);
  // Targets and the off-screen buffer keep the original's row order; the
  // window's framebuffer runs bottom-up.
  *y = OnWindowFramebuffer() ? SurfaceHeight() - r.y - *h : r.y;
}

void GlDevice::ApplyViewport() {
  GLint x, y;
  GLsizei w, h;
  ToGl(m_viewport, &x, &y, &w, &h);
  glViewport(x, y, w, h);
  // The half-pixel shift depends on the viewport's size, so the next draw has to send it again.
  m_adjustDirty = true;
}

// A null colour selects the back buffer, and depth is then ignored. A texture that is not a render
// target is refused before anything changes. On success the viewport covers the whole new surface,
// so a smaller one has to be set afterwards.
bool GlDevice::SetRenderTarget(Texture* color, DepthSurface* depth) {
  auto* t = static_cast<GlTexture*>(color);
  if (t && (!t->renderTarget || !t->fbo)) return false;
  m_target = t;
  BindSurface();
  if (t) {
    const GLuint rb = depth ? static_cast<GlDepth*>(depth)->renderbuffer : 0;
    // The framebuffer object keeps its depth attachment between uses, so it is touched only when
    // another surface is wanted; 0 takes the depth off. The call acts on the bound framebuffer,
    // which is why BindSurface comes first.
    if (t->attachedDepth != rb) {
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb);
      t->attachedDepth = rb;
    }
    m_viewport = {0, 0, t->width, t->height};
  } else {
    m_viewport = {0, 0, m_backWidth, m_backHeight};
  }
  ApplyViewport();
  return true;
}

void GlDevice::SetViewport(const Rect& rect) {
  m_viewport = rect;
  ApplyViewport();
}

void GlDevice::SetTransform(TransformKind kind, const Mat4& matrix) {
  switch (kind) {
    case TransformKind::World: m_world = matrix; break;
    case TransformKind::View: m_view = matrix; break;
    case TransformKind::Projection: m_projection = matrix; break;
  }
  m_matricesDirty = true;
}

// The source is weighted by its alpha, the destination by one minus that alpha or by 1. A source
// of 0.4 with alpha 0.25 over 0.8 gives 0.1 + 0.6 = 0.7 in the first case and 0.1 + 0.8 = 0.9 in
// the second, which can only brighten.
void GlDevice::SetAlphaBlend(bool inverseSourceAlpha) {
  glBlendFunc(GL_SRC_ALPHA, inverseSourceAlpha ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE);
}

void GlDevice::SetDepthWrite(bool on) {
  // Kept as well as sent to GL: PrepareDraw picks the shader variant by it, and Clear puts it back
  // after forcing depth writes on.
  m_depthWrite = on;
  glDepthMask(on ? GL_TRUE : GL_FALSE);
}

void GlDevice::SetDepthTest(bool on) {
  m_depthTest = on;
  if (on) {
    glEnable(GL_DEPTH_TEST);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
}

// Only recorded; the next PrepareDraw chooses the matching program.
void GlDevice::SetColorAdd(bool on) { m_colorAdd = on; }

void GlDevice::SetLinearFilter(bool on) {
  // Either way a single mipmap level is picked, the nearest in size. The switch decides only
  // whether texels within that level are smoothed.
  glSamplerParameteri(m_sampler, GL_TEXTURE_MIN_FILTER, on ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST);
  glSamplerParameteri(m_sampler, GL_TEXTURE_MAG_FILTER, on ? GL_LINEAR : GL_NEAREST);
}

void GlDevice::SetTexture(Texture* texture) {
  // Remembered so that DestroyTexture can tell whether the texture being destroyed is the one in
  // use.
  m_texture = static_cast<GlTexture*>(texture);
  BindTexture2D(m_texture ? m_texture->name : m_white);
}

void GlDevice::Clear(const Rect* rect, bool color, bool depth, bool, uint32_t argb, float z) {
  Rect area = m_viewport;
  if (rect) {
    // The rectangle is cut to the viewport: in 0, 0, 800 x 600 a rectangle at 700, 500 of 200 x
    // 200 leaves 100 x 100. One that lies wholly outside gives a width or height of 0 or less, and
    // nothing is cleared.
    const int x0 = std::max(area.x, rect->x), y0 = std::max(area.y, rect->y);
    const int x1 = std::min(area.x + area.w, rect->x + rect->w), y1 = std::min(area.y + area.h, rect->y + rect->h);
    area = {x0, y0, x1 - x0, y1 - y0};
  }
  if (area.w <= 0 || area.h <= 0) return;
  GLint x, y;
  GLsizei w, h;
  ToGl(area, &x, &y, &w, &h);
  // glClear takes no notice of the viewport; the scissor rectangle is what confines it to the
  // area.
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, w, h);
  GLbitfield bits = 0;
  if (color) {
    // Splits 0xAARRGGBB into fractions: 0xFF804000 gives red 0.502, green 0.251, blue 0 and alpha
    // 1.
    glClearColor(((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
                 (argb >> 24) / 255.0f);
    bits |= GL_COLOR_BUFFER_BIT;
  }
  if (depth) {
    // Clearing ignores the depth-write state, as the original's did.
    glDepthMask(GL_TRUE);
    glClearDepth(std::clamp(z, 0.0f, 1.0f));
    // Stencil is never used; clearing it with the depth lets a packed
    // depth-stencil buffer (the window's) be cleared whole, not masked.
    glClearStencil(0);
    bits |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
  }
  if (bits) glClear(bits);
  glDepthMask(m_depthWrite ? GL_TRUE : GL_FALSE);
  glDisable(GL_SCISSOR_TEST);
}

}  // namespace

// Opens the file's own compile step to other code, with the same failure reports. A GL context has
// to be current, and the caller owns the result.
unsigned CompileShader(unsigned kind, const char* header, const char* source) {
  return CompileStage(kind, header, source);
}

unsigned LinkProgram(unsigned vertexShader, unsigned fragmentShader) {
  return LinkStages(vertexShader, fragmentShader);
}

std::unique_ptr<GpuDevice> GlDeviceFactory::CreateDevice(Window& window, const DeviceDesc& desc) {
  auto* sdlWindow = static_cast<SDL_Window*>(window.NativeHandle());
  // A context can be made only for a window created with the OpenGL flag.
  if (!sdlWindow || !(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_OPENGL)) return nullptr;
  // SDL reads these attributes when it creates a context, so they have to be set before that call.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
  if (!context) {
    ReportFailure("gl: no OpenGL 3.3 core context: %s", SDL_GetError());
    return nullptr;
  }
  if (SDL_GL_MakeCurrent(sdlWindow, context) != 0) {
    SDL_GL_DeleteContext(context);
    return nullptr;
  }
  // From here on the device owns the context, so when Init fails its destructor deletes the
  // context along with whatever had been built.
  auto device = std::make_unique<GlDevice>(window, sdlWindow, context);
  if (!device->Init(desc)) return nullptr;
  return device;
}

DeviceFactory& Factory() {
  // Made at the first call and kept until the program ends, so the reference stays good and
  // callers must not delete it.
  static GlDeviceFactory factory;
  return factory;
}

}  // namespace platform::gl
