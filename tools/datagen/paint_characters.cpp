/*
 * Draws two cartoon characters with Cairo, a mermaid and a crab, and saves their animation frames
 * as sheets of cells. MakeCharacterRecipe picks one of two makers by the recipe's verb. For the
 * mermaid, PoseFor turns a pose name and frame number into a MermaidPose, DrawMermaid draws it
 * back to front, and MakeHeroine also writes a text file of frame rectangles. The crab is drawn as
 * loose parts about one anchor, one atlas row per part, and DrawCrabFigure puts the same parts
 * together. All drawing shares one cairo_t, whose path, colour and line settings carry over from
 * one helper to the next, so parts change the transform only between a save and a restore.
 */
#include "tools/datagen/paint_characters.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/datagen/file_util.h"
#include "tools/datagen/image_files.h"
#include "tools/datagen/paint.h"

namespace datagen {

namespace {

struct Pt {
  double x, y;
};

Pt operator+(Pt a, Pt b) { return {a.x + b.x, a.y + b.y}; }
Pt operator-(Pt a, Pt b) { return {a.x - b.x, a.y - b.y}; }
Pt operator*(Pt a, double k) { return {a.x * k, a.y * k}; }
double Len(Pt a) { return std::hypot(a.x, a.y); }
// y grows downward here, so a positive t turns clockwise on the screen: (0, 1), pointing down,
// turned by pi/2 becomes (-1, 0), pointing left.
Pt Rot(Pt a, double t) { return {a.x * std::cos(t) - a.y * std::sin(t), a.x * std::sin(t) + a.y * std::cos(t)}; }
Pt Lerp(Pt a, Pt b, double t) { return a + (b - a) * t; }
double Mixd(double a, double b, double t) { return a + (b - a) * t; }
// Eases from 0 to 1 with no speed at either end. The clamp lets callers pass a time before the
// start or after the end: -0.5 gives 0, 0.25 gives 0.156, 0.5 gives 0.5 and 3 gives 1.
double Smooth(double t) {
  t = std::clamp(t, 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// Fills the current path with a vertical gradient and strokes it with an
// ink outline, keeping the path for neither.
void FillInk(cairo_t* cr, unsigned top, unsigned bottom, double y0, double y1, unsigned ink, double width) {
  // The gradient runs between y0 and y1 in the current frame, whatever the path's own height, so
  // callers pass the extent of the shape they have just built.
  FillLinear(cr, 0, y0, 0, y1, {{0, top}, {1, bottom}}, KeepPath::Yes);
  if (width > 0) {
    SetColor(cr, ink);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  } else {
    // The fill was told to keep the path for the stroke, so without a stroke it has to be cleared
    // here, or the next shape would be drawn together with this one.
    cairo_new_path(cr);
  }
}

// A round shape the same way, lit by a radial light from its upper left.
void FillRadialInk(cairo_t* cr, Pt c, double r, unsigned inner, unsigned outer, unsigned ink, double width) {
  // r sizes the light, not the shape, which is whatever path is current; callers pass about the
  // shape's larger radius. The small light circle sits about 0.53 r off centre with radius 0.1 r,
  // so it stays inside the outer circle, as a smooth radial gradient needs.
  FillRadial(cr, c.x - r * 0.35, c.y - r * 0.4, r * 0.1, c.x, c.y, r, {{0, inner}, {1, outer}}, KeepPath::Yes);
  if (width > 0) {
    SetColor(cr, ink);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
  } else {
    cairo_new_path(cr);
  }
}

// Adds an ellipse to the path and draws nothing; the caller fills, strokes or clips it. The path
// outlives cairo_restore while the scaling does not, so an outline stroked afterwards has an even
// width instead of one stretched by rx and ry. Both radii must be nonzero, because Cairo puts the
// context into an error state on a zero scale.
void Ellipse(cairo_t* cr, Pt c, double rx, double ry, double angle = 0) {
  cairo_save(cr);
  cairo_translate(cr, c.x, c.y);
  cairo_rotate(cr, angle);
  cairo_scale(cr, rx, ry);
  // Without this, a current point left by earlier path calls would be joined to the arc by a
  // straight line.
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
}

// A soft white gloss in an ellipse.
void Gloss(cairo_t* cr, Pt c, double rx, double ry, double angle, double alpha) {
  FillSoftEllipse(cr, c.x, c.y, rx, ry, angle, {{0, 0xFFFFFFFF, alpha}, {1, 0xFFFFFFFF, 0}});
}

// A limb of two round-capped segments: ink first, then the fill over it.
void Limb(cairo_t* cr, const std::vector<Pt>& pts, double width, unsigned fill, unsigned ink, double inkWidth) {
  // The points must not be empty, as pts[0] is read unchecked. Any number of segments works. The
  // round cap and join stay set on the context for later strokes, until an enclosing restore.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (int pass = 0; pass < 2; ++pass) {
    cairo_move_to(cr, pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
    SetColor(cr, pass == 0 ? ink : fill);
    // The ink pass is wider by inkWidth on both sides. An arm of width 6.2 with ink 1.1 is stroked
    // at 8.4 in ink and then at 6.2 in skin, which leaves a 1.1 rim and no ink line across the
    // elbow.
    cairo_set_line_width(cr, pass == 0 ? width + inkWidth * 2 : width);
    cairo_stroke(cr);
  }
}

// ---------------------------------------------------------------- heroine

constexpr unsigned kSkinLight = 0xFFFFE1CC;
constexpr unsigned kSkinDark = 0xFFF2AE8C;
constexpr unsigned kSkinInk = 0xFF8E4A3A;
constexpr unsigned kHairLight = 0xFFFFE07A;
constexpr unsigned kHairDark = 0xFFE08A2A;
constexpr unsigned kHairInk = 0xFF8A4A12;
constexpr unsigned kTailLight = 0xFFB07BF0;
constexpr unsigned kTailDark = 0xFF5A2FA8;
constexpr unsigned kTailInk = 0xFF2C1260;
constexpr unsigned kFinLight = 0xFFFFB3E6;
constexpr unsigned kFinDark = 0xFFD65BB8;
constexpr unsigned kShellTop = 0xFFFF9CC0;
constexpr unsigned kShellBottom = 0xFFE35A8E;

// Everything DrawMermaid needs for one frame. The body's frame has its origin at the waist, the
// head toward negative y and the tail toward positive y, and the pose's waist, angle and scale
// place that frame in the picture. When reach is set, nearShoulder and nearElbow are ignored and
// the near arm is solved from reachTarget.
struct MermaidPose {
  Pt waist{0, 0};          // in the frame
  double angle = 0;        // clockwise; 0 upright, pi/2 head to the right
  double scale = 1;
  double headTurn = 0;     // the head's own turn against the body
  double tailPhase = 0;
  double tailAmp = 8;
  double hairPhase = 0;
  double hairStream = 0;   // 0 hangs about her, 1 streams out behind
  // Arms in the body's own frame: angle from hanging down (toward the tail),
  // positive toward her front-right, and the elbow bend.
  double nearShoulder = 0.3, nearElbow = 0.4;
  double farShoulder = -0.3, farElbow = -0.4;
  bool reach = false;      // the near hand goes to reachTarget (frame coordinates)
  Pt reachTarget{0, 0};
  double handOpen = 0.5;
};

constexpr double kUpperArm = 24, kForeArm = 23;
constexpr Pt kNearShoulder{12, -49}, kFarShoulder{-12, -49};

// Arm points (shoulder, elbow, hand) in the body frame.
std::vector<Pt> ArmByAngles(Pt shoulder, double a, double bend) {
  // Angle 0 gives (0, 1), straight down, and a positive angle swings to positive x. The bend has
  // the opposite sign sense: the forearm ends up at angle a - bend, so shoulder 0.3 with elbow 0.4
  // leaves it at -0.1, almost hanging straight.
  Pt down{std::sin(a), std::cos(a)};
  Pt elbow = shoulder + down * kUpperArm;
  Pt fore = Rot(down, bend);  // a positive bend turns the forearm toward her left
  return {shoulder, elbow, elbow + fore * kForeArm};
}

// Solves the arm as a triangle with sides kUpperArm, kForeArm and the distance to the target. The
// hand lands on the target when it is in reach; otherwise it stops short on the line toward it.
std::vector<Pt> ArmToward(Pt shoulder, Pt target) {
  Pt d = target - shoulder;
  // Kept 0.5 short of the full 47, so a target that is too far still leaves a slight bend: at 46.5
  // the upper arm is about 0.14 radians off the line to the hand.
  double dist = std::min(Len(d), kUpperArm + kForeArm - 0.5);
  double a = std::atan2(d.y, d.x);
  // Law of cosines for the angle at the shoulder. For a distance below 1 the value rises above 1,
  // since the two arm lengths differ by 1, and the clamp on the next line keeps acos from
  // returning NaN.
  double cosE = (kUpperArm * kUpperArm + dist * dist - kForeArm * kForeArm) / (2 * kUpperArm * dist);
  double e = std::acos(std::clamp(cosE, -1.0, 1.0));
  // The elbow bends outward, away from her body.
  Pt elbow = shoulder + Pt{std::cos(a - e), std::sin(a - e)} * kUpperArm;
  Pt hand = shoulder + Pt{std::cos(a), std::sin(a)} * dist;
  return {shoulder, elbow, hand};
}

// Turns the frame so that positive x runs along dir, from the wrist to the fingertips; the shapes
// below are laid out for a hand pointing right. open goes from 0, a fist, to 1, spread fingers.
void DrawHand(cairo_t* cr, Pt wrist, Pt dir, double open) {
  double a = std::atan2(dir.y, dir.x);
  cairo_save(cr);
  cairo_translate(cr, wrist.x, wrist.y);
  cairo_rotate(cr, a);
  // Palm and a thumb; the fingers spread as the hand opens.
  Ellipse(cr, {3.5, 0}, 4.6, 3.8);
  FillInk(cr, kSkinLight, kSkinDark, -4, 4, kSkinInk, 1.2);
  for (int f = -1; f <= 1; ++f) {
    // The outer fingers stand 0.25 radians off the middle one when closed and 0.6 when open, while
    // the finger length below grows from 3.5 to 7.
    double fa = f * (0.25 + 0.35 * open);
    Pt tip = Pt{std::cos(fa), std::sin(fa)} * (3.5 + 3.5 * open);
    Limb(cr, {{6, f * 1.6}, Pt{6, f * 1.6} + tip}, 2.2, kSkinLight, kSkinInk, 0.6);
  }
  Limb(cr, {{3, -3}, {5 + 2 * open, -5.5 - 2 * open}}, 2.4, kSkinLight, kSkinInk, 0.6);
  cairo_restore(cr);
}

// Needs the three points that ArmByAngles and ArmToward return: shoulder, elbow, hand. The hand is
// drawn last so that the palm covers the round end of the forearm, and it takes its direction from
// the forearm.
void DrawArm(cairo_t* cr, const std::vector<Pt>& arm, double open) {
  Limb(cr, arm, 6.2, kSkinLight, kSkinInk, 1.1);
  // A soft shade along the underside.
  cairo_move_to(cr, arm[0].x, arm[0].y + 1.5);
  cairo_line_to(cr, arm[1].x, arm[1].y + 1.5);
  cairo_line_to(cr, arm[2].x, arm[2].y + 1.5);
  SetColor(cr, kSkinDark, 0.5);
  cairo_set_line_width(cr, 2.0);
  cairo_stroke(cr);
  DrawHand(cr, arm[2], arm[2] - arm[1], open);
}

// The tail's centre line from the hips to the fin, t in 0..1.
Pt TailPoint(const MermaidPose& p, double t) {
  const double length = 118;
  // The power term is 0 at t = 0, so the hips never sway and the tail stays joined to the torso,
  // while the fin end swings by up to tailAmp. Subtracting 2.4 t delays the swing down the tail,
  // which makes the wave run toward the fin as tailPhase grows.
  double sway = p.tailAmp * std::sin(p.tailPhase - 2.4 * t) * std::pow(t, 1.2);
  return {sway, 6 + length * t};
}

// Half the width, from 18.5 at the hips to about 4.8 at the fin. The sine adds up to 20 percent
// near t = 0.28, giving about 17.6 there, so the hips stay full before the taper; from t = 0.56 on
// it adds nothing.
double TailHalfWidth(double t) { return 18.5 * (1 - 0.74 * t) * (1 + 0.2 * std::sin(M_PI * std::min(t * 1.8, 1.0))); }

// Leaves a closed path for the caller to fill. It samples 25 points of the centre line and steps
// half the width to either side along the normal, so the tail keeps its thickness where it bends.
void TailOutline(cairo_t* cr, const MermaidPose& p) {
  const int n = 24;
  std::vector<Pt> left, right;
  for (int i = 0; i <= n; ++i) {
    double t = double(i) / n;
    Pt c = TailPoint(p, t);
    // The direction comes from two points 0.02 either side of t. The clamps keep them on the tail
    // at its ends, where the difference simply becomes one-sided.
    Pt c2 = TailPoint(p, std::min(1.0, t + 0.02));
    Pt c1 = TailPoint(p, std::max(0.0, t - 0.02));
    Pt d = c2 - c1;
    double l = std::max(1e-6, Len(d));
    Pt nrm{-d.y / l, d.x / l};
    double w = TailHalfWidth(t);
    left.push_back(c + nrm * w);
    right.push_back(c - nrm * w);
  }
  cairo_move_to(cr, right[0].x, right[0].y - 6);
  cairo_curve_to(cr, right[0].x, right[0].y - 2, left[0].x, left[0].y - 2, left[0].x, left[0].y - 6);
  for (const Pt& q : left) cairo_line_to(cr, q.x, q.y);
  // Down the left side and back up the right, so the outline goes once round without crossing
  // itself. The index is signed because the loop ends by going below 0.
  for (int i = n; i >= 0; --i) cairo_line_to(cr, right[static_cast<size_t>(i)].x, right[static_cast<size_t>(i)].y);
  cairo_close_path(cr);
}

void DrawTailFin(cairo_t* cr, const MermaidPose& p) {
  Pt tip = TailPoint(p, 1.0);
  Pt before = TailPoint(p, 0.94);
  Pt d = tip - before;
  double a = std::atan2(d.y, d.x) - M_PI / 2;  // 0 when the tail points straight down
  cairo_save(cr);
  // Moved 2 up into the tail, which DrawTail paints over the fin, so no gap shows at the joint.
  cairo_translate(cr, tip.x, tip.y - 2);
  cairo_rotate(cr, a);
  // The same phase that TailPoint has at t = 1, so the fin beats in time with the tail's tip.
  // Multiplied by the side below, it lowers one lobe while raising the other.
  double flap = 0.25 * std::sin(p.tailPhase - 2.4);
  for (int side = -1; side <= 1; side += 2) {
    double s = side;
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, s * 8, 6, s * 22, 10 + flap * s * 8, s * 34, 30 + flap * s * 10);
    cairo_curve_to(cr, s * 26, 26, s * 16, 24, s * 9, 28);
    cairo_curve_to(cr, s * 6, 20, s * 3, 12, 0, 8);
    cairo_close_path(cr);
    FillLinear(cr, 0, 0, s * 30, 30, {{0, kFinDark}, {0.6, kFinLight}, {1, 0xFFFFE6F6}}, KeepPath::Yes);
    SetColor(cr, kTailInk);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Fin ribs.
    for (int k = 1; k <= 3; ++k) {
      cairo_move_to(cr, s * 2, 4);
      cairo_curve_to(cr, s * (6 + k * 4), 10, s * (10 + k * 6), 16 + k * 2, s * (12 + k * 6), 24 + k * 1.5);
    }
    SetColor(cr, 0xFFFFFFFF, 0.45);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

void DrawTail(cairo_t* cr, const MermaidPose& p) {
  DrawTailFin(cr, p);
  TailOutline(cr, p);
  FillLinear(cr, -16, 0, 16, 0, {{0, kTailDark}, {0.45, kTailLight}, {1, kTailDark}}, KeepPath::Yes);
  // Scales: rows of small arcs clipped to the tail.
  cairo_save(cr);
  cairo_clip_preserve(cr);
  // The clip stays in force after its path is dropped. The outline has to go, or the stroke that
  // draws the scales would trace it too.
  cairo_new_path(cr);
  for (int row = 0; row < 16; ++row) {
    double t = 0.06 + row * 0.058;
    Pt c = TailPoint(p, t);
    double w = TailHalfWidth(t);
    // Enough arcs to cross the tail at this row: a half width of 18.85 in the top row gives 4, so
    // k runs from -4 to 4 and nine arcs span about 18 to each side. What sticks out is cut by the
    // clip.
    int count = std::max(2, static_cast<int>(w / 4.5));
    for (int k = -count; k <= count; ++k) {
      // Odd rows move by half the 4.6 spacing, so the scales overlap like roof tiles.
      double x = c.x + k * 4.6 + (row % 2) * 2.3;
      cairo_new_sub_path(cr);
      cairo_arc(cr, x, c.y, 3.4, 0.15 * M_PI, 0.85 * M_PI);
    }
  }
  SetColor(cr, 0xFFFFFFFF, 0.28);
  cairo_set_line_width(cr, 0.9);
  cairo_stroke(cr);
  // Light from above along her front edge.
  PaintLinear(cr, -16, 0, 16, 0, {{0, 0xFFFFFFFF, 0}, {0.35, 0xFFFFFFFF, 0.25}, {0.55, 0xFFFFFFFF, 0}});
  cairo_restore(cr);
  SetColor(cr, kTailInk);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  // The scalloped hem where skin meets scales.
  for (int k = -3; k <= 3; ++k) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, k * 4.6, 2.5, 2.6, 0, M_PI);
  }
  SetColor(cr, kFinLight);
  cairo_fill_preserve(cr);
  SetColor(cr, kTailInk, 0.8);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
}

// One lock of hair as a closed S-curve. wave pushes the first control points to one side of the
// line from root to end and the second ones to the other side, so a wave that changes sign over
// time makes the lock ripple.
void HairStrand(cairo_t* cr, Pt root, Pt end, double width, double wave, unsigned a, unsigned b) {
  Pt d = end - root;
  Pt nrm = Pt{-d.y, d.x} * (1.0 / std::max(1e-6, Len(d)));
  // The two edges are width apart at the root and at this control point, 0.6 of it at the next,
  // and meet at the end: for width 15 that is 15, 15, 9 and 0, a lock tapering to a point.
  Pt c1 = root + d * 0.33 + nrm * (wave + width * 0.5);
  Pt c2 = root + d * 0.66 - nrm * (wave - width * 0.3);
  Pt c1b = root + d * 0.33 + nrm * (wave - width * 0.5);
  Pt c2b = root + d * 0.66 - nrm * (wave + width * 0.3);
  cairo_move_to(cr, root.x + nrm.x * width * 0.5, root.y + nrm.y * width * 0.5);
  cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, end.x, end.y);
  cairo_curve_to(cr, c2b.x, c2b.y, c1b.x, c1b.y, root.x - nrm.x * width * 0.5, root.y - nrm.y * width * 0.5);
  cairo_close_path(cr);
  FillLinear(cr, root.x, root.y, end.x, end.y, {{0, a}, {1, b}}, KeepPath::Yes);
  SetColor(cr, kHairInk, 0.9);
  cairo_set_line_width(cr, 1.1);
  cairo_stroke(cr);
}

// Hair behind the head and back, in the head's frame (head centre at 0, 0).
void DrawBackHair(cairo_t* cr, const MermaidPose& p, double headTurnBack) {
  // Each lock's end is blended between a hanging and a streaming place, so hairStream of 0.15
  // gives mostly hanging hair with a slight trail. The middle lock is 84 long and the outer ones
  // 70.
  const double hang = 1 - p.hairStream;
  for (int i = 0; i < 7; ++i) {
    double s = (i - 3) / 3.0;  // -1 .. 1 across her back
    Pt root{s * 14, -8 + std::fabs(s) * 6};
    // Hanging: falls down both sides. Streaming: out behind along the body.
    double len = 70 + 14 * (1 - std::fabs(s));
    Pt hangEnd{s * 30 + 6 * std::sin(p.hairPhase + i), len};
    // The frame is already turned with the head. Callers pass the opposite angle, so the turn
    // cancels and streaming hair follows the body even when the head is lifted.
    Pt streamEnd = Rot(Pt{s * 16, len + 20}, headTurnBack);
    Pt end = Lerp(streamEnd, hangEnd, hang);
    double wave = 6 * std::sin(p.hairPhase + i * 0.9);
    HairStrand(cr, root, end, 15, wave, kHairLight, kHairDark);
  }
}

// Works in the head's frame with its centre at (0, 0). Order matters: the features go over the
// face, and the bangs come after them so that they cover the forehead's outline.
void DrawHead(cairo_t* cr, const MermaidPose& p) {
  // Face.
  Ellipse(cr, {0, 0}, 18.5, 20.5);
  FillRadialInk(cr, {0, 2}, 22, kSkinLight, kSkinDark, kSkinInk, 1.5);
  // Ear peeking out, with a small fin-like tip.
  Ellipse(cr, {-18, 2}, 3.5, 5);
  FillInk(cr, kSkinLight, kSkinDark, -3, 7, kSkinInk, 1.1);
  // Eyes: big and friendly, looking ahead.
  for (int side = -1; side <= 1; side += 2) {
    Pt c{side * 7.2, 2};
    Ellipse(cr, c, 4.6, 5.8);
    SetColor(cr, 0xFFFFFFFF);
    cairo_fill_preserve(cr);
    SetColor(cr, 0xFF3A2A40);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    // The offsets of iris, pupil and highlights are not mirrored by side, so both eyes look the
    // same way and catch the light from the same corner. Mirroring them would point the eyes in
    // different directions.
    Ellipse(cr, c + Pt{0.8, 0.6}, 3.6, 4.6);
    FillLinear(cr, 0, c.y - 4, 0, c.y + 5, {{0, 0xFF1E6E8A}, {1, 0xFF36C2C8}});
    Ellipse(cr, c + Pt{0.9, 0.9}, 1.9, 2.5);
    SetColor(cr, 0xFF102030);
    cairo_fill(cr);
    Ellipse(cr, c + Pt{-0.6, -1.6}, 1.4, 1.4);
    SetColor(cr, 0xFFFFFFFF);
    cairo_fill(cr);
    Ellipse(cr, c + Pt{1.8, 2.4}, 0.7, 0.7);
    cairo_fill(cr);
    // Lashes on the upper lid.
    cairo_move_to(cr, c.x - 4.8, c.y - 2.5);
    cairo_curve_to(cr, c.x - 2.5, c.y - 7.2, c.x + 2.5, c.y - 7.2, c.x + 4.8, c.y - 3);
    cairo_line_to(cr, c.x + side * 6.4, c.y - 4.8 + (side < 0 ? 2.0 : 0.0));
    SetColor(cr, 0xFF3A2030);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Brows and blush.
    cairo_move_to(cr, c.x - 3.5, c.y - 9.5);
    cairo_curve_to(cr, c.x - 1, c.y - 11, c.x + 1.5, c.y - 11, c.x + 4, c.y - 9.8);
    SetColor(cr, kHairInk);
    cairo_set_line_width(cr, 1.1);
    cairo_stroke(cr);
    Ellipse(cr, c + Pt{side * 3.5, 8.2}, 3.6, 2.2);
    SetColor(cr, 0xFFFF6F8A, 0.35);
    cairo_fill(cr);
  }
  // Nose and a happy smile.
  cairo_move_to(cr, 0.6, 8.4);
  cairo_line_to(cr, 1.4, 10.2);
  SetColor(cr, kSkinInk, 0.7);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
  cairo_move_to(cr, -5, 12.5);
  cairo_curve_to(cr, -2.5, 17.2, 2.5, 17.2, 5, 12.5);
  cairo_close_path(cr);
  SetColor(cr, 0xFFC8405A);
  cairo_fill_preserve(cr);
  SetColor(cr, 0xFF7A2030);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
  cairo_move_to(cr, -3.5, 13.2);
  cairo_curve_to(cr, -1.5, 14.4, 1.5, 14.4, 3.5, 13.2);
  SetColor(cr, 0xFFFFFFFF, 0.9);
  cairo_set_line_width(cr, 1.1);
  cairo_stroke(cr);
  // Bangs over the forehead and the crown of the hair.
  cairo_move_to(cr, -20, 2);
  cairo_curve_to(cr, -24, -22, 22, -30, 20, 0);
  cairo_curve_to(cr, 16, -8, 10, -12, 4, -9);
  cairo_curve_to(cr, 3, -5, 0, -4, -2, -8);
  cairo_curve_to(cr, -6, -12, -12, -8, -14, -4);
  cairo_curve_to(cr, -16, -2, -18, 0, -20, 2);
  cairo_close_path(cr);
  FillInk(cr, kHairLight, kHairDark, -24, 4, kHairInk, 1.3);
  Gloss(cr, {-4, -16}, 9, 3.2, -0.3, 0.7);
  // A starfish clip.
  cairo_save(cr);
  cairo_translate(cr, 13, -13);
  cairo_rotate(cr, 0.3 + p.hairPhase * 0.0);
  // Ten corners a tenth of a turn apart, starting at the top, with radius 5.2 on even and 2.3 on
  // odd steps, which makes a five-pointed star.
  for (int k = 0; k < 10; ++k) {
    double a = k * M_PI / 5 - M_PI / 2;
    double r = (k % 2) ? 2.3 : 5.2;
    if (k == 0) cairo_move_to(cr, r * std::cos(a), r * std::sin(a));
    else cairo_line_to(cr, r * std::cos(a), r * std::sin(a));
  }
  cairo_close_path(cr);
  FillInk(cr, 0xFFFFC070, 0xFFFF7A3A, -5, 5, 0xFF8A3010, 0.9);
  cairo_restore(cr);
}

void DrawTorso(cairo_t* cr) {
  cairo_move_to(cr, -15, -50);
  cairo_curve_to(cr, -17, -36, -10, -24, -10, -14);
  cairo_curve_to(cr, -10, -6, -18, 0, -18, 7);
  cairo_line_to(cr, 18, 7);
  cairo_curve_to(cr, 18, 0, 10, -6, 10, -14);
  cairo_curve_to(cr, 10, -24, 17, -36, 15, -50);
  cairo_curve_to(cr, 8, -55, -8, -55, -15, -50);
  cairo_close_path(cr);
  FillInk(cr, kSkinLight, kSkinDark, -55, 6, kSkinInk, 1.5);
  // Neck.
  cairo_rectangle(cr, -4.5, -62, 9, 10);
  SetColor(cr, kSkinDark);
  cairo_fill(cr);
  // Shell top.
  for (int side = -1; side <= 1; side += 2) {
    Pt c{side * 7.0, -36};
    cairo_move_to(cr, c.x - 7, c.y + 3);
    cairo_curve_to(cr, c.x - 8, c.y - 7, c.x + 8, c.y - 7, c.x + 7, c.y + 3);
    cairo_curve_to(cr, c.x + 3, c.y + 5, c.x - 3, c.y + 5, c.x - 7, c.y + 3);
    cairo_close_path(cr);
    FillInk(cr, kShellTop, kShellBottom, c.y - 7, c.y + 5, 0xFF8A2050, 1.1);
    for (int k = -2; k <= 2; ++k) {
      cairo_move_to(cr, c.x, c.y + 4);
      cairo_line_to(cr, c.x + k * 2.8, c.y - 4.5);
    }
    SetColor(cr, 0xFFFFFFFF, 0.5);
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);
  }
  cairo_move_to(cr, -14, -38);
  cairo_curve_to(cr, -16, -46, -10, -50, -7, -50);
  SetColor(cr, 0xFFFFFFFF, 0.35);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
}

// Maps the body's frame onto the picture by moving to the waist, turning, then scaling. The outer
// save and restore give the caller back its own transform.
void DrawMermaid(cairo_t* cr, const MermaidPose& p) {
  cairo_save(cr);
  cairo_translate(cr, p.waist.x, p.waist.y);
  cairo_rotate(cr, p.angle);
  cairo_scale(cr, p.scale, p.scale);
  const Pt neck{0, -58};
  // The head swings about the neck, not about its own centre. With no turn the centre lies at (0,
  // -80).
  const Pt headCentre = neck + Rot(Pt{0, -22}, p.headTurn);

  std::vector<Pt> nearArm, farArm = ArmByAngles(kFarShoulder, p.farShoulder, p.farElbow);
  // The target is given in the picture, so it goes through the body's transform backward: subtract
  // the waist, turn back, divide by the scale, which must not be 0. For the pearl at (228, 114)
  // with the waist at (151, 104), angle pi/2 + 0.12 and scale 0.92, this gives about (1, -84),
  // some 37 from the shoulder and so within the arm's reach.
  if (p.reach) {
    // The target in the body's frame.
    Pt t = Rot(p.reachTarget - p.waist, -p.angle) * (1.0 / p.scale);
    nearArm = ArmToward(kNearShoulder, t);
  } else {
    nearArm = ArmByAngles(kNearShoulder, p.nearShoulder, p.nearElbow);
  }
  // Back to front: the hair behind her, the far arm, tail, torso, head, near arm.
  cairo_save(cr);
  cairo_translate(cr, headCentre.x, headCentre.y);
  cairo_rotate(cr, p.headTurn);
  DrawBackHair(cr, p, -p.headTurn);
  cairo_restore(cr);
  DrawArm(cr, farArm, p.handOpen);
  DrawTail(cr, p);
  DrawTorso(cr);
  cairo_save(cr);
  cairo_translate(cr, headCentre.x, headCentre.y);
  cairo_rotate(cr, p.headTurn);
  DrawHead(cr, p);
  cairo_restore(cr);
  DrawArm(cr, nearArm, p.handOpen);
  cairo_restore(cr);
}

// Frame layouts. The swim frames stand upright; the others lie along the way
// she swims, the pearl at the anchor's foot and the hand 25 to its right.
constexpr int kSwimW = 200, kSwimH = 300, kSwimHotX = 100, kSwimHotY = 150;
constexpr int kSideW = 340, kSideH = 200, kSideHotX = 230, kSideHotY = 100;
const Pt kPearlSpot{kSideHotX - 2, kSideHotY + 14};
const Pt kHandSpot{kSideHotX + 25, kSideHotY + 14};
// Where the waist sits for the hand to rest on each spot, fully reached.
const Pt kReachWaist{151, 104};
const Pt kCarryWaist{174, 104};

// Builds the pose for one frame from the frame number alone, with no state kept between calls, so
// frames can be drawn in any order. A kind that matches none of the names gets the last branch;
// MakeHeroine turns such names away beforehand.
MermaidPose PoseFor(const std::string& kind, int f, int frames) {
  MermaidPose p;
  // Divides by frames, not frames - 1, so the last frame stops one step short of a full turn and a
  // loop does not show the same pose twice: with 8 frames t ends at 0.875.
  const double t = frames > 1 ? double(f) / frames : 0;
  if (kind == "swim") {
    // The waist sits above the anchor because the tail is longer than the upper body.
    p.waist = {kSwimHotX, kSwimHotY - 32};
    p.tailPhase = 2 * M_PI * t;
    p.tailAmp = 9;
    p.hairPhase = 2 * M_PI * t;
    p.hairStream = 0.15;
    p.headTurn = 0.06 * std::sin(2 * M_PI * t);
    // Hands sculling gently beside her hips.
    p.nearShoulder = 0.32 + 0.12 * std::sin(2 * M_PI * t);
    p.nearElbow = 0.3 + 0.2 * std::sin(2 * M_PI * t + 1);
    p.farShoulder = -(0.32 + 0.12 * std::sin(2 * M_PI * t + 0.5));
    p.farElbow = -(0.3 + 0.2 * std::sin(2 * M_PI * t + 1.5));
    p.handOpen = 0.6;
    return p;
  }
  p.angle = M_PI / 2;
  p.scale = 0.92;
  p.hairStream = 1;
  p.headTurn = -1.0;  // she lifts her head to see where she goes
  p.farShoulder = -0.12;  // swept back along her side
  p.farElbow = 0.05;
  if (kind == "enter") {
    // Frames by distance: far (0) to the reach at frame 34.
    const double reach = Smooth((f - 18) / 16.0);
    p.waist = Lerp(kReachWaist + Pt{-10, -6}, kReachWaist, reach);
    p.angle = M_PI / 2 + 0.12 * reach;
    // One tail beat every 9 frames, counted in frames and not as a share of the sequence, so a
    // longer one has more beats instead of slower ones.
    p.tailPhase = 2 * M_PI * f / 9.0;
    p.tailAmp = 15 - 5 * reach;
    p.hairPhase = 2 * M_PI * f / 9.0;
    // Far away both arms point ahead; near the pearl one reaches for it.
    p.farShoulder = Mixd(-2.7, -0.12, reach);
    p.farElbow = Mixd(0.2, 0.05, reach);
    if (reach > 0) {
      p.reach = true;
      // From along her side out to the pearl.
      Pt rest = p.waist + Rot(Pt{4, 10}, p.angle) * p.scale;
      // rest was taken from the body's frame into the picture with the same steps as DrawMermaid,
      // because reachTarget is in picture coordinates and is converted back there.
      p.reachTarget = Lerp(rest, kPearlSpot, reach);
    } else {
      p.nearShoulder = 2.7;
      p.nearElbow = -0.2;
    }
    p.handOpen = Mixd(0.3, 1.0, reach);
  } else if (kind == "grab") {
    // Closes the hand on the pearl, then glides on with it to the carry spot.
    const double close = Smooth(f / 14.0);
    // Reaches 1 exactly on the last frame: with 50 frames, (49 - 35) / 14. The max avoids a
    // division by zero at 36 frames; with 36 or fewer the glide never starts.
    const double glide = Smooth((f - 35) / double(std::max(1, frames - 36)));
    p.waist = Lerp(kReachWaist, kCarryWaist, glide);
    // Begins at the angle where the enter pose ends, pi/2 + 0.12, and ends at pi/2 - 0.18, where
    // the leave pose begins. The waist and the hand's target are handed over the same way, so the
    // sequences join without a jump in place.
    p.angle = M_PI / 2 + 0.12 - 0.3 * glide;
    p.tailPhase = 2 * M_PI * f / 16.0;
    p.tailAmp = 6 + 8 * glide;
    p.hairPhase = 2 * M_PI * f / 16.0;
    p.reach = true;
    p.reachTarget = Lerp(kPearlSpot, kHandSpot, glide);
    p.handOpen = 1.0 - close;
  } else {  // leave
    p.waist = kCarryWaist;
    p.angle = M_PI / 2 - 0.18 - 0.04 * std::sin(2 * M_PI * t);
    p.tailPhase = 2 * M_PI * t;
    p.tailAmp = 16;
    p.hairPhase = 2 * M_PI * t;
    p.reach = true;
    p.reachTarget = kHandSpot;
    p.handOpen = 0.0;
  }
  return p;
}

// Draws the frames into one or more PNG pages and then writes the .vaf text that names the pages
// and the rectangle of each frame. args must hold the output path without extension;
// MakeCharacterRecipe checks that it is there. Returns false with error set on a bad recipe or a
// failed write, and pages saved before the failure stay on disk.
bool MakeHeroine(const RecipeLine& r, const std::string& outRoot, std::vector<std::string>* written,
                 std::string* error) {
  const std::string base = r.args[0];  // e.g. image/characters/irvia0
  const std::string kind = r.Str("pose", "swim");
  const int frames = static_cast<int>(r.Num("frames", 1));
  const double fps = r.Num("fps", 10);
  const std::string mode = r.Str("mode", "LOOP");
  if (kind != "swim" && kind != "enter" && kind != "grab" && kind != "leave") {
    *error = r.Where() + ": unknown pose '" + kind + "'";
    return false;
  }
  // Written as a negated comparison so that an fps of NaN is refused along with zero and negative
  // values. The path test also guards the substr(6) below, which strips the prefix.
  if (frames < 1 || frames > 128 || !(fps > 0) || (mode != "LOOP" && mode != "FWD") ||
      base.compare(0, 6, "image/") != 0) {
    *error = r.Where() + ": a heroine needs frames 1-128, fps above 0, mode LOOP or FWD and a path in image/";
    return false;
  }
  const bool swim = kind == "swim";
  const int w = swim ? kSwimW : kSideW, h = swim ? kSwimH : kSideH;
  const int pageW = 2048, pageH = 2048;
  // Whole cells only. A 200 by 300 cell fits 10 across and 6 down, a 340 by 200 one 6 across and
  // 10 down, so either way a page holds 60 frames.
  const int perRow = pageW / w, perPage = perRow * (pageH / h);
  // Rounds up: 60 frames take one page, 61 take two, and the limit of 128 takes three.
  const int pages = (frames + perPage - 1) / perPage;
  // The trailing underscore matches the page files saved below, which add the page number to the
  // same base. For image/characters/irvia0 the prefix becomes characters\irvia0_ and the first
  // page is irvia0_0.png.
  std::string packPrefix = base.substr(6) + "_";  // inside the image pack
  for (char& c : packPrefix)
    if (c == '/') c = '\\';
  std::string vaf = "// Made by nereon_datagen.\nANIMATION {\n  TEXTURE = \"" + packPrefix + "\"\n";
  char line[160];
  std::snprintf(line, sizeof line, "  HOTSPOT = %d, %d\n  FRAMES = %d FPS = %g MODE = %s\n", swim ? kSwimHotX : kSideHotX,
                swim ? kSwimHotY : kSideHotY, frames, fps, mode.c_str());
  vaf += line;
  for (int page = 0; page < pages; ++page) {
    const int first = page * perPage, count = std::min(perPage, frames - first);
    const int rows = (count + perRow - 1) / perRow;
    // A page is only as large as its frames need. With 128 swim frames the third page holds 8, so
    // it is 1600 by 300 instead of a full sheet.
    const int sw = std::min(count, perRow) * w, sh = rows * h;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sw, sh);
    cairo_t* cr = cairo_create(surface);
    for (int i = 0; i < count; ++i) {
      const int f = first + i, fx = (i % perRow) * w, fy = (i / perRow) * h;
      cairo_save(cr);
      cairo_rectangle(cr, fx, fy, w, h);
      // Keeps hair, fin or hand from spilling into the next frame's cell. The restore at the end
      // of the loop lifts both the clip and the move.
      cairo_clip(cr);
      cairo_translate(cr, fx, fy);
      DrawMermaid(cr, PoseFor(kind, f, frames));
      cairo_restore(cr);
      // Has to use the same page, offset and size as the drawing above, since these lines are the
      // .vaf file's record of where each frame lies.
      std::snprintf(line, sizeof line, "  RECT = %d, 0, 0, %d, %d, %d, %d\n", page, fx, fy, w, h);
      vaf += line;
    }
    cairo_destroy(cr);
    if (!SavePng(surface, outRoot, base + "_" + std::to_string(page) + ".png", written, error)) return false;
  }
  vaf += "}\n";
  const std::string file = base + ".vaf";
  // Written after every page has been saved, so a failed page does not leave a new .vaf that
  // points to it.
  if (!WriteWholeFile(JoinPath(outRoot, file), vaf.data(), vaf.size())) {
    *error = "cannot write " + file;
    return false;
  }
  written->push_back(file);
  return true;
}

