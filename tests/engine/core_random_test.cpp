// The random generator, the battery value and opening files with the desktop.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <stdlib.h>

#include "engine/core/tick_count.h"
#include "support/headless_fixture.h"

namespace {

class Services : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    e = AcquireImpl();
  }
  void TearDown() override {
    e->Release();
    HeadlessTest::TearDown();
  }
  VORN_Impl* e = nullptr;
};

// Seed 1 makes the state 2745024 after the first draw. The second draw gives 3357800067, and the
// float uses its upper 16 bits: 3357800067 / 65536 is 51235, and 51235 * 65537 / 2^32 is about
// 0.7818. Any change to the constants or to the number of steps per call breaks these values.
TEST_F(Services, GeneratorGivesItsExactSequence) {
  e->SeedRandom(1);
  EXPECT_EQ(e->RandomInt(0, 9), 9);
  EXPECT_EQ(g_randomState, 2745024u);
  EXPECT_EQ(e->RandomFloat(0.0f, 1.0f), static_cast<float>(51235.0 * 65537.0 / 4294967296.0));
  EXPECT_EQ(g_randomState, 3357800067u);
  EXPECT_NEAR(static_cast<double>(static_cast<float>(51235.0 * 65537.0 / 4294967296.0)), 0.7818, 1e-4);
}

TEST_F(Services, GeneratorBoundaries) {
  // Seeds whose next state is 0 (u = 0) and 0xFFFF0000 (u = 65535).
  const struct {
    // For u = 65535 the product 65535 * 65537 is 2^32 - 1, and its ratio to 2^32 rounds to 1.0f.
    // The upper bound can therefore come up, and callers must not treat it as excluded.
    uint32_t seed;
    float min, max, expected;
  } cases[] = {{2708534849u, 3.5f, 9.0f, 3.5f},
               {1880880705u, 0.0f, 1.0f, 1.0f},
               {1880880705u, 10.0f, 20.0f, 20.0f},
               {2708534849u, -4.0f, -4.0f, -4.0f}};
  for (const auto& c : cases) {
    e->SeedRandom(c.seed);
    EXPECT_EQ(e->RandomFloat(c.min, c.max), c.expected) << c.seed;
  }
}

TEST_F(Services, RandomIntSpans) {
  e->SeedRandom(7);
  const uint32_t before = g_randomState;
  // A span of one value leaves no choice, but the state still advances, so the later sequence does
  // not depend on the range asked for.
  EXPECT_EQ(e->RandomInt(5, 5), 5);
  EXPECT_NE(g_randomState, before);  // still advances
  bool seen[4] = {};
  for (int i = 0; i < 1000; ++i) {
    const int r = e->RandomInt(0, 3);
    ASSERT_GE(r, 0);
    ASSERT_LE(r, 3);
    seen[r] = true;
  }
  EXPECT_TRUE(seen[0] && seen[1] && seen[2] && seen[3]);
  // An empty or inverted span gives min rather than a division by zero.
  EXPECT_EQ(e->RandomInt(1, 0), 1);
  EXPECT_EQ(e->RandomInt(10, -10), 10);
  // The whole int range is a span of 2^32: every value may come.
  e->SeedRandom(1);
  // 0x80000000 is the bit pattern of INT_MIN. Adding the offset 2744979 in unsigned arithmetic
  // avoids signed overflow, and the cast gives INT_MIN + 2744979.
  EXPECT_EQ(e->RandomInt(INT_MIN, INT_MAX), static_cast<int>(2744979u + 0x80000000u));
  e->SeedRandom(1);
  // -5 to 4 holds ten values like 0 to 9, so seed 1 gives the same offset 9.
  EXPECT_EQ(e->RandomInt(-5, 4), -5 + 9);
}

