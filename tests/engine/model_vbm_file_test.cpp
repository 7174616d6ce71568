/*
 * Builds a small two-bone model as bytes, parses it with vbmModel::ParseBuffer and checks what was
 * read or why it was refused. Most tests change one thing, either in the vbmSource before it is
 * written or in the finished bytes. The second way is needed for damage that WriteVbm would itself
 * refuse to write. A refused parse has to leave the model empty, even when the same object held a
 * good model before.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/model/vbm_format.h"
#include "model_fixture.h"

using model_test::Bytes;
using model_test::TwoBoneModel;

TEST(VbmFile, ReadsBackEveryFieldWritten) {
  const vbmSource src = TwoBoneModel();
  const std::vector<uint8_t> bytes = Bytes(src);
  // Header, two materials, two groups with 2 and 1 face indices of two bytes, three faces, five
  // vertices, then a root bone without keys and a child with three: 754 bytes. A change to a
  // record size has to be made here too.
  ASSERT_EQ(bytes.size(), 80u + 2 * 104 + (4 + 4) + (4 + 2) + 3 * 68 + 5 * 20 + 32 + (32 + 3 * 28));
  vbmModel m;
  ASSERT_EQ(m.ParseBuffer(bytes.data(), bytes.size()), vbmParseResult::Ok);
  EXPECT_FLOAT_EQ(m.GetFPS(), 10);
  EXPECT_EQ(m.GetFrameCount(), 20);
  ASSERT_EQ(m.GetMaterialCount(), 2);
  ASSERT_EQ(m.GetGroupCount(), 2);
  ASSERT_EQ(m.GetFaceCount(), 3);
  ASSERT_EQ(m.GetVertexCount(), 5);
  ASSERT_EQ(m.GetBoneCount(), 2);

  const vbmMaterial* mat = m.GetMaterial(0);
  EXPECT_STREQ(mat->textureName, "fish_skin.png");
  EXPECT_FLOAT_EQ(mat->material.ambient[0], 0.25f);
  EXPECT_FLOAT_EQ(mat->material.diffuse[1], 0.5f);
  EXPECT_FLOAT_EQ(mat->material.specular[2], 0.75f);
  EXPECT_FLOAT_EQ(mat->material.emissive[0], 0.125f);
  EXPECT_FLOAT_EQ(mat->material.ambient[3], 1);
  EXPECT_FLOAT_EQ(mat->material.power, 12);
  // Parsing stores the texture's name only; no texture is attached at this stage.
  EXPECT_EQ(mat->texture, nullptr);
  EXPECT_STREQ(m.GetMaterial(1)->textureName, "fin.png");

  EXPECT_EQ(m.GetGroup(1)->material, 1);
  EXPECT_EQ(m.GetGroup(0)->faces, (std::vector<uint16_t>{0, 1}));

  const vbmFace* f = m.GetFace(0);
  EXPECT_EQ(f->flag, 3);
  EXPECT_EQ(f->vertices[2], 2);
  EXPECT_FLOAT_EQ(f->u[1], 1);
  EXPECT_FLOAT_EQ(f->v[2], 1);
  EXPECT_FLOAT_EQ(f->extra[8], 9);
  EXPECT_EQ(m.GetFace(2)->vertices[1], 4);

  const vbmVertex* v = m.GetVertex(4);
  EXPECT_FLOAT_EQ(v->x, 20);
  EXPECT_EQ(v->weights[0], 60);
  EXPECT_EQ(v->weights[1], 30);
  EXPECT_EQ(v->bones[1], 1);
  EXPECT_EQ(v->bones[3], -1);
  EXPECT_FLOAT_EQ(m.GetVertex(3)->z, 3);

  const vbmBone* child = m.GetBone(1);
  EXPECT_EQ(m.GetBone(0)->parent, -1);
  EXPECT_EQ(child->parent, 0);
  EXPECT_FLOAT_EQ(child->rotation[2], 0.5f);
  EXPECT_FLOAT_EQ(child->position[0], 10);
  ASSERT_EQ(child->keys.size(), 3u);
  EXPECT_FLOAT_EQ(child->keys[2].time, 10);  // 1 s at 10 frames per second
  EXPECT_FLOAT_EQ(child->keys[2].rotation[2], 0.4f);
  EXPECT_FLOAT_EQ(child->keys[2].position[1], 4);

  // Lookups outside a list give nothing rather than growing it.
  EXPECT_EQ(m.GetFace(3), nullptr);
  EXPECT_EQ(m.GetVertex(-1), nullptr);
  EXPECT_EQ(m.GetMaterial(2), nullptr);
  EXPECT_EQ(m.GetGroup(2), nullptr);
  EXPECT_EQ(m.GetFaceCount(), 3);
}

TEST(VbmFile, EitherMagicOrVersionIsEnough) {
  struct Case {
    char magic[4];
    uint8_t version;
    vbmParseResult result;
  };
  // A file is refused only when both tests fail: the magic differs and the version is not 1. The
  // last row shows that the magic is compared with regard to case.
  const Case cases[] = {
      {"VBM", 1, vbmParseResult::Ok},
      {"VBM", 2, vbmParseResult::Ok},
      {"XYZ", 1, vbmParseResult::Ok},
      {"XYZ", 2, vbmParseResult::NotModel},
      {"VBm", 0, vbmParseResult::NotModel},
  };
  for (const Case& c : cases) {
    vbmSource src = TwoBoneModel();
    // Three bytes only: the fourth char of the case is the terminator that lets it be printed
    // below, not part of the file's magic.
    std::memcpy(src.magic, c.magic, 3);
    src.version = c.version;
    const std::vector<uint8_t> bytes = Bytes(src);
    vbmModel m;
    EXPECT_EQ(m.ParseBuffer(bytes.data(), bytes.size()), c.result) << c.magic << int(c.version);
    EXPECT_EQ(m.GetVertexCount(), c.result == vbmParseResult::Ok ? 5 : 0);
  }
}

TEST(VbmFile, LowFrameRateIsRaisedButKeysUseTheFileRate) {
  vbmSource src = TwoBoneModel();
  // The keys lie at 0, 0.5 and 1 second. At the file's own 0.5 frames per second they become
  // frames 0, 0.25 and 0.5; the raised rate of 1 would give 0, 0.5 and 1.
  src.fps = 0.5f;
  const std::vector<uint8_t> bytes = Bytes(src);
  vbmModel m;
  ASSERT_EQ(m.ParseBuffer(bytes.data(), bytes.size()), vbmParseResult::Ok);
  EXPECT_FLOAT_EQ(m.GetFPS(), 1);
  EXPECT_FLOAT_EQ(m.GetBone(1)->keys[1].time, 0.25f);
  EXPECT_FLOAT_EQ(m.GetBone(1)->keys[2].time, 0.5f);
}

TEST(VbmFile, TextureNameMustEndWithinItsField) {
  vbmSource src = TwoBoneModel();
  // 31 characters and the closing zero just fill the 32-byte field.
  const std::string longest(31, 'n');
  src.materials[1].texture = longest;
  std::vector<uint8_t> bytes = Bytes(src);
  vbmModel m;
  ASSERT_EQ(m.ParseBuffer(bytes.data(), bytes.size()), vbmParseResult::Ok);
  EXPECT_EQ(std::string(m.GetMaterial(1)->textureName), longest);

  // Overwrites the closing zero of the second material's name, which starts that record, so the
  // name no longer ends inside its field.
  bytes[vbm::kHeaderSize + vbm::kMaterialSize + 31] = 'n';
  EXPECT_EQ(m.ParseBuffer(bytes.data(), bytes.size()), vbmParseResult::Malformed);
  // m held two materials from the parse above, so the failed one must have cleared them.
  EXPECT_EQ(m.GetMaterialCount(), 0);

  src.materials[1].texture = std::string(32, 'n');
  std::vector<uint8_t> unused;
  std::string error;
  EXPECT_FALSE(WriteVbm(src, &unused, &error));
  EXPECT_NE(error.find("31"), std::string::npos);
}

TEST(VbmFile, EveryTruncationIsRefusedAndLeavesTheModelEmpty) {
  const std::vector<uint8_t> bytes = Bytes(TwoBoneModel());
  vbmModel m;
  for (size_t n = 0; n < bytes.size(); ++n) {
    // A copy of exactly n bytes, so a read past the cut leaves the buffer instead of finding the
    // rest of the good file. Cuts too short for the magic count as Malformed, not as NotModel.
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
    ASSERT_EQ(m.ParseBuffer(cut.data(), cut.size()), vbmParseResult::Malformed) << n;
    EXPECT_EQ(m.GetVertexCount() + m.GetFaceCount() + m.GetBoneCount() + m.GetGroupCount(), 0);
  }
  EXPECT_EQ(m.ParseBuffer(nullptr, 0), vbmParseResult::Malformed);
}

TEST(VbmFile, OutOfRangeIndicesAndCountsAreRefused) {
  const std::vector<uint8_t> good = Bytes(TwoBoneModel());
  // Offsets follow the order of the file: materials, groups, faces, vertices, bones. They hold for
  // this model only, since groups and bones vary in length; the child can start one bone header
  // after the root because the root has no keys.
  const size_t groups = vbm::kHeaderSize + 2 * vbm::kMaterialSize;
  const size_t faces = groups + (4 + 4) + (4 + 2);
  const size_t bones = faces + 3 * vbm::kFaceSize + 5 * vbm::kVertexSize;
  const size_t child = bones + vbm::kBoneHeaderSize;
  struct Patch {
    const char* what;
    size_t offset;
    uint32_t value;
    int width;
  };
  // Indices are mostly set to the first value out of range: material 2 of two, face 3 of three,
  // vertex 5 of five. A parent must come before its bone, so neither bone may name itself. The
  // huge counts try the size sums: 0x40000000 groups of at least 4 bytes make 2^32, which is 0 in
  // 32 bits.
  const Patch patches[] = {
      {"group material", groups + vbm::kGroupMaterial, 2, 1},
      {"group face index", groups + vbm::kGroupHeaderSize + 2, 3, 2},
      {"group face count", groups + vbm::kGroupFaceCount, 0xFFFF, 2},
      {"face vertex index", faces + vbm::kFaceSize + vbm::kFaceCorners + 4, 5, 2},
      {"parent of itself", child + vbm::kBoneParent, 1, 4},
      {"parent below -1", child + vbm::kBoneParent, 0xFFFFFFFE, 4},
      {"root with a parent", bones + vbm::kBoneParent, 0, 4},
      {"key count", child + vbm::kBoneKeyCount, 4, 2},
      {"material count", vbm::kHeaderMaterialCount, 0xFFFFFFFF, 4},
      {"group count", vbm::kHeaderGroupCount, 0x40000000, 4},
      {"face count", vbm::kHeaderFaceCount, 0xFFFFFFFF, 4},
      {"vertex count", vbm::kHeaderVertexCount, 6, 4},
      {"bone count", vbm::kHeaderBoneCount, 3, 4},
  };
  for (const Patch& p : patches) {
    std::vector<uint8_t> bytes = good;
    if (p.width == 1) bytes[p.offset] = static_cast<uint8_t>(p.value);
    // Written in the field's own width, so that the neighbouring fields keep their good values and
    // the refusal comes from this one.
    if (p.width == 2) vbm::PutU16(&bytes[p.offset], static_cast<uint16_t>(p.value));
    if (p.width == 4) vbm::PutU32(&bytes[p.offset], p.value);
    vbmModel m;
    EXPECT_EQ(m.ParseBuffer(bytes.data(), bytes.size()), vbmParseResult::Malformed) << p.what;
    EXPECT_EQ(m.GetBoneCount(), 0) << p.what;
  }
}

TEST(VbmFile, WriterRefusesWhatTheReaderOrTheBatchWouldNot) {
  struct Case {
    const char* what;
    void (*spoil)(vbmSource&);
  };
  // The indices are one past the end, the weight is over 100 percent and the root's parent comes
  // after it. A batch of 10000 vertices holds 3333 triangles, so a group of 3334 faces is the
  // first that does not fit.
  const Case cases[] = {
      {"material index", [](vbmSource& m) { m.groups[0].material = 2; }},
      {"face index", [](vbmSource& m) { m.groups[1].faces[0] = 3; }},
      {"vertex index", [](vbmSource& m) { m.faces[0].vertices[0] = 5; }},
      {"bone index", [](vbmSource& m) { m.vertices[0].bones[2] = 2; }},
      {"weights", [](vbmSource& m) { m.vertices[0].weights[0] = 101; }},
      {"parent", [](vbmSource& m) { m.bones[0].parent = 1; }},
      {"batch", [](vbmSource& m) { m.groups[0].faces.assign(3334, 0); }},
  };
  for (const Case& c : cases) {
    vbmSource src = TwoBoneModel();
    c.spoil(src);
    std::vector<uint8_t> out;
    std::string error;
    EXPECT_FALSE(WriteVbm(src, &out, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(VbmFile, ModelWithoutBonesOrGroupsIsValid) {
  vbmSource src = TwoBoneModel();
  src.bones.clear();
  // The writer refuses an index to a bone that does not exist, so the vertices have to let go of
  // theirs before the model can be written.
  for (vbmSourceVertex& v : src.vertices) v.bones[0] = v.bones[1] = -1;
  const std::vector<uint8_t> bytes = Bytes(src);
  vbmModel m;
  ASSERT_EQ(m.ParseBuffer(bytes.data(), bytes.size()), vbmParseResult::Ok);
  EXPECT_EQ(m.GetBoneCount(), 0);
  m.Animate(3);
  vornVec3 p;
  // With no bone to follow, the vertex comes back at its stored position, even at a time when
  // bones would have moved.
  m.SkinVertex(*m.GetVertex(2), p);
  EXPECT_FLOAT_EQ(p.x, 10);
  EXPECT_FLOAT_EQ(p.y, 10);
  EXPECT_FLOAT_EQ(p.z, 2);
}
