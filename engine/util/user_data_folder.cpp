/*
 * Forwards each call to the platform's XDG lookup, caching nothing here.
 */
#include "engine/util/user_data_folder.h"

#include "platform/user_data_folder.h"

namespace vorn {

std::string UserDataFolder() { return platform::XdgUserDataFolder(); }

}  // namespace vorn
