// Shader steps of the OpenGL device handed broken sources: the driver's own
// info log reaches the diagnostic log, one line for each failure.
#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gl/gl_device.h"
#include "support/diag_lines.h"

namespace {

// Gives each test a hidden 64x64 window with a 3.3 core context made current, since the shader
// calls need one, and a DiagLines that catches what the device logs. Where there is no display or
// no such context, the test is skipped rather than failed.
class GlShaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no display: " << SDL_GetError();
    // The attributes must be set before the window and context are made, because SDL reads them at
    // that point.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    window = SDL_CreateWindow("shader test", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    context = SDL_GL_CreateContext(window);
    if (!context) GTEST_SKIP() << "no 3.3 core context: " << SDL_GetError();
    ASSERT_EQ(SDL_GL_MakeCurrent(window, context), 0);
  }
  void TearDown() override {
    // TearDown also runs after SetUp has skipped, so either handle may still be null. The context
    // goes before the window it was made for.
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  // What the driver itself says of a shader's source, read straight from GL.
  static std::string DriverLog(GLenum kind, const char* source) {
    // Compiles the source in a throwaway shader and returns the first line of its log, cut at 4095
    // characters. With no newline, find gives npos and substr keeps the whole text.
    const GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    char log[4096] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    glDeleteShader(s);
    std::string first(log);
    return first.substr(0, first.find('\n'));
  }

  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  DiagLines log;
  // Bound to log.lines, so it has to stay declared after log.
  std::vector<std::string>& lines = log.lines;
};

// GLSL wants the version line first, so it is handed over as a separate piece before each body.
constexpr const char* kHeader = "#version 330 core\n";
constexpr const char* kVertex = "void main() { gl_Position = vec4(0.0); }\n";

TEST_F(GlShaderTest, ACompileFailureLogsTheDriversInfoLogOnce) {
  const char* broken = "out vec4 c; void main() { c = vec4(1.0) +; }\n";
  EXPECT_EQ(platform::gl::CompileShader(GL_FRAGMENT_SHADER, kHeader, broken), 0u);
  ASSERT_EQ(lines.size(), 1u);
  // The joined string is a temporary that lives until the call returns, long enough for its c_str.
  const std::string driver = DriverLog(GL_FRAGMENT_SHADER, (std::string(kHeader) + broken).c_str());
  ASSERT_FALSE(driver.empty());
  // rfind with position 0 can match only at the start, so this is a prefix check. The driver's
  // first line may follow anywhere after it.
  EXPECT_EQ(lines[0].rfind("gl: the fragment shader did not compile: ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find(driver), std::string::npos) << lines[0] << "\ndriver: " << driver;
  EXPECT_EQ(lines[0].find('\n'), std::string::npos);
  // The same failure again is the same line: said once.
  EXPECT_EQ(platform::gl::CompileShader(GL_FRAGMENT_SHADER, kHeader, broken), 0u);
  EXPECT_EQ(lines.size(), 1u);
}

TEST_F(GlShaderTest, ALinkFailureLogsTheLinkLog) {
  const unsigned vs = platform::gl::CompileShader(GL_VERTEX_SHADER, kHeader, kVertex);
  // Compiles, but a program needs a main in each stage.
  const unsigned fs =
      platform::gl::CompileShader(GL_FRAGMENT_SHADER, kHeader, "out vec4 c; void paint() { c = vec4(1.0); }\n");
  ASSERT_NE(vs, 0u);
  ASSERT_NE(fs, 0u);
  // The missing main is no compile error, so nothing may be logged before LinkProgram runs.
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(platform::gl::LinkProgram(vs, fs), 0u);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("gl: the shader program did not link: ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("main"), std::string::npos) << lines[0];
  glDeleteShader(vs);
  glDeleteShader(fs);
}

TEST_F(GlShaderTest, GoodStagesLinkWithoutALine) {
  const unsigned vs = platform::gl::CompileShader(GL_VERTEX_SHADER, kHeader, kVertex);
  const unsigned fs =
      platform::gl::CompileShader(GL_FRAGMENT_SHADER, kHeader, "out vec4 c; void main() { c = vec4(1.0); }\n");
  const unsigned program = platform::gl::LinkProgram(vs, fs);
  EXPECT_NE(program, 0u);
  EXPECT_TRUE(lines.empty());
  glDeleteProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
}

}  // namespace
