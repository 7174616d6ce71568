// Operating-system services: folders, processes, message boxes, power.
#pragma once

#include <string>
#include <vector>

namespace platform {

enum class PowerState { Unknown, OnBattery, NoBattery, Charging, Charged };

class System {
 public:
  virtual ~System() = default;
  // The folder of the running program, ending in '/'; empty when unknown.
  virtual std::string ProgramFolder() = 0;
  // The user data folder: $XDG_DATA_HOME, else ~/.local/share (no trailing '/').
  virtual std::string UserDataFolder() = 0;
  // Starts the program at path (not looked up in PATH) with argv = {path,
  // args...}, without a shell and without waiting. False when it could not
  // be started.
  virtual bool Spawn(const std::string& path, const std::vector<std::string>& args) = 0;
  // Opens a file or address with the desktop: xdg-open with the target as
  // its one argument. False when xdg-open could not be started.
  virtual bool OpenWithDesktop(const std::string& target) = 0;
  // A modal message box; the headless one records it and never blocks.
  virtual void ShowMessageBox(const std::string& title, const std::string& text) = 0;
  // Power status; percent is -1 when unknown.
  virtual PowerState GetPower(int* percent) = 0;
};

}  // namespace platform
