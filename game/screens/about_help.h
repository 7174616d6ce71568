// The main menu's credits and help screens. Each shows its own scene with
// the music "about" and, on leaving, gives the main menu back its scene and
// music; the menu stays shown below them.
#pragma once

#include <cstdint>

#include "engine/app/vorn_widget.h"
#include "engine/util/vorn_array.h"

class Button;
class vornSprite;
struct vornTexture;

// One line of the credits.
struct AboutRow {
  static constexpr int kTextSize = 64;  // 63 characters and the terminator
  uint8_t kind;  // 0 headline, 1 line
  char text[kTextSize];
};

// Appends the rows of a credits text: HEADLINE "<headline>" { "<row>" ... }
// blocks; other tokens at the top level are skipped, longer rows are cut to
// 63 characters, and a block cut short by the end of the text ends there.
void ReadAboutRows(const char* sourceName, const char* text, int length, vornArray<AboutRow>& rows);

// A row's alpha at height y: rising in from 700, fading out toward 0.
int AboutRowAlpha(float y);

class cAbout final : public vornWidget {
 public:
  static constexpr float kScrollSpeed = 40.0f;  // pixels per second

  explicit cAbout(const char* baseName);
  ~cAbout() override;
  cAbout(const cAbout&) = delete;
  cAbout& operator=(const cAbout&) = delete;

  void OnShow() override;
  void OnHide() override;
  bool Update(float dt) override;
  bool Render() override;

  vornOwnedArray<AboutRow> rows;
  float phase = 0.0f;
  float scroll = 0.0f;
  char baseName[64] = {};
  Button* button = nullptr;
};

class cMMHelp final : public vornWidget {
 public:
  cMMHelp() = default;
  ~cMMHelp() override;
  cMMHelp(const cMMHelp&) = delete;
  cMMHelp& operator=(const cMMHelp&) = delete;

  void OnShow() override;
  void OnHide() override;
  bool Update(float dt) override;
  bool Render() override;

  vornTexture* textures[2] = {};
  vornSprite* pages[2] = {};
  float pageAlpha[2] = {};
  int32_t step = 0;  // 0 page 1, 1 Next, 2 page 2, 3 Ok, 4 leaving
  float timer = 0.0f;
  Button* button = nullptr;
  float buttonAlpha = 0.0f;

 private:
  void FreePictures();
};

// Brings back the main menu's music and scene and ends the music "about".
void ReturnToMainMenu();
