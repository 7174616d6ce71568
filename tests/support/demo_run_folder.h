// A scratch copy of the built demo data's working folder, entered for the
// life of the object, with a user data folder of its own beside it
// (XDG_DATA_HOME) and no sound output; both are removed at the end.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "game/profile/user_profile.h"

class DemoRunFolder {
 public:
  // tag names the scratch folder under /tmp.
  explicit DemoRunFolder(const char* tag);
  ~DemoRunFolder();
  DemoRunFolder(const DemoRunFolder&) = delete;
  DemoRunFolder& operator=(const DemoRunFolder&) = delete;

  // False when the demo data is not built or the copy failed.
  bool Ready() const { return m_ready; }
  const std::filesystem::path& Root() const { return m_root; }

  // A returning player "Diver" in slot 0, current, playing in a window;
  // adjust may change the profile before it is written. Also empties the
  // game's records in memory, as a fresh start has them.
  void WriteReturningPlayer(const std::function<void(UserProfile&)>& adjust = {});

 private:
  std::filesystem::path m_root;
  std::filesystem::path m_oldCwd;
  std::optional<std::string> m_oldXdg;
  bool m_ready = false;
};