// ------------------------------------------------------------------- crab
// Drawn about the crab's anchor. The pupils sit where the code draws them:
// the left one 28 right of and 64 above the anchor, the right one at
// (19, 12) + 1.2 times that, and 1.2 times as big.

constexpr unsigned kShellLight = 0xFFFF8A4A;
constexpr unsigned kShellDark = 0xFFD8341C;
constexpr unsigned kCrabInk = 0xFF5E140A;
constexpr unsigned kBodyLight = 0xFFFFB77A;
constexpr unsigned kBodyDark = 0xFFF0703A;
constexpr unsigned kLegLight = 0xFFFF9250;
constexpr unsigned kLegDark = 0xFFC63A1C;
const Pt kLeftEye{27, -64};
// Works out to (52.6, -64.8). The socket has to follow the same formula as the pupil, or the pupil
// would sit off centre in the eye.
const Pt kRightEye{19 + 1.2 * 28, 12 + 1.2 * -64};
constexpr double kLeftEyeR = 11.5, kRightEyeR = 12.8;
const Pt kMouth{33, 4};

void CrabShell(cairo_t* cr) {
  // The carapace: a wide dome with a scalloped rim, spots and a gloss.
  cairo_move_to(cr, -30, 8);
  cairo_curve_to(cr, -38, -20, -10, -52, 30, -53);
  cairo_curve_to(cr, 72, -52, 100, -20, 92, 8);
  // The dome ends at its right corner, so the scallops run right to left. Six steps of 20.3 cover
  // 121.8 and end at -29.8, and closing the path bridges the last 0.2 to the start at -30.
  for (int k = 0; k < 6; ++k) {
    double x0 = 92 - k * 20.3, x1 = x0 - 20.3;
    cairo_curve_to(cr, x0 - 4, 14, x1 + 4, 14, x1, 8);
  }
  cairo_close_path(cr);
  FillInk(cr, kShellLight, kShellDark, -53, 14, kCrabInk, 2.6);
  Gloss(cr, {12, -36}, 22, 9, -0.25, 0.55);
  // Spots and sizes are matched by index and the loop's 7 is fixed, so a new spot needs an entry
  // in both arrays and a new count.
  const Pt spots[] = {{-8, -14}, {6, -28}, {58, -38}, {76, -18}, {48, -22}, {-16, -2}, {84, -2}};
  const double sizes[] = {4.5, 3.2, 3.6, 4.8, 2.6, 2.8, 2.6};
  for (int i = 0; i < 7; ++i) {
    Ellipse(cr, spots[i], sizes[i], sizes[i] * 0.8);
    SetColor(cr, 0xFFFFD0A8, 0.55);
    cairo_fill(cr);
  }
}

