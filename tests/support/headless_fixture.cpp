/*
 * Swaps the headless services in before each test and out after it; teardown releases a leftover
 * engine, reference by reference, before the services it was built over are uninstalled.
 */
#include "support/headless_fixture.h"

#include "platform/platform.h"

void HeadlessTest::SetUp() { platform::Install(&hs.services); }

void HeadlessTest::TearDown() {
  EXPECT_EQ(g_engineSingleton, nullptr) << "an engine instance outlived the test";
  while (g_engineSingleton) g_engineSingleton->Release();
  platform::Install(nullptr);
}

VORN_Impl* HeadlessTest::AcquireImpl() { return static_cast<VORN_Impl*>(AcquireEngine(1)); }

bool HeadlessTest::OpenWindowOnly(VORN_Impl* engine) {
  if (!engine->OpenWindow()) return false;
  engine->InitMouse();
  engine->StartFrameClock();
  return true;
}
