// Meldex: tells the player that no sound device could be found. The game
// starts it and ends itself, so the box stands on its own, with no owner.
// It reads no arguments, files or settings.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <cstdio>

int main(int, char**) {
  static const char kCaption[] = "Unrecoverable error";
  static const char kText[] = "Error finding sound device!";
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kCaption, kText, nullptr) != 0) {
    // No display to show it on: say it where it can still be read.
    std::fprintf(stderr, "%s: %s\n", kCaption, kText);
  }
  SDL_Quit();
  return 0;
}
