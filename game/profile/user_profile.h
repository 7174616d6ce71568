// The persisted records: one UserProfile per player slot and the shared
// SaveTable. In memory they are plain records; on disk they are the fixed
// little-endian layouts written field by field (see user_profile.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/match3/saved_cell.h"

constexpr int kLevelCount = 80;
constexpr int kProfileSlots = 10;
constexpr int kBoardCells = 16 * 12;
constexpr int kNameSize = 64;

enum PlayState : int32_t {
  PLAY_NONE = 0,       // no level in progress
  PLAY_RESTARTED = 1,  // level restarted after a loss
  PLAY_RUNNING = 2,    // level in play
};

struct UserProfile {
  char tag[8];
  int32_t formatA;
  int32_t formatB;
  char name[kNameSize];
  float musicVolume;
  float soundVolume;
  uint8_t fullscreen;
  uint8_t timeless;
  float timeLeft;      // milliseconds left in the running level
  int32_t timeBudget;  // milliseconds of the running level
  int32_t reserved64;
  int32_t totalScore;
  int32_t levelScore;  // -1 = level skipped
  int32_t bonusCounter;
  int32_t puzzleHintsShown;
  int32_t memoryHelpShown;
  int32_t hogTutorialStep;
  int32_t reserved80;
  int32_t cups[kLevelCount];  // 0 none, 1 bronze, 2 silver, 3 gold
  float bestTime[kLevelCount];
  int32_t bestScore[kLevelCount];
  int32_t achievements[4];  // Dolphin, Seahorse, Seastar, Turtle; 0..3
  int32_t reached;          // 0..80
  int32_t current;          // 0..79
  uint8_t savedGame;
  int32_t playState;
  char music[kNameSize];
  char scene[kNameSize];
  uint8_t introSeen;
  uint8_t achievementsHint;
  uint8_t comicsSeen[3];
  uint8_t finalsSeen[2];
  uint8_t afterLevel80;
  int32_t cupCount[3];
  int32_t hogCount;
  SavedCell savedBoard[kBoardCells];
};

struct SaveTable {
  char tag[8];
  int32_t formatA;
  int32_t formatB;
  int32_t currentSlot;  // 0..9; -1 none
  int32_t top10Score[10];
  char top10Name[10][kNameSize];
  float bestTime[kLevelCount];
  char bestTimeName[kLevelCount][kNameSize];
  int32_t bestScore[kLevelCount];
  char bestScoreName[kLevelCount][kNameSize];
};

constexpr size_t kUserProfileFileSize = 5116;
constexpr size_t kSaveTableFileSize = 11580;

// Ranges the numbers of both records are kept in. The options sliders store
// their value plus 0.02, so a volume runs up to 1.02. Clocks are milliseconds
// (a best time is seconds); scores leave room for the points still to come.
constexpr float kMaxVolume = 1.02f;
constexpr int32_t kMaxClockMs = 2000000000;
constexpr float kMaxBestTimeSeconds = kMaxClockMs / 1000.0f;
constexpr int32_t kMaxScore = 1000000000;

// The defaults: every field 0, then the tag, format numbers, volumes, full
// screen and the level clock. The name is left empty.
void SetProfileDefaults(UserProfile* p);
// Tag and format numbers only; the rest zero.
void SetSaveTableDefaults(SaveTable* t);

// Encoders write exactly the file size; decoders need exactly that many bytes
// and a matching tag and format numbers, and make every field safe to use
// (MakeProfileSafe, MakeSaveTableSafe). A refused file's first failed check
// (size, tag, format numbers) goes to *why, which is null for one accepted.
void EncodeUserProfile(const UserProfile& p, uint8_t out[kUserProfileFileSize]);
bool DecodeUserProfile(const uint8_t* data, size_t size, UserProfile* p, const char** why = nullptr);
void EncodeSaveTable(const SaveTable& t, uint8_t out[kSaveTableFileSize]);
bool DecodeSaveTable(const uint8_t* data, size_t size, SaveTable* t, const char** why = nullptr);

// Texts terminated; indices, small enumerations, volumes, clocks and scores
// clamped to their ranges. A number that is not a number takes its default.
void MakeProfileSafe(UserProfile* p);
void MakeSaveTableSafe(SaveTable* t);

// Bounded copy into a fixed text field (at most size - 1 characters).
void CopyName(char* dst, size_t size, const char* src);