TEST_F(Services, SeedZeroTakesTheClockAndStateOutlivesTheInstance) {
  hs.clock.Set(123456);
  // Reading the clock normally costs virtual time. Without this the seed might not be exactly
  // 123456.
  hs.clock.readCostUs = 0;
  e->SeedRandom(0);
  EXPECT_EQ(g_randomState, 123456u);
  e->SeedRandom(1);
  // The state is a global, so releasing the engine and acquiring a new one neither resets nor
  // reseeds it. TearDown releases the new instance.
  e->Release();
  e = AcquireImpl();
  EXPECT_EQ(g_randomState, 1u);
  EXPECT_EQ(e->RandomInt(0, 9), 9);
}

TEST_F(Services, BatteryFromPowerStatus) {
  using platform::PowerState;
  // The value is -1 while no battery is being drained, even if a percentage is known, and -2 when
  // the status is unknown. On battery it is the percentage, or 255 if there is none.
  const struct {
    PowerState state;
    int percent;
    int battery;
  } cases[] = {{PowerState::Charging, 50, -1},  {PowerState::Charged, 100, -1}, {PowerState::NoBattery, -1, -1},
               {PowerState::Unknown, -1, -2},   {PowerState::OnBattery, 37, 37}, {PowerState::OnBattery, -1, 255},
               {PowerState::OnBattery, 0, 0}};
  EXPECT_EQ(e->GetState(VORN_BATTERY), -2);
  for (const auto& c : cases) {
    hs.system.power = c.state;
    hs.system.powerPercent = c.percent;
    e->RefreshBattery();
    EXPECT_EQ(e->GetState(VORN_BATTERY), c.battery);
  }
}

TEST_F(Services, OpenExternalPassesTheTargetAsOneArgument) {
  // Spaces, semicolons and substitutions would be split or run by a shell. The address must reach
  // the program as one unchanged argument.
  const std::string address = "https://example.org/a b; rm -rf x $(touch y) `z`";
  EXPECT_TRUE(e->OpenExternal(address.c_str()));
  ASSERT_EQ(hs.system.spawns.size(), 1u);
  EXPECT_EQ(hs.system.spawns[0].path, "xdg-open");
  ASSERT_EQ(hs.system.spawns[0].args.size(), 1u);
  EXPECT_EQ(hs.system.spawns[0].args[0], address);

  // A failed start is reported to the caller, although the attempt was made and counted.
  hs.system.spawnResult = false;
  EXPECT_FALSE(e->OpenExternal("mailto:someone@example.org"));
  EXPECT_EQ(hs.system.spawns.size(), 2u);
}

TEST_F(Services, OpenExternalOfALocalFile) {
  EXPECT_FALSE(e->OpenExternal("no-such-file-here.txt"));
  EXPECT_FALSE(e->OpenExternal(""));
  EXPECT_FALSE(e->OpenExternal(nullptr));
  EXPECT_TRUE(hs.system.spawns.empty());

  // mkdtemp writes the final name over the X characters, so this has to be a writable array.
  char dir[] = "/tmp/nereon-open-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  { std::ofstream("-looks-like-an-option.txt") << "x"; }
  EXPECT_TRUE(e->OpenExternal("-looks-like-an-option.txt"));
  ASSERT_EQ(hs.system.spawns.size(), 1u);
  // The ./ prefix keeps xdg-open from taking a name with a leading dash for an option.
  EXPECT_EQ(hs.system.spawns[0].args[0], "./-looks-like-an-option.txt");
  std::remove("-looks-like-an-option.txt");
  // The working directory belongs to the whole process, so it is restored for later tests and
  // before the directory is removed.
  std::filesystem::current_path(old);
  std::filesystem::remove(dir);
}

}  // namespace

namespace {

class TickCount : public HeadlessTest {};

TEST_F(TickCount, IsTheEnginesClock) {
  // With free reads the clock moves only through Set and Advance, so the second value is exactly
  // 4242 + 8.
  hs.clock.readCostUs = 0;
  hs.clock.Set(4242);
  EXPECT_EQ(vornTickCount(), 4242u);
  hs.clock.Advance(8);
  EXPECT_EQ(vornTickCount(), 4250u);
}

}  // namespace