void CrabBody(cairo_t* cr) {
  // The face plate below the shell rim, lighter, with a soft belly shine.
  Ellipse(cr, {31, 10}, 46, 24);
  FillInk(cr, kBodyLight, kBodyDark, -14, 34, kCrabInk, 2.2);
  Gloss(cr, {24, 2}, 24, 8, 0, 0.4);
  // Cheeks.
  for (const Pt c : {Pt{6, 12}, Pt{58, 12}}) {
    Ellipse(cr, c, 7, 4.2);
    SetColor(cr, 0xFFFF5A6A, 0.35);
    cairo_fill(cr);
  }
}

// Draws stalks and eyeballs without pupils, which CrabPupil adds separately. A stalk starts at y
// -34, inside the dome, so a shell drawn afterwards hides its root, and it ends below the eye's
// centre, where the eyeball covers it.
void CrabEyes(cairo_t* cr) {
  for (int side = 0; side < 2; ++side) {
    Pt eye = side ? kRightEye : kLeftEye;
    double r = side ? kRightEyeR : kLeftEyeR;
    Pt root{eye.x + (side ? 4 : -4), -34};
    // The stalk, a little bent.
    Limb(cr, {root, Lerp(root, eye, 0.5) + Pt{side ? 2.0 : -2.0, 0}, eye + Pt{0, r * 0.6}}, 6.5, kLegLight, kCrabInk,
         1.6);
    Ellipse(cr, eye, r, r * 1.06);
    FillRadialInk(cr, eye, r * 1.1, 0xFFFFFFFF, 0xFFC8DDEA, kCrabInk, 2.0);
  }
}

