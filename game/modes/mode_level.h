// The level files of the hidden-object and memory modes: "LEVEL <n> { entries }"
// blocks read into one plain description. Values follow their keywords:
//   TIME <seconds>  AQUARIUM <scene>  MUSIC <file.ogg>
//   STATIC <sprite> <x> <y> <z> <scale> <list name>   (hidden-object items)
//   OYSTER <kind> <x> <y> <z>                         (memory cards)
// Every LEVEL block is read; tokens outside the blocks and unknown tokens
// inside them are skipped, and the end of the text also ends an unclosed
// block. The files are outside data: a malformed entry, an over-long name or
// a value out of range refuses the whole level (one line on standard error),
// so nothing of it reaches the scene.
#pragma once

#include <cstdint>

constexpr int kModeNameSize = 64;  // 63 characters and the NUL
constexpr int kMaxHogLevelItems = 256;
constexpr int kMaxMemoryLevelCards = 128;
// Positions beyond this are refused.
constexpr float kMaxModeCoordinate = 100000.0f;
constexpr float kMaxHogItemScale = 100.0f;
// TIME in seconds that still fits milliseconds in 32 bits.
constexpr int32_t kMaxModeLevelSeconds = 2147483;
constexpr int32_t kMemoryKindCount = 8;

// The entries both files share; a level without one keeps what the profile has.
struct ModeLevelHeader {
  bool hasTime = false;
  int32_t timeBudgetMs = 0;
  bool hasScene = false;
  char scene[kModeNameSize] = {};
  bool hasMusic = false;
  char music[kModeNameSize] = {};
};

struct HogLevelItem {
  char sprite[kModeNameSize] = {};
  float x = 0.0f, y = 0.0f, z = 0.0f;
  float scale = 1.0f;
  char name[kModeNameSize] = {};  // the list name, never empty
};

struct HogLevelFile {
  ModeLevelHeader header;
  int32_t itemCount = 0;
  HogLevelItem items[kMaxHogLevelItems];
};

struct MemoryLevelCard {
  int32_t kind = 0;  // 1..kMemoryKindCount
  float x = 0.0f, y = 0.0f, z = 0.0f;
};

struct MemoryLevelFile {
  ModeLevelHeader header;
  int32_t cardCount = 0;
  MemoryLevelCard cards[kMaxMemoryLevelCards];
  // OYSTER entries whose kind is outside 1..8: they make no card.
  int32_t skippedCards = 0;
};

// Read length bytes of text (a NUL ends it early) into level, which is reset
// first. False, with the reason on standard error naming sourceName, when the
// text breaks the grammar or a value is out of range; level is then
// unspecified.
bool ParseHogLevel(const char* sourceName, const char* text, int length, HogLevelFile* level);
bool ParseMemoryLevel(const char* sourceName, const char* text, int length, MemoryLevelFile* level);

