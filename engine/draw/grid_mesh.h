// A texture rectangle drawn through a regular grid of nodes whose positions
// and colours can be changed one by one; each cell is one quad.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/c_vorn.h"
#include "engine/draw/batch_types.h"

class vornGridMesh {
 public:
  vornGridMesh(int columns, int rows);
  ~vornGridMesh();
  vornGridMesh(const vornGridMesh&) = delete;
  vornGridMesh& operator=(const vornGridMesh&) = delete;

  void SetTexture(vornTexture* texture);
  // Lays the nodes out over the rect and sets their u, v; needs at least two
  // columns and two rows.
  void SetTextureRect(float x, float y, float w, float h);
  void SetBlend(int flags);
  // Every node back to its grid position with this colour and depth; u, v stay.
  void Reset(uint32_t argb, float z);
  // Nodes outside the grid are ignored by both.
  void SetNodeColor(int column, int row, uint32_t argb);
  // reference 0: grid position + (dx, dy); 2: grid centre + (dx, dy);
  // anything else: (dx, dy).
  void SetNodeOffset(int column, int row, float dx, float dy, int reference);
  // Cells row by row from the top, each as one quad.
  void Draw(float x, float y);

  vornVertex& Node(int column, int row) { return nodes[static_cast<std::size_t>(row * columns + column)]; }

  std::vector<vornVertex> nodes;  // row by row; positions relative to the origin
  int rows = 0;
  int columns = 0;
  float cellWidth = 0.0f;
  float cellHeight = 0.0f;
  float rectX = 0.0f;
  float rectY = 0.0f;
  float rectW = 0.0f;
  float rectH = 0.0f;
  vornQuad quad{};

  static c_VORN* s_engine;  // class-wide; one reference per mesh

 private:
  bool Inside(int column, int row) const { return column >= 0 && row >= 0 && column < columns && row < rows; }
};
