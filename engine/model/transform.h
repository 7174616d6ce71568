// A world transform built from translation, rotation and scale, in the
// row-vector 4x4 convention the raw device takes (a point is the row vector
// times the matrix).
#pragma once

struct vornMatrix44 {
  float m[4][4];
  const float* data() const { return &m[0][0]; }
};

class vornTransform {
 public:
  vornTransform() { SetIdentity(); }

  void SetIdentity();
  // Elements 41, 42, 43 of the translation matrix.
  void SetTranslation(float x, float y, float z);
  // Yaw about y, pitch about x, roll about z (roll applied first).
  void SetRotation(float yaw, float pitch, float roll);
  // Diagonal elements 11, 22, 33 of the scale matrix.
  void SetScale(float x, float y, float z);
  // S x R x T: scale first, translation last.
  const vornMatrix44& GetMatrix();

  float GetYaw() const { return m_yaw; }
  float GetPitch() const { return m_pitch; }
  float GetRoll() const { return m_roll; }

 private:
  vornMatrix44 m_translation;
  vornMatrix44 m_rotation;
  vornMatrix44 m_scale;
  vornMatrix44 m_result;
  float m_yaw, m_pitch, m_roll;
};
