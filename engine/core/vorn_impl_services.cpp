// VORN_Impl: random numbers and system services, forwarded to their subsystem.
#include "engine/core/vorn_impl.h"

// Hands each call to m_system, which owns the state behind it. Initialize seeds with 0, and the
// main loop refreshes the battery only when BeginFrame returns true.
void VORN_Impl::SeedRandom(unsigned seed) { m_system.SeedRandom(seed); }
int VORN_Impl::RandomInt(int min, int max) { return m_system.RandomInt(min, max); }
float VORN_Impl::RandomFloat(float min, float max) { return m_system.RandomFloat(min, max); }
bool VORN_Impl::OpenExternal(const char* file) { return m_system.OpenExternal(file); }
void VORN_Impl::InitPowerStatus() { m_system.InitPowerStatus(); }
void VORN_Impl::RefreshBattery() { m_system.RefreshBattery(); }
