// The raw device handed out by c_VORN::GetD3DDevice for 3-D drawing.
#pragma once

class vornRawDevice {
 public:
  // The world transform, a 4x4 row-vector matrix (16 floats, row major).
  virtual void SetWorldTransform(const float* matrix16) = 0;

 protected:
  ~vornRawDevice() = default;
};
