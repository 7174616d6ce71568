/*
 * Turns height and depth into a screen row, using a shared depth factor.
 */
#include "game/scene/aqua_obj.h"

float g_depthFactor = 1100.0f;

float ProjectDepth(float height, float depth, float* scaleOut) {
  // At factor 1100 and height 0, depth 0 lands on row 768 and depth 1100 on row 384.
  const float f = 384.0f / g_depthFactor;
  if (scaleOut) *scaleOut = 1.2f / ((depth + 768.0f) / 768.0f);
  return 768.0f - (f * height + f * depth);
}
