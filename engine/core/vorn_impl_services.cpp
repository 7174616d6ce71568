// VORN_Impl: random numbers and system services.
#include "engine/core/vorn_impl.h"

void VORN_Impl::SeedRandom(unsigned) { }
int VORN_Impl::RandomInt(int, int) { return 0; }
float VORN_Impl::RandomFloat(float, float) { return 0.0f; }
bool VORN_Impl::OpenExternal(const char*) { return false; }
void VORN_Impl::InitPowerStatus() { }
void VORN_Impl::RefreshBattery() { }
