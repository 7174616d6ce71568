// Field layout of ".vbm" skinned model files, shared by the reader and the
// writer. Little-endian, sections packed in this order after the header:
// materials, groups, faces, vertices, bones (each followed by its keys).
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/util/byte_io.h"

namespace vbm {

constexpr uint8_t kMagic[3] = {'V', 'B', 'M'};
constexpr uint8_t kVersion = 1;

constexpr size_t kHeaderSize = 80;
constexpr size_t kHeaderMagic = 0;
constexpr size_t kHeaderVersion = 3;
constexpr size_t kHeaderFps = 4;
constexpr size_t kHeaderMaterialCount = 48;
constexpr size_t kHeaderGroupCount = 52;
constexpr size_t kHeaderFaceCount = 56;
constexpr size_t kHeaderVertexCount = 60;
constexpr size_t kHeaderBoneCount = 64;
constexpr size_t kHeaderFrameCount = 68;

constexpr size_t kMaterialSize = 104;
constexpr size_t kMaterialName = 0;
constexpr size_t kMaterialNameSize = 32;  // zero-terminated within the field
constexpr size_t kMaterialAmbient = 32;   // each colour: r, g, b and 4 unread bytes
constexpr size_t kMaterialDiffuse = 48;
constexpr size_t kMaterialSpecular = 64;
constexpr size_t kMaterialEmissive = 80;
constexpr size_t kMaterialPower = 96;

constexpr size_t kGroupHeaderSize = 4;  // then face count x uint16 face indices
constexpr size_t kGroupFaceCount = 0;
constexpr size_t kGroupMaterial = 2;
constexpr size_t kGroupFaceIndexSize = 2;

constexpr size_t kFaceSize = 68;
constexpr size_t kFaceFlag = 0;
constexpr size_t kFaceCorners = 2;  // 3 x uint16 vertex indices
constexpr size_t kFaceExtra = 8;    // 9 x float32, kept but not used
constexpr size_t kFaceExtraCount = 9;
constexpr size_t kFaceU = 44;
constexpr size_t kFaceV = 56;

constexpr size_t kVertexSize = 20;
constexpr size_t kVertexPosition = 0;
constexpr size_t kVertexWeights = 12;  // 3 x uint8 percent, bones 0-2
constexpr size_t kVertexBones = 15;    // 4 x int8, -1 for none

constexpr size_t kBoneHeaderSize = 32;  // then key count x key
constexpr size_t kBoneParent = 0;
constexpr size_t kBoneRotation = 4;
constexpr size_t kBonePosition = 16;
constexpr size_t kBoneKeyCount = 28;

constexpr size_t kKeySize = 28;
constexpr size_t kKeyTime = 0;  // seconds in the file
constexpr size_t kKeyRotation = 4;
constexpr size_t kKeyPosition = 16;

// The engine's triangle batch holds this many faces; a group should keep to it.
constexpr int kGroupFaceLimit = 3333;

// The format's fields are the engine's little-endian ones.
using vorn::GetI32;
using vorn::GetF32;
using vorn::GetU16;
using vorn::GetU32;
using vorn::PutF32;
using vorn::PutI32;
using vorn::PutU16;
using vorn::PutU32;

}  // namespace vbm