void CrabPupil(cairo_t* cr, Pt c, double r) {
  Ellipse(cr, c, r, r * 1.1);
  // Ink width 0 means fill only, so the ink colour passed here has no effect.
  FillRadialInk(cr, c, r * 1.2, 0xFF3A2A4A, 0xFF0C0614, 0, 0);
  Ellipse(cr, c + Pt{-r * 0.3, -r * 0.4}, r * 0.38, r * 0.38);
  SetColor(cr, 0xFFFFFFFF);
  cairo_fill(cr);
  Ellipse(cr, c + Pt{r * 0.35, r * 0.35}, r * 0.16, r * 0.16);
  cairo_fill(cr);
}

// kind 0 is the plain smile, 1 a round blowing mouth and 2 the wider mouth that can show a tongue.
// open runs from 0 to 1. A round mouth that is all but shut falls through to the plain smile line
// below.
void MouthShape(cairo_t* cr, int kind, double open, double tongue) {
  const Pt m = kMouth;
  if (kind == 1 && open > 0.05) {
    // A round "o", blowing.
    Ellipse(cr, m + Pt{0, 1}, 4 + 3 * open, 3.5 + 4 * open);
    FillInk(cr, 0xFF8A1E22, 0xFFB8342E, m.y - 6, m.y + 8, kCrabInk, 1.8);
    Ellipse(cr, m + Pt{0, 3.5 * open + 1}, 3 * open, 1.6 * open);
    SetColor(cr, 0xFFFF8A9A);
    cairo_fill(cr);
    return;
  }
  const double w = kind == 2 ? 14 : 12;
  // From 3 when shut to 11 when wide open. The first curve is the upper lip; an open mouth adds a
  // lower lip and is filled, while a shut one strokes the first curve alone.
  const double depth = 3 + 8 * open;
  cairo_move_to(cr, m.x - w, m.y - 2);
  cairo_curve_to(cr, m.x - w * 0.5, m.y + 2 + depth * 0.3, m.x + w * 0.5, m.y + 2 + depth * 0.3, m.x + w, m.y - 2);
  if (open > 0.05 || kind == 2) {
    cairo_curve_to(cr, m.x + w * 0.6, m.y + depth + 2, m.x - w * 0.6, m.y + depth + 2, m.x - w, m.y - 2);
    cairo_close_path(cr);
    FillInk(cr, 0xFF8A1E22, 0xFFB8342E, m.y - 2, m.y + depth, kCrabInk, 1.8);
    if (tongue > 0) {
      // Hangs out over the lower lip: with open 0.5 and tongue 1 the depth is 7, the centre lies
      // 9.2 below the mouth's and the tip 14.7, while the lip itself stays above 9.
      Ellipse(cr, m + Pt{3, depth * 0.6 + 2 + tongue * 3}, 4.5, 2.5 + tongue * 3);
      FillInk(cr, 0xFFFF9AAE, 0xFFE8607A, m.y, m.y + 12, kCrabInk, 1.2);
    } else {
      Ellipse(cr, m + Pt{0, depth * 0.7 + 1}, w * 0.4, depth * 0.25 + 0.5);
      SetColor(cr, 0xFFFF7A8A, 0.9);
      cairo_fill(cr);
    }
  } else {
    SetColor(cr, kCrabInk);
    cairo_set_line_width(cr, 2.4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
  }
  // Dimples at the corners.
  for (int s = -1; s <= 1; s += 2) {
    cairo_move_to(cr, m.x + s * (w + 1), m.y - 4);
    cairo_curve_to(cr, m.x + s * (w + 2.5), m.y - 2.5, m.x + s * (w + 2.5), m.y - 1, m.x + s * (w + 1), m.y);
  }
  SetColor(cr, kCrabInk);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
}

// mood must be 0 to 2 and frame 0 to 3, as both index the tables unchecked.
void CrabMouth(cairo_t* cr, int mood, int frame) {
  // Each plays once and rests on its last frame: content, happy (blowing),
  // cheeky (tongue out).
  static const double open[3][4] = {{0, 0.7, 0.35, 0}, {0.6, 1.0, 0.7, 0}, {0.2, 0.5, 0.5, 0.35}};
  static const double tongue[4] = {0, 0.6, 1.0, 0.5};
  // Handled before the table is read, so the last opening in the second row is not used. The grin
  // is drawn as the plain mouth, because the round one cannot grin.
  if (mood == 1 && frame == 3) {
    MouthShape(cr, 0, 0.9, 0);  // a wide grin after the puff
    return;
  }
  MouthShape(cr, mood, open[mood][frame], mood == 2 ? tongue[frame] : 0);
}

// Draws just the lids, to be laid over eyes already drawn. closed goes from 0 to 1; at 0 nothing
// is drawn, so the first and last blink cells stay empty.
void CrabBlink(cairo_t* cr, double closed) {
  if (closed <= 0) return;
  for (int side = 0; side < 2; ++side) {
    Pt eye = side ? kRightEye : kLeftEye;
    // Slightly larger than the eyeball, so the lid also covers the outline, which reaches 1 beyond
    // the eye's edge.
    double r = (side ? kRightEyeR : kLeftEyeR) + 1.2;
    // An upper lid that comes down over the eye.
    double edge = eye.y - r + 2 * r * closed;
    cairo_save(cr);
    // The clip gives the lid its round top: the rectangle below is simply cut off at the edge. For
    // the left eye r is 12.7, so closed 0.55 puts the edge at -64 - 12.7 + 13.97 = -62.7, just
    // below the middle.
    Ellipse(cr, eye, r, r * 1.06);
    cairo_clip(cr);
    cairo_rectangle(cr, eye.x - r - 2, eye.y - r - 2, 2 * r + 4, edge - (eye.y - r - 2));
    FillLinear(cr, 0, eye.y - r, 0, edge, {{0, kShellLight}, {1, kShellDark}});
    cairo_restore(cr);
    // Drawn after the restore, so the clip does not cut the line. The min calls stop the lid's
    // lower line from sinking past the bottom of the eye when it is fully shut.
    cairo_move_to(cr, eye.x - r * 0.95, std::min(edge, eye.y + r * 0.9));
    cairo_curve_to(cr, eye.x - r * 0.4, std::min(edge, eye.y + r) + 1.5, eye.x + r * 0.4,
                   std::min(edge, eye.y + r) + 1.5, eye.x + r * 0.95, std::min(edge, eye.y + r * 0.9));
    SetColor(cr, kCrabInk);
    cairo_set_line_width(cr, 2.0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    Ellipse(cr, eye, r - 0.2, r * 1.06 - 0.2);
    SetColor(cr, kCrabInk);
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);
  }
}

// One walking leg: hip, knee and a pointed foot that lifts with the phase.
void CrabLeg(cairo_t* cr, Pt hip, double dir, double phase, double reach, bool back) {
  // The foot is in the air for the first half of the cycle and on the ground for the second, where
  // the max holds the lift at 0. In the air it moves from 5 beyond its reach to 5 short of it; on
  // the ground it moves back out.
  const double lift = std::max(0.0, std::sin(phase)) * 7;
  const double swing = std::cos(phase) * 5;
  Pt knee = hip + Pt{dir * (12 + reach * 0.5), -9 - lift * 0.6};
  // The ground is at y 41 for every leg, whatever the height of its hip, so all standing feet line
  // up.
  Pt foot = Pt{hip.x + dir * (reach + swing), 41 - lift};
  unsigned light = back ? Darken(kLegLight, 0.2) : kLegLight;
  unsigned dark = back ? Darken(kLegDark, 0.22) : kLegDark;
  Limb(cr, {hip, knee}, 9, light, kCrabInk, 1.7);
  // The lower segment tapers to a rounded tip.
  Pt d = foot - knee;
  double l = std::max(1e-6, Len(d));
  Pt n{-d.y / l, d.x / l};
  Pt nearTip = foot - d * (3.0 / l);
  cairo_move_to(cr, knee.x + n.x * 4.4, knee.y + n.y * 4.4);
  cairo_curve_to(cr, nearTip.x + n.x * 3, nearTip.y + n.y * 3, foot.x + n.x * 1.5, foot.y + n.y * 1.5, foot.x, foot.y);
  cairo_curve_to(cr, foot.x - n.x * 1.5, foot.y - n.y * 1.5, nearTip.x - n.x * 2, nearTip.y - n.y * 2,
                 knee.x - n.x * 4.4, knee.y - n.y * 4.4);
  cairo_arc(cr, knee.x, knee.y, 4.4, std::atan2(-n.y, -n.x), std::atan2(-n.y, -n.x) + M_PI);
  cairo_close_path(cr);
  FillInk(cr, light, dark, knee.y - 4, foot.y, kCrabInk, 1.7);
  // Drawn last, so the knee disc covers the joint between the two segments.
  Ellipse(cr, knee, 4.2, 4.2);
  FillInk(cr, Lighten(light, 0.25), dark, knee.y - 3, knee.y + 3, kCrabInk, 1.3);
}

void CrabLegs(cairo_t* cr, bool back, int frame, int frames) {
  // Divides by the full frame count, so the walk loops without a repeated frame.
  const double phase = 2 * M_PI * frame / frames;
  // Front: two legs a side, well apart; back: one more a side peeking out
  // behind them, half a step later.
  const int count = back ? 1 : 2;
  for (int k = 0; k < count; ++k) {
    // The second front leg runs half a cycle behind the first, and the right side gets another
    // half below. The first left leg thus moves together with the second right one, and some feet
    // are on the ground while the others lift.
    double off = back ? M_PI : k * M_PI;
    double y = back ? 0 : 14 - k * 6;
    double reach = back ? 44 : 22 + k * 14;
    double hipL = back ? -10 : -2 - k * 9, hipR = back ? 72 : 64 + k * 9;
    CrabLeg(cr, {hipL, y}, -1, phase + off, reach, back);
    CrabLeg(cr, {hipR, y}, 1, phase + off + M_PI, reach, back);
  }
}

// A claw: the arm from the body to the pincer, the pincer opened by `open`.
void CrabClaw(cairo_t* cr, bool left, double lift, double open, double wobble) {
  const bool far = !left;
  const double dir = left ? -1 : 1;
  Pt shoulder{left ? -14.0 : 74.0, -2};
  Pt rest{left ? -44.0 : 106.0, -22};
  Pt raised{left ? -18.0 : 86.0, -54};
  // lift 0 puts the pincer beside the body and 1 raises it by 32 and brings it inward; values
  // between slide along the straight line. wobble is a plain vertical shift on top.
  Pt pincer = Lerp(rest, raised, lift) + Pt{0, wobble};
  Pt elbow = Lerp(shoulder, pincer, 0.5) + Pt{dir * 10, 8 - lift * 6};
  unsigned light = far ? Darken(kShellLight, 0.12) : kShellLight;
  unsigned dark = far ? Darken(kShellDark, 0.15) : kShellDark;
  Limb(cr, {shoulder, elbow, pincer}, 9, light, kCrabInk, 1.8);
  cairo_save(cr);
  cairo_translate(cr, pincer.x, pincer.y);
  // Points up and outward; raised, it leans over the head.
  cairo_rotate(cr, dir * (-0.5 + lift * 1.3));
  // The pincer is drawn once, as the left one, and mirrored for the right. The mirror comes after
  // the turn, so the turn, already signed by dir, is not flipped a second time.
  if (!left) cairo_scale(cr, -1, 1);
  const double s = far ? 0.92 : 1.0;
  cairo_scale(cr, s, s);
  // The lower finger, hinged, opens downward.
  cairo_save(cr);
  // Hinged at the pincer's origin, opening by up to 0.6 radians. The palm is drawn afterwards and
  // covers the hinge.
  cairo_rotate(cr, -open * 0.6);
  cairo_move_to(cr, 4, -2);
  cairo_curve_to(cr, -4, -6, -14, -14, -12, -26);
  cairo_curve_to(cr, -6, -20, 2, -14, 8, -6);
  cairo_close_path(cr);
  FillInk(cr, light, dark, -26, 0, kCrabInk, 1.8);
  cairo_restore(cr);
  // The big upper finger and palm.
  cairo_move_to(cr, -2, 6);
  cairo_curve_to(cr, -18, 4, -22, -16, -6, -32);
  cairo_curve_to(cr, -2, -36, 4, -34, 2, -28);
  cairo_curve_to(cr, -6, -20, 4, -12, 14, -10);
  cairo_curve_to(cr, 18, -2, 10, 8, -2, 6);
  cairo_close_path(cr);
  FillInk(cr, Lighten(light, 0.1), dark, -34, 8, kCrabInk, 2.0);
  Gloss(cr, {-8, -8}, 6, 3, -0.9, 0.55);
  // Little teeth on the inner edge.
  for (int k = 0; k < 3; ++k) {
    double ty = -26 + k * 6;
    cairo_move_to(cr, -1 + k * 1.5, ty);
    cairo_line_to(cr, 2 + k * 1.5, ty + 2);
  }
  SetColor(cr, 0xFFFFE0C0, 0.8);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// One atlas row. The part name selects the drawing in DrawCrabCell, and the frame count must not
// exceed the tables there: 4 for the smiles, 5 for the blink and 6 for claw1 and claw2.
struct CrabRow {
  const char* part;
  int frames;
};

// The rows of the atlas, in the order characters.vrc declares them.
const CrabRow kCrabRows[] = {
    {"sprites", 4},  {"smile1", 4}, {"smile2", 4}, {"smile3", 4}, {"blink", 5}, {"walk1", 6},
    {"walk2", 6},    {"claw1", 6},  {"claw2", 6},  {"claw3", 4},  {"claw4", 4},
};

// Draws one cell about the current origin. A name that matches no branch draws nothing and leaves
// its cells empty, with no error.
void DrawCrabCell(cairo_t* cr, const std::string& part, int f, int frames) {
  static const double scratchLift[6] = {0.25, 0.7, 1.0, 1.0, 0.7, 0.2};
  static const double scratchOpen[6] = {0.5, 0.9, 0.1, 0.9, 0.2, 0.3};
  if (part == "sprites") {
    if (f == 0) CrabBody(cr);
    if (f == 1) CrabShell(cr);
    if (f == 2) CrabEyes(cr);
    if (f == 3) CrabPupil(cr, {0, 0}, 5.5);
  } else if (part.compare(0, 5, "smile") == 0) {
    // The digit in the name becomes the mood, counted from 0: smile1 gives 0 and smile3 gives 2.
    CrabMouth(cr, part[5] - '1', f);
  } else if (part == "blink") {
    static const double closed[5] = {0, 0.55, 1.0, 0.55, 0};
    CrabBlink(cr, closed[f]);
  } else if (part == "walk1" || part == "walk2") {
    CrabLegs(cr, part == "walk2", f, frames);
  } else if (part == "claw1" || part == "claw2") {
    CrabClaw(cr, part == "claw1", scratchLift[f], scratchOpen[f], 0);
  } else if (part == "claw3" || part == "claw4") {
    // An idle movement with the claw down. Over four frames the opening goes 0.2, 0.32, 0.2, 0.08,
    // and the claw shifts by 0, 1.2, 0, -1.2 in step with it.
    const double a = 2 * M_PI * f / frames;
    CrabClaw(cr, part == "claw3", 0, 0.2 + 0.12 * std::sin(a), 1.2 * std::sin(a));
  }
}

// Draws every part into a single PNG named by the first argument, one row per kCrabRows entry and
// one cell per frame.
bool MakeCrabParts(const RecipeLine& r, const std::string& outRoot, std::vector<std::string>* written,
                   std::string* error) {
  const int rows = static_cast<int>(sizeof kCrabRows / sizeof kCrabRows[0]);
  int maxFrames = 0;
  // The longest row sets the sheet's width, here 6 cells. Shorter rows leave cells at their end
  // transparent, as a new ARGB32 surface starts out clear.
  for (const CrabRow& row : kCrabRows) maxFrames = std::max(maxFrames, row.frames);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, maxFrames * kCrabCellW, rows * kCrabCellH);
  cairo_t* cr = cairo_create(surface);
  for (int row = 0; row < rows; ++row) {
    for (int f = 0; f < kCrabRows[row].frames; ++f) {
      cairo_save(cr);
      cairo_rectangle(cr, f * kCrabCellW, row * kCrabCellH, kCrabCellW, kCrabCellH);
      // Stops a raised claw or a foot from running into the neighbouring cell.
      cairo_clip(cr);
      // The pupil is a small sprite in the first cells' corner; the rest
      // are drawn about the shared anchor.
      if (row == 0 && f == 3)
        cairo_translate(cr, f * kCrabCellW + 8, row * kCrabCellH + 8);
      else
        cairo_translate(cr, f * kCrabCellW + kCrabHotX, row * kCrabCellH + kCrabHotY);
      DrawCrabCell(cr, kCrabRows[row].part, f, kCrabRows[row].frames);
      cairo_restore(cr);
    }
  }
  cairo_destroy(cr);
  return SavePng(surface, outRoot, r.args[0], written, error);
}

}  // namespace

