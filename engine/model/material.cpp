/*
 * Zeroes everything, alpha included; the colour setters then write alpha 1.
 */
#include "engine/model/material.h"

void vornMaterial::Clear() {
  for (int i = 0; i < 4; ++i) diffuse[i] = ambient[i] = specular[i] = emissive[i] = 0.0f;
  power = 0.0f;
}
