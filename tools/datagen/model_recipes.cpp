#include "tools/datagen/model_recipes.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/model/vbm_format.h"
#include "engine/pack/pack_paths.h"
#include "tools/datagen/file_util.h"
#include "tools/datagen/image_files.h"
#include "tools/datagen/image_recipes.h"
#include "tools/datagen/paint.h"

namespace datagen {

namespace {

// Spine bones: the root at the body's middle, then two toward the tail.
constexpr double kBone1X = 8, kBone2X = 16;

// Binds a vertex at x to the spine: the head to the root, then blends over
// each bone's reach. A full weight on a later bone names that bone first, as
// the skinning stops at the first zero weight.
void Bind(double x, vbmSourceVertex* v) {
  auto blend = [&](int a, int b, double t) {
    int pb = static_cast<int>(std::lround(std::clamp(t, 0.0, 1.0) * 100));
    if (pb <= 0) {
      v->bones[0] = static_cast<int8_t>(a);
    } else if (pb >= 100) {
      v->bones[0] = static_cast<int8_t>(b);
    } else {
      v->bones[0] = static_cast<int8_t>(a);
      v->bones[1] = static_cast<int8_t>(b);
      v->weights[0] = static_cast<uint8_t>(100 - pb);
      v->weights[1] = static_cast<uint8_t>(pb);
    }
  };
  if (x < kBone1X)
    blend(0, 1, x / kBone1X);
  else
    blend(1, 2, (x - kBone1X) / (kBone2X - kBone1X));
}

class MeshBuilder {
 public:
  // Shape units times scale are model units.
  MeshBuilder(const FishShape& shape, double scale, vbmSource* model) : f_(shape), scale_(scale), m_(model) {}

  uint16_t Vertex(double x, double y, double z) {
    vbmSourceVertex v;
    v.x = static_cast<float>(x * scale_);
    v.y = static_cast<float>(y * scale_);
    v.z = static_cast<float>(z * scale_);
    Bind(x, &v);
    m_->vertices.push_back(v);
    side_.push_back({x, y});
    return static_cast<uint16_t>(m_->vertices.size() - 1);
  }

  void Triangle(uint16_t a, uint16_t b, uint16_t c) {
    vbmSourceFace face;
    const uint16_t corners[3] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
      const FishPoint& p = side_[corners[i]];
      face.vertices[i] = corners[i];
      face.u[i] = static_cast<float>(f_.U(p.x));
      face.v[i] = static_cast<float>(f_.V(p.y));
    }
    m_->faces.push_back(face);
  }

  void Quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }

  // A flat fin in the middle plane: a grid over its box.
  void Fin(const FishShape::Box& box, int columns, int rows) {
    std::vector<uint16_t> grid;
    for (int r = 0; r <= rows; ++r)
      for (int c = 0; c <= columns; ++c)
        grid.push_back(Vertex(box.x0 + (box.x1 - box.x0) * c / columns, box.y0 + (box.y1 - box.y0) * r / rows, 0));
    auto at = [&](int r, int c) { return grid[static_cast<size_t>(r) * (columns + 1) + c]; };
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) Quad(at(r, c), at(r, c + 1), at(r + 1, c + 1), at(r + 1, c));
  }

 private:
  const FishShape& f_;
  double scale_;
  vbmSource* m_;
  std::vector<FishPoint> side_;  // each vertex in shape units, for its texture place
};

}  // namespace

