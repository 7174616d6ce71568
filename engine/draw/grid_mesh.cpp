/*
 * Keeps a row-major array of nodes and hands each cell between four neighbouring nodes to the
 * engine as one textured quad. Setting the texture rectangle fixes the cell size and the u, v;
 * resets and offsets then place nodes by that cell size, so they belong after it. Node positions
 * are relative to the mesh, and drawing adds the origin to a scratch quad, so the nodes themselves
 * stay unchanged.
 */
#include "engine/draw/grid_mesh.h"

#include "engine/util/engine_override.h"

c_VORN* vornGridMesh::s_engine = nullptr;

vornGridMesh::vornGridMesh(int columnCount, int rowCount)
    : rows(rowCount > 0 ? rowCount : 0), columns(columnCount > 0 ? columnCount : 0) {
  s_engine = vornAcquireToolkitEngine();
  // All nodes start at the origin, so the cells have no area until SetTextureRect spreads them
  // out.
  nodes.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns),
               vornVertex{0.0f, 0.0f, 0.5f, 0xFFFFFFFFu, 0.0f, 0.0f});
  quad.tex = nullptr;
  quad.blend = ALPHABLEND | ZWRITE;
}

vornGridMesh::~vornGridMesh() { vornReleaseToolkitEngine(s_engine); }

void vornGridMesh::SetTexture(vornTexture* texture) { quad.tex = texture; }

void vornGridMesh::SetBlend(int flags) { quad.blend = static_cast<uint32_t>(flags); }

void vornGridMesh::SetTextureRect(float x, float y, float w, float h) {
  rectX = x, rectY = y, rectW = w, rectH = h;
  float tw = w, th = h;
  // The texture must be set before this call, since its size turns texels into u, v. Without a
  // texture, w and h stand in, and a rectangle at 0, 0 maps to 0..1.
  if (quad.tex && s_engine) {
    const int rw = s_engine->GetTextureWidth(quad.tex, false);
    const int rh = s_engine->GetTextureHeight(quad.tex, false);
    if (rw > 0) tw = static_cast<float>(rw);
    if (rh > 0) th = static_cast<float>(rh);
  }
  // n nodes span n - 1 cells: w = 128 with 5 columns gives 32, putting nodes at 0, 32, 64, 96 and
  // 128. A single column gets 0 instead of a division by zero.
  cellWidth = columns > 1 ? w / static_cast<float>(columns - 1) : 0.0f;
  cellHeight = rows > 1 ? h / static_cast<float>(rows - 1) : 0.0f;
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < columns; ++j) {
      vornVertex& n = Node(j, i);
      n.x = static_cast<float>(j) * cellWidth;
      n.y = static_cast<float>(i) * cellHeight;
      n.u = (x + static_cast<float>(j) * cellWidth) / tw;
      n.v = (y + static_cast<float>(i) * cellHeight) / th;
    }
  }
}

void vornGridMesh::Reset(uint32_t argb, float z) {
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < columns; ++j) {
      vornVertex& n = Node(j, i);
      n.x = static_cast<float>(j) * cellWidth;
      n.y = static_cast<float>(i) * cellHeight;
      n.color = argb;
      n.z = z;
    }
  }
}

void vornGridMesh::SetNodeColor(int column, int row, uint32_t argb) {
  if (Inside(column, row)) Node(column, row).color = argb;
}

void vornGridMesh::SetNodeOffset(int column, int row, float dx, float dy, int reference) {
  if (!Inside(column, row)) return;
  vornVertex& n = Node(column, row);
  if (reference == 0) {
    n.x = static_cast<float>(column) * cellWidth + dx;
    n.y = static_cast<float>(row) * cellHeight + dy;
  } else if (reference == 2) {
    n.x = static_cast<float>(columns - 1) * cellWidth / 2.0f + dx;
    n.y = static_cast<float>(rows - 1) * cellHeight / 2.0f + dy;
  } else {
    n.x = dx;
    n.y = dy;
  }
}

void vornGridMesh::Draw(float x, float y) {
  // A single column needs no test here, because the inner loop then makes no pass.
  if (rows < 2 || !s_engine) return;
  for (int i = 0; i + 1 < rows; ++i) {
    for (int j = 0; j + 1 < columns; ++j) {
      // The corners are copies taken clockwise from the top left, so adding x and y below does not
      // build up in the nodes from one draw to the next.
      quad.v[0] = Node(j, i);
      quad.v[1] = Node(j + 1, i);
      quad.v[2] = Node(j + 1, i + 1);
      quad.v[3] = Node(j, i + 1);
      for (vornVertex& v : quad.v) {
        v.x += x;
        v.y += y;
      }
      s_engine->DrawQuad(&quad);
    }
  }
}
