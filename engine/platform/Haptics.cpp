/*
 * Holds one process-wide device pointer, not owned, and answers the silent device while it is
 * null.
 */
#include "engine/platform/Haptics.hpp"

#include "engine/platform/SilentHaptics.hpp"

namespace engine {

namespace {
Haptics* g_installed = nullptr;
}  // namespace

Haptics& Haptics::Current() { return g_installed ? *g_installed : SilentHaptics::Default(); }

void Haptics::Install(Haptics* haptics) { g_installed = haptics; }

}  // namespace engine
