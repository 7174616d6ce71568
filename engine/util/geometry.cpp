/*
 * Small float helpers for rectangles, vectors and spheres. The degree-based methods share one
 * convention, in which 0 points to negative y and 90 to negative x, so AngleTo's result feeds
 * straight into MoveAlong, as MoveToward does. Angle and Rotate work in radians from the positive
 * x axis instead.
 */
#include "engine/util/geometry.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.295776f;

}  // namespace

void vornRect::Extend(float x, float y) {
  // The first point replaces whatever the bounds held, so the default corners never stretch the
  // box.
  if (clean) {
    x1 = x2 = x;
    y1 = y2 = y;
    clean = false;
    return;
  }
  if (x < x1) x1 = x;
  if (x > x2) x2 = x;
  if (y < y1) y1 = y;
  if (y > y2) y2 = y;
}

// Half-open: 0 to 10 contains 0 but not 10, so neighbouring rectangles never both claim a shared
// edge.
bool vornRect::Contains(float x, float y) const { return x1 <= x && x < x2 && y1 <= y && y < y2; }

bool vornRect::Overlaps(const vornRect& other) const {
  // Twice the centre distance against twice the summed half sizes.
  const float dx = std::fabs((x1 + x2) - (other.x1 + other.x2));
  const float sx = (x2 - x1) + (other.x2 - other.x1);
  const float dy = std::fabs((y1 + y2) - (other.y1 + other.y2));
  const float sy = (y2 - y1) + (other.y2 - other.y1);
  // Strict, so touching is no overlap: 0 to 10 against 10 to 20 gives dx 20 and sx 20.
  return sx > dx && sy > dy;
}

float vornVec2::AngleTo(float tx, float ty) const {
  // -1 marks "no direction", as real results run from 0 to 360.
  if (tx == x && ty == y) return -1.0f;
  const float q = (ty - y) / (tx - x);  // +-infinity straight up or down
  const float d = std::atan(q) * 180.0f / kPi;
  // atan covers half a turn, and the side of the target picks the other half: straight right gives
  // 270, straight left 90.
  return tx >= x ? (180.0f - d) + 90.0f : (180.0f - d) - 90.0f;
}

float vornVec2::DistanceTo(float tx, float ty) const {
  const float dx = tx - x;
  const float dy = ty - y;
  return std::sqrt(dx * dx + dy * dy);
}

void vornVec2::MoveAlong(float distance, float angleDegrees) {
  const float r = angleDegrees * kDegToRad;
  x = x - std::sin(r) * distance;
  y = y - std::cos(r) * distance;
}

void vornVec2::MoveToward(float step, float tx, float ty) {
  // The last step lands exactly on the target instead of passing it.
  if (step < DistanceTo(tx, ty)) {
    MoveAlong(step, AngleTo(tx, ty));
  } else {
    x = tx;
    y = ty;
  }
}

float vornVec2::AngleBetween(vornVec2 p1, vornVec2 p2) const {
  const float a1 = std::atan2(y - p1.y, x - p1.x);
  const float a2 = std::atan2(y - p2.y, x - p2.x);
  // Not wrapped: directions of -170 and 170 degrees give 340, not -20.
  return (a2 - a1) * kRadToDeg;
}

vornVec2& vornVec2::Rotate(float radians) {
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  // Both results are computed before either is stored, as each needs the old x and y.
  const float nx = x * c - y * s;
  const float ny = x * s + y * c;
  x = nx;
  y = ny;
  return *this;
}

float vornVec2::Angle() const { return std::atan2(y, x); }

float vornVec2::Angle(const vornVec2& other) const {
  const float k1 = FastInvSqrt(x * x + y * y);
  const float k2 = FastInvSqrt(other.x * other.x + other.y * other.y);
  float dot = (other.x * k2) * (x * k1) + (other.y * k2) * (y * k1);
  // The approximate lengths can push parallel vectors just past 1, where acos
  // has no value.
  if (dot > 1.0f) dot = 1.0f;
  if (dot < -1.0f) dot = -1.0f;
  return std::acos(dot);
}

vornVec3& vornVec3::Normalize(vornVec3& out) {
  float length = std::sqrt(x * x + y * y + z * z);
  // A zero vector stays zero instead of dividing by zero.
  if (length == 0.0f) length = 1.0f;
  const float k = 1.0f / length;
  x *= k;
  y *= k;
  z *= k;
  out = *this;
  return out;
}

bool SpheresOverlap(float x1, float y1, float z1, float r1, float x2, float y2, float z2, float r2) {
  const float dx = x2 - x1;
  const float dy = y2 - y1;
  const float dz = z2 - z1;
  // Touching counts here: radii 3 and 2 at distance 5 overlap.
  return r1 + r2 >= std::sqrt(dx * dx + dy * dy + dz * dz);
}

float FastInvSqrt(float x) {
  int32_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  // Halving and negating the exponent through the bits gives a first guess: for 4 about 0.483,
  // which the step below brings to about 0.4992, against an exact 0.5.
  const int32_t i = 0x5F3759DF - (bits >> 1);
  float y;
  std::memcpy(&y, &i, sizeof y);
  // The Newton step is evaluated wide and rounded once, which the expected
  // results depend on.
  const double h = static_cast<double>(0.4999f) * x;
  return static_cast<float>(y * (1.5 - h * y * y));
}
