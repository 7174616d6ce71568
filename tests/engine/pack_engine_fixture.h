// The engine over the headless platform and a temporary working directory,
// with no packs attached: the fixture of the pack slot tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/c_vorn.h"
#include "pack_fixture.h"
#include "support/headless_fixture.h"

namespace pack_test {

class PackEngineTest : public HeadlessTest {
 protected:
  PackEngineTest() : m_cwd(m_dir.path()) {}
  void SetUp() override {
    HeadlessTest::SetUp();
    m_engine = AcquireEngine(1);
    ASSERT_NE(m_engine, nullptr);
    m_engine->DropAllPacks();
  }
  void TearDown() override {
    if (m_engine) {
      m_engine->DropAllPacks();
      m_engine->Release();
    }
    HeadlessTest::TearDown();
  }
  // The file's bytes read through the packs; "(none)" when no pack has it.
  std::string Read(const char* name) {
    int size = 12345;
    char* buffer = m_engine->ReadPackFile(name, &size);
    if (!buffer) {
      EXPECT_EQ(size, 0) << name;
      return "(none)";
    }
    EXPECT_EQ(buffer[size], '\0') << "a NUL follows the data of " << name;
    std::string bytes(buffer, static_cast<size_t>(size));
    m_engine->FreePackFile(buffer);
    return bytes;
  }

  TempDir m_dir;
  ScopedCwd m_cwd;
  c_VORN* m_engine = nullptr;
};

}  // namespace pack_test
