// The demo fish's shape in model units, shared by the mesh and its painted
// skin so that the two always agree. The fish lies along x with its nose at
// the low end (the scene's roll of half a turn brings the nose forward), its
// back toward +y and its flanks toward +z and -z.
#pragma once

#include <vector>

namespace datagen {

struct FishPoint {
  double x, y;
};

struct FishShape {
  double nose = -30;     // tip of the head
  double widest = -6;    // where the body is highest
  double bodyEnd = 18;   // where the outline of the body would close
  double tailEnd = 30;   // tips of the tail fin
  double height = 9.8;   // half height of the body at its widest
  double waist = 2.4;    // half height at the root of the tail
  double thickness = 0.45;  // half width of the body over its half height
  // The skin covers y from top down to bottom (and x from nose to tailEnd).
  double top = 15, bottom = -15;

  // Half height of the body at x (0 outside the body).
  double HalfHeight(double x) const;
  // Texture coordinates of a point seen from the side.
  double U(double x) const { return (x - nose) / (tailEnd - nose); }
  double V(double y) const { return (top - y) / (top - bottom); }

  // Closed outlines of the flat fins, in model units, clockwise seen from +z.
  std::vector<FishPoint> DorsalFin() const;
  std::vector<FishPoint> TailFin() const;
  std::vector<FishPoint> AnalFin() const;
  // The fins' boxes: x0, y0, x1, y1.
  struct Box {
    double x0, y0, x1, y1;
  };
  Box DorsalBox() const { return {nose + 16, height * 0.45, widest + 14, top - 0.3}; }
  Box TailBox() const { return {bodyEnd - 3.5, bottom + 0.8, tailEnd, top - 0.8}; }
  Box AnalBox() const { return {widest + 4, bottom + 1.5, bodyEnd - 5, -height * 0.45}; }
};

}  // namespace datagen
