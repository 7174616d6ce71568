/*
 * Fits cubic segments through the control points, separately for x and y, and measures them so
 * that a position can be looked up by distance. Adding points or clearing rebuilds everything;
 * after changing samplesPerSegment or closed directly, Rebuild must be called for the change to
 * take effect. Fewer than three points produce no segments. The lookup subtracts segment lengths
 * until it finds the one holding the distance, then evaluates that segment's cubics.
 */
#include "engine/particles/spline.h"

#include <cmath>

vornSpline::vornSpline() = default;
vornSpline::~vornSpline() = default;

void vornSpline::AddPoint(int32_t x, int32_t y) {
  m_xValues.push_back(static_cast<float>(x));
  m_yValues.push_back(static_cast<float>(y));
  m_points.push_back({x, y});
  Rebuild();
}

void vornSpline::AddPoints(const Point* points, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    m_xValues.push_back(static_cast<float>(points[i].x));
    m_yValues.push_back(static_cast<float>(points[i].y));
    m_points.push_back(points[i]);
  }
  Rebuild();
}

void vornSpline::Clear() {
  m_points.clear();
  m_xValues.clear();
  m_yValues.clear();
  // Reset here because Rebuild returns early without points and leaves the total alone.
  m_totalLength = 0.0f;
  Rebuild();
}

namespace {

double Distance(const vornSpline::Sample& a, const vornSpline::Sample& b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  return std::sqrt(dx * dx + dy * dy);
}

// Segment {x[i] -> x[j]} with end derivatives Di, Dj.
vornSpline::Cubic Segment(float xi, float xj, float di, float dj) {
  // At t = 0 the cubic gives xi with slope di, at t = 1 xj with slope dj. From 0 to 10 with both
  // slopes 10, the last two coefficients vanish and 10t remains.
  return {xi, di, 3.0f * (xj - xi) - 2.0f * di - dj, 2.0f * (xi - xj) + di + dj};
}

}  // namespace

void vornSpline::Rebuild() {
  if (closed) {
    SolveClosed(m_xValues, &m_xCoef);
    SolveClosed(m_yValues, &m_yCoef);
  } else {
    SolveOpen(m_xValues, &m_xCoef);
    SolveOpen(m_yValues, &m_yCoef);
  }
  m_samples.clear();
  m_lengths.clear();
  if (m_xCoef.empty()) return;  // fewer than three points: the total keeps its value

  const uint32_t s = samplesPerSegment;
  // A joint between segments is stored once: three open points at 24 samples give two segments and
  // 49 samples.
  m_samples.reserve(1 + static_cast<size_t>(s) * m_xCoef.size());
  m_samples.push_back({m_xCoef[0].c0, m_yCoef[0].c0});
  for (size_t k = 0; k < m_xCoef.size(); ++k) {
    m_lengths.push_back(0.0f);
    for (uint32_t j = 1; j <= s; ++j) {
      const float t = static_cast<float>(j) / static_cast<float>(s);
      const Sample p{EvalCubic(m_xCoef[k], t), EvalCubic(m_yCoef[k], t)};
      // Lengths are sums of straight chords, so more samples per segment bring them closer to the
      // true curve length.
      m_lengths[k] += static_cast<float>(Distance(m_samples.back(), p));
      m_samples.push_back(p);
    }
  }
  m_totalLength = 0.0f;
  for (size_t i = 1; i < m_samples.size(); ++i) {
    m_totalLength += static_cast<float>(Distance(m_samples[i - 1], m_samples[i]));
  }
}