vbmSource BuildFishModel(const FishShape& f, double length, const std::string& skin, float fps, int frames,
                         double sway, int rings, int around) {
  const double scale = length / (f.tailEnd - f.nose);
  vbmSource m;
  m.fps = fps;
  m.frameCount = frames;
  vbmSourceMaterial skinMaterial;
  skinMaterial.texture = skin;
  skinMaterial.specular[0] = skinMaterial.specular[1] = skinMaterial.specular[2] = 0.4f;
  skinMaterial.power = 20;
  m.materials.push_back(skinMaterial);
  MeshBuilder b(f, scale, &m);

  // The body: rings closer together at the rounded head.
  uint16_t noseTip = b.Vertex(f.nose, 0, 0);
  std::vector<uint16_t> previous;
  for (int i = 1; i <= rings; ++i) {
    double s = static_cast<double>(i) / rings;
    double x = f.nose + (f.bodyEnd - f.nose) * std::pow(s, 1.4);
    double h = f.HalfHeight(x);
    std::vector<uint16_t> ring;
    for (int j = 0; j < around; ++j) {
      double a = 2 * M_PI * j / around;
      ring.push_back(b.Vertex(x, h * std::cos(a), h * f.thickness * std::sin(a)));
    }
    for (int j = 0; j < around; ++j) {
      int k = (j + 1) % around;
      if (previous.empty())
        b.Triangle(noseTip, ring[j], ring[k]);
      else
        b.Quad(previous[j], previous[k], ring[k], ring[j]);
    }
    previous = ring;
  }
  uint16_t tailRoot = b.Vertex(f.bodyEnd + 0.5, 0, 0);
  for (int j = 0; j < around; ++j) b.Triangle(previous[j], previous[(j + 1) % around], tailRoot);

  b.Fin(f.DorsalBox(), 6, 1);
  b.Fin(f.AnalBox(), 5, 1);
  b.Fin(f.TailBox(), 4, 2);

  vbmSourceGroup group;
  group.material = 0;
  for (size_t i = 0; i < m.faces.size(); ++i) group.faces.push_back(static_cast<uint16_t>(i));
  m.groups.push_back(group);

  // The spine swings about the up axis, each bone a little later than the
  // one before, so a wave runs down to the tail; the last key repeats the
  // first, where the fish's clock wraps.
  const double lag[3] = {0.0, 0.7, 1.5};
  const double amount[3] = {-0.3, 1.0, 1.7};
  const double at[3] = {0, kBone1X, kBone2X - kBone1X};
  const int keys = 9;
  for (int bone = 0; bone < 3; ++bone) {
    vbmSourceBone sb;
    sb.parent = bone - 1;
    sb.position[0] = static_cast<float>(at[bone] * scale);
    for (int k = 0; k < keys; ++k) {
      double phase = 2 * M_PI * k / (keys - 1);
      vbmSourceKey key;
      key.seconds = static_cast<float>((frames - 1) * static_cast<double>(k) / (keys - 1) / fps);
      key.rotation[1] = static_cast<float>(sway * amount[bone] * std::sin(phase - lag[bone]));
      sb.keys.push_back(key);
    }
    m.bones.push_back(sb);
  }
  return m;
}

bool MakeModels(const std::vector<RecipeLine>& recipes, const std::string& outRoot,
                std::vector<std::string>* written, std::string* error) {
  for (const RecipeLine& r : recipes) {
    if (r.verb != "fish") {
      *error = r.Where() + ": unknown recipe '" + r.verb + "'";
      return false;
    }
    if (r.args.empty() || !r.Has("skin")) {
      *error = r.Where() + ": a fish needs an output file and skin=";
      return false;
    }
    int w = 0, h = 0;
    std::sscanf(r.Str("size", "256x128").c_str(), "%dx%d", &w, &h);
    double fps = r.Num("fps", 30), frames = r.Num("frames", 17), sway = r.Num("sway", 0.2);
    double length = r.Num("length", 40);
    // A school loads its model once per fish: a school fish keeps few rings.
    double rings = r.Num("rings", 18), around = r.Num("around", 14);
    if (rings < 2 || rings > 64 || around < 4 || around > 64 || w < 16 || h < 16 || w > 2048 || h > 2048 ||
        fps < 1 || fps > 120 || frames < 2 || frames > 1000 ||
        sway < 0 || sway > 1.5 || length < 1 || length > 1000) {
      *error = r.Where() + ": bad fish parameters";
      return false;
    }
    FishShape shape;
    std::string skin = r.Str("skin");
    std::vector<uint8_t> bytes;
    std::string why;
    const vbmSource fish = BuildFishModel(shape, length, skin, static_cast<float>(fps), static_cast<int>(frames),
                                          sway, static_cast<int>(rings), static_cast<int>(around));
    // The engine draws a group of at most this many faces.
    if (fish.faces.size() > static_cast<size_t>(vbm::kGroupFaceLimit)) {
      *error = r.Where() + ": a fish of more than 3333 faces";
      return false;
    }
    if (!WriteVbm(fish, &bytes, &why)) {
      *error = r.Where() + ": " + why;
      return false;
    }
    if (!WriteWholeFile(JoinPath(outRoot, r.args[0]), bytes)) {
      *error = "cannot write " + r.args[0];
      return false;
    }
    written->push_back(r.args[0]);

    // The data name's backslashes separate the image pack's folders.
    const std::string skinFile = "image/" + HostPath(skin);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    DrawFishSkin(cr, w, h, shape, r.Color("body", palette::kCoral), r.Color("band", palette::kPearl),
                 r.Color("fin", palette::kGold));
    cairo_destroy(cr);
    if (!SavePng(surface, outRoot, skinFile, written, error)) return false;
  }
  return true;
}

}  // namespace datagen
