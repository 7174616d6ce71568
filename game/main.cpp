// The program's entry: the profile folder, the application, the window title
// from "GameName.txt", the run. The exit code is 1 after every run.
#include <string>

#include "game/app/c_app.h"
#include "game/app/window_title.h"
#include "game/profile/profile_files.h"

namespace {

int WinMain() {
  char folder[260];
  CreateProfileFolder("Lorvane", folder, sizeof folder);
  CApp* app = new CApp;
  const std::string title = ReadWindowTitle("GameName.txt");
  app->Run(folder, title.c_str());
  delete app;
  return 1;
}

}  // namespace

int main() { return WinMain(); }