// Draws her once at (x, y), which is where her waist goes. The caller's transform applies on top
// and is restored afterwards.
void DrawHeroineFigure(cairo_t* cr, double x, double y, double scale, double angle, bool wave) {
  // Borrows the swim pose a quarter of the way through its loop for natural arm and tail
  // positions. That pose uses arm angles and no reach target, so waist, angle and scale can be
  // replaced freely.
  MermaidPose p = PoseFor("swim", 2, 8);
  p.waist = {0, 0};
  p.angle = angle;
  p.scale = scale;
  p.hairStream = 0.35;
  if (wave) {
    // An angle of 2.5 from hanging down points up and to the right, beside her head, and the
    // negative elbow turns the forearm further outward.
    p.nearShoulder = 2.5;
    p.nearElbow = -0.6;
    p.handOpen = 1.0;
  }
  cairo_save(cr);
  cairo_translate(cr, x, y);
  DrawMermaid(cr, p);
  cairo_restore(cr);
}

// Assembles the crab from the parts used in the atlas, with (x, y) as its anchor. The order is the
// layering: back legs, right claw and eye stalks go behind body and shell, front legs and left
// claw in front.
void DrawCrabFigure(cairo_t* cr, double x, double y, double scale, int mood, bool clawsUp) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, scale, scale);
  CrabLegs(cr, true, 1, 6);
  CrabClaw(cr, false, clawsUp ? 1.0 : 0.2, 0.6, 0);
  CrabEyes(cr);
  CrabBody(cr);
  CrabShell(cr);
  CrabLegs(cr, false, 1, 6);
  CrabClaw(cr, true, clawsUp ? 1.0 : 0.2, 0.6, 0);
  CrabPupil(cr, kLeftEye + Pt{1, 1}, 5.5);
  // The right eye is 1.2 times the left in the layout, so the pupil's offset and its radius, 5.5 *
  // 1.2 = 6.6, grow with it.
  CrabPupil(cr, kRightEye + Pt{1.2, 1.2}, 6.6);
  // mood comes from outside and indexes CrabMouth's tables, so a value out of range is pulled to
  // the nearest of the three moods.
  CrabMouth(cr, std::clamp(mood, 0, 2), 1);
  cairo_restore(cr);
}

bool IsCharacterRecipe(const std::string& verb) { return verb == "heroine" || verb == "crabparts"; }

// Every verb other than heroine is treated as crabparts, so callers need to ask IsCharacterRecipe
// first. The check for an argument is made here because both makers read args[0] straight away.
bool MakeCharacterRecipe(const RecipeLine& r, const std::string& outRoot, std::vector<std::string>* written,
                         std::string* error) {
  if (r.args.empty()) {
    *error = r.Where() + ": no output file";
    return false;
  }
  if (r.verb == "heroine") return MakeHeroine(r, outRoot, written, error);
  return MakeCrabParts(r, outRoot, written, error);
}

}  // namespace datagen
