// The user's data folder as the XDG rules give it. The one place the rule is
// written: the system services and the engine both ask here.
#pragma once

#include <string>

namespace platform {

// $XDG_DATA_HOME when it is absolute (relative values are ignored, as the
// rules say), else $HOME/.local/share, with the password database's home
// when $HOME is unset or relative. No trailing '/'; empty when no home is
// known at all.
std::string XdgUserDataFolder();

}  // namespace platform
