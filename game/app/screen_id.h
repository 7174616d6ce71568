// The ids the application registers its screens under.
#pragma once

// Gives each screen a fixed number, running from 0 to 16 without gaps.
enum ScreenId : int {
  SCREEN_LOGO = 0,
  SCREEN_LOADING = 1,
  SCREEN_MAINMENU = 2,
  SCREEN_OPTIONS = 3,
  SCREEN_MAP = 4,
  SCREEN_GAME = 5,
  SCREEN_EXIT = 6,
  SCREEN_ABOUT = 7,
  SCREEN_MMHELP = 8,
  SCREEN_PROFILES = 9,
  SCREEN_PROFILES2 = 10,
  SCREEN_INTRO = 11,
  SCREEN_HOGINTRO = 12,
  SCREEN_BRIEFING1 = 13,
  SCREEN_BRIEFING2 = 14,
  SCREEN_FINAL1 = 15,
  SCREEN_FINAL2 = 16,
};

// One more than the highest id, 16, so it must grow with the enum.
constexpr int kScreenCount = 17;
