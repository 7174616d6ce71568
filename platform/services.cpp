/*
 * Hands out the installed services, or the real ones when none are installed.
 */
#include "platform/platform.h"

namespace platform {

namespace {
Services* g_installed = nullptr;
}

Services& Current() { return g_installed ? *g_installed : Real(); }

void Install(Services* services) { g_installed = services; }

}  // namespace platform
