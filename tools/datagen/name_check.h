// The demo data's name check: every name the code looks up is declared and its
// file is there, no two names of one kind share a hash, names read back from
// the script as written, and names and file names fit their fields.
#pragma once

#include <string>
#include <vector>

namespace datagen {

struct NameCheckInput {
  std::string runDir;                     // the working directory the game runs in
  std::string script = "lorvane.vrc";     // the resource script
  std::vector<std::string> requiredLists;  // files of "KIND name" lines
  std::vector<std::string> sourceDirs;    // code scanned for literal lookups
};

// Returns the problems found; empty means the data passes.
std::vector<std::string> RunNameCheck(const NameCheckInput& in);

}  // namespace datagen
