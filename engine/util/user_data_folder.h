// The user's data folder, for the game's own files (profiles, saves): the
// platform's rule, reached through the engine so that game code needs no
// platform header.
#pragma once

#include <string>

namespace vorn {

// $XDG_DATA_HOME, else ~/.local/share; no trailing '/'; empty when the
// system knows no home folder.
std::string UserDataFolder();

}  // namespace vorn
