// The campaign's rules over the level list and its levels, beyond what each
// reader accepts: the list fills the profile's 80 levels with the hidden-object
// level where its comic leads, every level has its name and the heroine's line,
// the pearls stand apart, every level's music is a file the game can stream, and
// no board holds gold that no play can ever lift.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace datagen {

// runDir: the made working directory; declared: the script's (kind, name)
// pairs. Problems are appended.
void CheckCampaign(const std::string& runDir, const std::set<std::pair<int, std::string>>& declared,
                   std::vector<std::string>* problems);

}  // namespace datagen
