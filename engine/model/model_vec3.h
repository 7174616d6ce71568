// Stand-in until the shared geometry helpers land: replaced by their header.
#pragma once

struct vornVec3 {
  float x, y, z;
};
