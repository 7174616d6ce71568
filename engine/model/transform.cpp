/*
 * Keeps scale, rotation and translation as separate matrices, so each setter replaces its own part
 * without disturbing the others. The product is worked out anew on every GetMatrix call and held
 * in the object, so the returned reference shows new values after the next call.
 */
#include "engine/model/transform.h"

#include <cstring>

#include "platform/matrix.h"

namespace {

void Store(const platform::Mat4& from, vornMatrix44& to) { std::memcpy(to.m, from.m, sizeof to.m); }

platform::Mat4 Load(const vornMatrix44& from) {
  platform::Mat4 r;
  std::memcpy(r.m, from.m, sizeof r.m);
  return r;
}

}  // namespace

void vornTransform::SetIdentity() {
  const platform::Mat4 id = platform::Identity();
  Store(id, m_translation);
  Store(id, m_rotation);
  Store(id, m_scale);
  Store(id, m_result);
  m_yaw = m_pitch = m_roll = 0.0f;
}

void vornTransform::SetTranslation(float x, float y, float z) {
  m_translation.m[3][0] = x;
  m_translation.m[3][1] = y;
  m_translation.m[3][2] = z;
  m_translation.m[3][3] = 1.0f;
}

void vornTransform::SetRotation(float yaw, float pitch, float roll) {
  m_yaw = yaw;
  m_pitch = pitch;
  m_roll = roll;
  Store(platform::RotationYawPitchRoll(yaw, pitch, roll), m_rotation);
}

void vornTransform::SetScale(float x, float y, float z) {
  m_scale.m[0][0] = x;
  m_scale.m[1][1] = y;
  m_scale.m[2][2] = z;
}

const vornMatrix44& vornTransform::GetMatrix() {
  // Row vectors meet the leftmost matrix first: with scale 2, no rotation and translation 5, x = 1
  // becomes 1 * 2 + 5 = 7.
  const platform::Mat4 sr = platform::Multiply(Load(m_scale), Load(m_rotation));
  Store(platform::Multiply(sr, Load(m_translation)), m_result);
  return m_result;
}
