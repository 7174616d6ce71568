#include "tools/datagen/fish_shape.h"

#include <algorithm>
#include <cmath>

namespace datagen {

namespace {

constexpr int kEdgeSteps = 12;

// A fin edge over [x0, x1] rising from the body line by the bump's height.
void FinEdge(const FishShape& f, double x0, double x1, double peakY, double skew, double inset,
             std::vector<FishPoint>* out) {
  const double sign = peakY > 0 ? 1 : -1;
  for (int i = 0; i <= kEdgeSteps; ++i) {
    double s = static_cast<double>(i) / kEdgeSteps;
    double x = x0 + (x1 - x0) * s;
    double base = sign * (f.HalfHeight(x) - inset);
    double bump = std::pow(std::sin(M_PI * std::pow(s, skew)), 1.2);
    out->push_back({x, base + (peakY - base) * bump});
  }
  // Back along the body, inside it, to close the outline.
  for (int i = kEdgeSteps - 1; i >= 1; --i) {
    double x = x0 + (x1 - x0) * i / kEdgeSteps;
    out->push_back({x, sign * (f.HalfHeight(x) - inset)});
  }
}

}  // namespace

double FishShape::HalfHeight(double x) const {
  if (x <= nose || x >= tailEnd) return 0;
  double semi = x < widest ? widest - nose : bodyEnd - widest;
  double t = (x - widest) / semi;
  double h = t * t < 1 ? height * std::sqrt(1 - t * t) : 0;
  // The body narrows to the tail's root and does not close before the fin.
  if (x > widest) h = std::max(h, waist);
  if (x > bodyEnd) h = waist;
  return h;
}

std::vector<FishPoint> FishShape::DorsalFin() const {
  std::vector<FishPoint> p;
  Box b = DorsalBox();
  FinEdge(*this, b.x0, b.x1 - 2, b.y1 - 0.2, 0.55, 1.5, &p);
  return p;
}

std::vector<FishPoint> FishShape::AnalFin() const {
  std::vector<FishPoint> p;
  Box b = AnalBox();
  FinEdge(*this, b.x0 + 1, b.x1 - 1, b.y0 + 0.7, 0.7, 1.5, &p);
  return p;
}

std::vector<FishPoint> FishShape::TailFin() const {
  // A fan from the tail's root to two rounded lobes with a shallow fork.
  Box b = TailBox();
  double rootX = b.x0 + 0.5, rootY = waist + 2.0;
  double tipX = tailEnd - 0.6, tipY = b.y1 - 0.6;
  double forkX = tailEnd - 4.5;
  std::vector<FishPoint> p;
  for (int i = 0; i <= kEdgeSteps; ++i) {  // upper edge, bowing outward
    double s = static_cast<double>(i) / kEdgeSteps;
    double x = rootX + (tipX - rootX) * s;
    double y = rootY + (tipY - rootY) * std::pow(s, 1.4) + 1.2 * std::sin(M_PI * s);
    p.push_back({x, y});
  }
  for (int i = 1; i < kEdgeSteps; ++i) {  // trailing edge through the fork
    double s = static_cast<double>(i) / kEdgeSteps;
    double y = tipY - 2 * tipY * s;
    double x = tipX - (tipX - forkX) * std::sin(M_PI * s);
    p.push_back({x, y});
  }
  for (int i = kEdgeSteps; i >= 0; --i) {  // lower edge back to the root
    double s = static_cast<double>(i) / kEdgeSteps;
    double x = rootX + (tipX - rootX) * s;
    double y = rootY + (tipY - rootY) * std::pow(s, 1.4) + 1.2 * std::sin(M_PI * s);
    p.push_back({x, -y});
  }
  return p;
}

}  // namespace datagen
