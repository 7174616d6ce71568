// A 2-D cubic spline through integer control points, open (natural ends) or
// closed (periodic), walked by distance along the curve.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class vornSpline {
 public:
  struct Cubic {
    float c0, c1, c2, c3;
  };
  struct Point {
    int32_t x, y;
  };
  struct Sample {
    double x, y;
  };

  vornSpline();
  virtual ~vornSpline();

  // Appends a control point and rebuilds with the current settings.
  void AddPoint(int32_t x, int32_t y);
  // Appends many points and rebuilds once: the same final state as adding them
  // one by one, without a rebuild per point.
  void AddPoints(const Point* points, size_t count);
  void Clear();
  void Rebuild();

  static void SolveOpen(const std::vector<float>& values, std::vector<Cubic>* out);
  static void SolveClosed(const std::vector<float>& values, std::vector<Cubic>* out);

  // The point at arc distance d along the curve.
  void GetPointAt(float distance, double* x, double* y) const;

  float TotalLength() const { return m_totalLength; }
  size_t SegmentCount() const { return m_lengths.size(); }
  const std::vector<float>& SegmentLengths() const { return m_lengths; }
  const std::vector<Cubic>& XCoefficients() const { return m_xCoef; }
  const std::vector<Cubic>& YCoefficients() const { return m_yCoef; }
  const std::vector<Sample>& Samples() const { return m_samples; }
  const std::vector<Point>& ControlPoints() const { return m_points; }

 private:
  std::vector<Cubic> m_yCoef;
  std::vector<Cubic> m_xCoef;
  std::vector<float> m_xValues;
  std::vector<float> m_yValues;
  std::vector<Point> m_points;
  std::vector<Sample> m_samples;
  std::vector<float> m_lengths;
  float m_totalLength = 0.0f;

 public:
  // Settings read by the next rebuild.
  uint32_t samplesPerSegment = 24;
  bool closed = false;
};

// Value of one cubic at t, in single precision.
inline float EvalCubic(const vornSpline::Cubic& c, float t) {
  return c.c0 + c.c1 * t + c.c2 * t * t + c.c3 * t * t * t;
}