// Solves for the slope D at each point so that second derivatives match at inner points and are
// zero at both ends. The forward pass eliminates the lower neighbour into g and d, and the
// backward pass substitutes from the last point. Values 0, 10, 20 give a slope of 10 everywhere.
void vornSpline::SolveOpen(const std::vector<float>& x, std::vector<Cubic>* out) {
  out->clear();
  if (x.size() < 3) return;
  const size_t n = x.size() - 1;
  std::vector<float> g(n + 1), d(n + 1), D(n + 1);
  g[0] = 0.5f;
  for (size_t i = 1; i < n; ++i) g[i] = 1.0f / (4.0f - g[i - 1]);
  g[n] = 1.0f / (2.0f - g[n - 1]);
  d[0] = 3.0f * (x[1] - x[0]) * g[0];
  for (size_t i = 1; i < n; ++i) d[i] = (3.0f * (x[i + 1] - x[i - 1]) - d[i - 1]) * g[i];
  d[n] = (3.0f * (x[n] - x[n - 1]) - d[n - 1]) * g[n];
  D[n] = d[n];
  for (size_t i = n; i-- > 0;) D[i] = d[i] - g[i] * D[i + 1];
  out->reserve(n);
  for (size_t i = 0; i < n; ++i) out->push_back(Segment(x[i], x[i + 1], D[i], D[i + 1]));
}

// The same slope equations, but the first and last points are neighbours. w carries each row's
// link to D[n], while H, F and G hold the last row's diagonal, right side and remaining
// coefficient during elimination.
void vornSpline::SolveClosed(const std::vector<float>& x, std::vector<Cubic>* out) {
  out->clear();
  if (x.size() < 3) return;
  const size_t n = x.size() - 1;
  std::vector<float> v(n + 1), w(n + 1), y(n + 1), D(n + 1);
  v[1] = w[1] = 0.25f;
  y[0] = 0.75f * (x[1] - x[n]);
  float H = 4.0f;
  float F = 3.0f * (x[0] - x[n - 1]);
  float G = 1.0f;
  for (size_t k = 1; k < n; ++k) {
    const float z = 1.0f / (4.0f - v[k]);
    v[k + 1] = z;
    w[k + 1] = -z * w[k];
    y[k] = z * (3.0f * (x[k + 1] - x[k - 1]) - y[k - 1]);
    H = H - G * w[k];
    F = F - G * y[k - 1];
    G = -v[k] * G;
  }
  H = H - (G + 1.0f) * (v[n] + w[n]);
  y[n] = F - (G + 1.0f) * y[n - 1];
  D[n] = y[n] / H;
  D[n - 1] = y[n - 1] - (v[n] + w[n]) * D[n];
  for (size_t k = n - 1; k-- > 0;) D[k] = y[k] - v[k + 1] * D[k + 1] - w[k + 1] * D[n];
  out->reserve(n + 1);
  for (size_t i = 0; i < n; ++i) out->push_back(Segment(x[i], x[i + 1], D[i], D[i + 1]));
  // The extra segment closes the loop, so n + 1 points give n + 1 segments.
  out->push_back(Segment(x[n], x[0], D[n], D[0]));
}

void vornSpline::GetPointAt(float distance, double* x, double* y) const {
  if (m_points.empty()) {
    *x = 0.0;
    *y = 0.0;
    return;
  }
  const Point& last = m_points.back();
  if (m_samples.empty() || distance > m_totalLength) {
    *x = last.x;
    *y = last.y;
    return;
  }
  if (distance < 0.0f) {
    *x = m_points.front().x;
    *y = m_points.front().y;
    return;
  }
  float d = distance;
  for (size_t k = 0; k < m_lengths.size(); ++k) {
    d -= m_lengths[k];
    // With lengths 30 and 50, distance 40 leaves 10 and then -40; adding 50 back gives t = 10 / 50
    // = 0.2. The strict test passes over zero-length segments, so the division never sees 0.
    if (d < 0.0f) {
      d += m_lengths[k];
      const float t = d / m_lengths[k];
      *x = EvalCubic(m_xCoef[k], t);
      *y = EvalCubic(m_yCoef[k], t);
      return;
    }
  }
  *x = last.x;
  *y = last.y;
}
