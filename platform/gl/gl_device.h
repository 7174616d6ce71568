// The OpenGL 3.3 core device on an SDL window (through libepoxy).
//
// It reproduces the original device's rasterisation rules: pixel centres
// half a pixel up-left (compensated, so 1:1 sprites land on pixels), y
// downward in every surface with the same rule for edges on pixel centres
// (the window's own framebuffer, drawn into directly, gets there through an
// upper-left clip origin; without one, an off-screen back buffer is copied
// over the window at present), depth 0..1 mapped onto -1..1 with
// less-or-equal, ARGB vertex colours read as BGRA, alpha 0 never drawn, and
// opaque render targets. The back buffer has the window's real size.
#pragma once

#include <memory>

#include "platform/gpu_device.h"
#include "platform/platform.h"

namespace platform::gl {

class GlDeviceFactory final : public DeviceFactory {
 public:
  // The window must be an SDL window made for OpenGL. Null when no 3.3 core
  // context can be had.
  std::unique_ptr<GpuDevice> CreateDevice(Window& window, const DeviceDesc& desc) override;
};

// The factory the real services use.
DeviceFactory& Factory();

// The device's shader steps, open to tests that hand them a broken source.
// Both need a current 3.3 core context. A stage (GL_VERTEX_SHADER or
// GL_FRAGMENT_SHADER) from a header and a source: the shader's name, or 0
// once the driver's info log is reported (ReportFailure). A program from two
// compiled stages: its name, or 0 once the link log is reported.
unsigned CompileShader(unsigned kind, const char* header, const char* source);
unsigned LinkProgram(unsigned vertexShader, unsigned fragmentShader);

}  // namespace platform::gl
