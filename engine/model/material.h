// A surface material in the Direct3D 9 layout: diffuse, ambient, specular and
// emissive colours (r, g, b, a), then the specular power.
#pragma once

struct vornMaterial {
  float diffuse[4];
  float ambient[4];
  float specular[4];
  float emissive[4];
  float power;

  void Clear();
  void SetDiffuse(float r, float g, float b) { Set(diffuse, r, g, b); }
  void SetAmbient(float r, float g, float b) { Set(ambient, r, g, b); }
  void SetSpecular(float r, float g, float b) { Set(specular, r, g, b); }
  void SetEmissive(float r, float g, float b) { Set(emissive, r, g, b); }
  void SetPower(float p) { power = p; }

 private:
  static void Set(float* c, float r, float g, float b) {
    c[0] = r;
    c[1] = g;
    c[2] = b;
    c[3] = 1.0f;
  }
};
static_assert(sizeof(vornMaterial) == 17 * sizeof(float));
