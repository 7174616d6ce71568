/*
 * Lays a grid of nodes over a texture rect, moves and colours single nodes, and checks the nodes
 * and the quads drawn from them. A mesh is sized in nodes, not cells, so a grid of c by r nodes
 * draws (c - 1) x (r - 1) quads. SetTextureRect sets the resting positions that later offsets and
 * Reset work from.
 */
#include <gtest/gtest.h>

#include "engine/draw/grid_mesh.h"
#include "support/fake_engine.h"

namespace {

class GridMeshTest : public ::testing::Test {
 protected:
  FakeEngine fake;
  FakeEngineScope scope{&fake};
};

TEST_F(GridMeshTest, LaysNodesOverTheRectAndDrawsCellsInOrder) {
  vornGridMesh mesh(3, 2);
  EXPECT_EQ(mesh.quad.blend, 6u);
  mesh.SetTexture(fake.AddTexture(128, 64));
  mesh.SetTextureRect(0, 0, 100, 50);
  // Three columns leave two cells across, 100 / 2; two rows leave one cell down, 50 / 1.
  EXPECT_EQ(mesh.cellWidth, 50);
  EXPECT_EQ(mesh.cellHeight, 50);
  const vornVertex& n = mesh.Node(2, 1);
  EXPECT_EQ(n.x, 100);
  EXPECT_EQ(n.y, 50);
  EXPECT_FLOAT_EQ(n.u, 100.0f / 128);
  EXPECT_FLOAT_EQ(n.v, 50.0f / 64);
  // Both cells share this node, so its colour shows up as corner 2 of the first quad and corner 3
  // of the second.
  mesh.SetNodeColor(1, 1, 0x12345678u);
  mesh.Draw(10, 10);
  ASSERT_EQ(fake.quads.size(), 2u);
  // Corners TL, TR, BR, BL of the first cell, then the cell to its right.
  const float xs[4] = {10, 60, 60, 10}, ys[4] = {10, 10, 60, 60};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(fake.quads[0].v[i].x, xs[i]);
    EXPECT_EQ(fake.quads[0].v[i].y, ys[i]);
    EXPECT_EQ(fake.quads[1].v[i].x, xs[i] + 50);
  }
  EXPECT_EQ(fake.quads[0].v[2].color, 0x12345678u);
  EXPECT_EQ(fake.quads[1].v[3].color, 0x12345678u);
  EXPECT_EQ(fake.quads[0].v[0].z, 0.5f);
}

TEST_F(GridMeshTest, OffsetsByReferenceAndResetKeepsUV) {
  vornGridMesh mesh(3, 3);
  mesh.SetTextureRect(10, 20, 100, 100);  // no texture: u, v over the rect itself
  EXPECT_FLOAT_EQ(mesh.Node(1, 1).u, 0.6f);
  // Reference 0 counts from the node's resting place, 50 + 5; 1 from the mesh's top-left; 2 from
  // its centre, which for this node is the same as 0. The value 7 acts like 1.
  struct Case {
    int reference;
    float x, y;
  } cases[] = {{0, 55, 55}, {1, 5, 5}, {2, 55, 55}, {7, 5, 5}};
  for (const Case& c : cases) {
    mesh.SetNodeOffset(1, 1, 5, 5, c.reference);
    EXPECT_EQ(mesh.Node(1, 1).x, c.x) << c.reference;
    EXPECT_EQ(mesh.Node(1, 1).y, c.y) << c.reference;
  }
  // A corner node tells 2 from 0: from the centre it lands at 50 + 5, from its own place it would
  // be at 5.
  mesh.SetNodeOffset(0, 0, 5, 5, 2);
  EXPECT_EQ(mesh.Node(0, 0).x, 55);
  mesh.Reset(0x80FFFFFFu, 0.25f);
  EXPECT_EQ(mesh.Node(0, 0).x, 0);
  EXPECT_EQ(mesh.Node(1, 1).x, 50);
  EXPECT_EQ(mesh.Node(2, 2).color, 0x80FFFFFFu);
  EXPECT_EQ(mesh.Node(2, 2).z, 0.25f);
  EXPECT_FLOAT_EQ(mesh.Node(1, 1).u, 0.6f);
}

TEST_F(GridMeshTest, NodesOutsideTheGridAreIgnored) {
  vornGridMesh mesh(3, 2);
  mesh.SetTextureRect(0, 0, 100, 50);
  const std::vector<vornVertex> before = mesh.nodes;
  // Columns run 0 to 2 and rows 0 to 1, so these are the first indexes past each end, followed by
  // a negative one.
  mesh.SetNodeColor(3, 0, 0);
  mesh.SetNodeColor(0, 2, 0);
  mesh.SetNodeOffset(3, 1, 9, 9, 1);
  mesh.SetNodeOffset(-1, 0, 9, 9, 1);
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(mesh.nodes[i].color, before[i].color);
    EXPECT_EQ(mesh.nodes[i].x, before[i].x);
  }
}

TEST_F(GridMeshTest, QuadCounts) {
  vornGridMesh big(33, 25);
  big.SetTextureRect(0, 0, 1024, 768);
  big.Draw(0, 0);
  // 32 x 24 cells.
  EXPECT_EQ(fake.quads.size(), 768u);
  fake.quads.clear();
  vornGridMesh flat(5, 1);
  // A single row of nodes encloses no cell.
  flat.Draw(0, 0);
  EXPECT_TRUE(fake.quads.empty());
}

}  // namespace
