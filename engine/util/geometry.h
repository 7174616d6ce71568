// Plain geometry values shared by the toolkit and the game: rectangles for hit
// tests and bounds, 2-D and 3-D vectors, and the fast inverse square root.
// None of them holds an engine reference; all are copied freely.
#pragma once

// Axis-aligned rectangle. A rectangle marked clean is empty: the next Extend
// makes it the single point given.
struct vornRect {
  float x1 = 0.0f;  // left
  float y1 = 0.0f;  // top
  float x2 = 0.0f;  // right
  float y2 = 0.0f;  // bottom
  bool clean = false;

  void Extend(float x, float y);
  // Half-open: the left and top edges belong to the rectangle, the right and
  // bottom edges do not. A NaN coordinate is outside.
  bool Contains(float x, float y) const;
  // True when the two overlap with positive area (sharing an edge is not enough).
  bool Overlaps(const vornRect& other) const;
};

// 2-D point or vector. The degree operations use the game's convention:
// counted from up (negative y) toward negative x, so 90 is left, 180 down,
// 270 right, and straight up comes out of AngleTo as 360. The radian
// operations use atan2(y, x).
struct vornVec2 {
  float x;
  float y;

  vornVec2() : x(0.0f), y(0.0f) {}
  vornVec2(float px, float py) : x(px), y(py) {}

  // Direction to (tx, ty) in game degrees, 0..360; -1 for the same point.
  float AngleTo(float tx, float ty) const;
  float DistanceTo(float tx, float ty) const;
  void MoveAlong(float distance, float angleDegrees);
  // Moves by step toward the target, landing exactly on it when it is no
  // farther than step.
  void MoveToward(float step, float tx, float ty);
  // Degrees (atan2 convention) at this point from the direction of p1 to that
  // of p2; not brought into any range.
  float AngleBetween(vornVec2 p1, vornVec2 p2) const;
  vornVec2& Rotate(float radians);
  // The vector's own direction, atan2(y, x).
  float Angle() const;
  // The angle between the two vectors, in radians.
  float Angle(const vornVec2& other) const;
};

struct vornVec3 {
  float x;
  float y;
  float z;

  vornVec3() : x(0.0f), y(0.0f), z(0.0f) {}
  vornVec3(float px, float py, float pz) : x(px), y(py), z(pz) {}

  // Scales this vector to length 1 (the zero vector stays zero) and copies it
  // into out, which is returned.
  vornVec3& Normalize(vornVec3& out);
};

// Touching spheres overlap.
bool SpheresOverlap(float x1, float y1, float z1, float r1, float x2, float y2, float z2, float r2);

// One Newton step from the classic magic constant; slightly below the exact
// value. The results are relied on bit for bit.
float FastInvSqrt(float x);
