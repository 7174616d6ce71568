// The diagnostic log: each distinct line once, a sink in place of standard
// error, quiet mode, and the platform layer's reports landing in it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/diag_log.h"
#include "platform/failure_report.h"
#include "support/diag_lines.h"

namespace {

// Each line is said once per process; every test starts afresh so that a
// test reading standard error sees the lines its own run causes.
class FreshLinesEachTest : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { vorn::ForgetDiagLines(); }
};
const bool g_freshLines = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshLinesEachTest);
  return true;
}();

class DiagLogTest : public ::testing::Test {
 protected:
  DiagLines log;
  std::vector<std::string>& lines = log.lines;
};

TEST_F(DiagLogTest, EachDistinctLineOnce) {
  vorn::DiagLog("texture \"%s\" not found", "a.png");
  vorn::DiagLog("texture \"%s\" not found", "a.png");
  vorn::DiagLog("texture \"%s\" not found", "b.png");
  EXPECT_EQ(lines, (std::vector<std::string>{"texture \"a.png\" not found", "texture \"b.png\" not found"}));
  vorn::ForgetDiagLines();
  vorn::DiagLog("texture \"%s\" not found", "a.png");
  EXPECT_EQ(lines.size(), 3u);
}

TEST_F(DiagLogTest, PlatformReportsGoThroughTheLog) {
  platform::ReportFailure("shader: %d errors", 2);
  platform::ReportFailure("shader: %d errors", 2);
  EXPECT_EQ(lines, std::vector<std::string>{"shader: 2 errors"});
}

TEST_F(DiagLogTest, QuietSilencesStandardErrorOnly) {
  vorn::SetDiagSink({});
  vorn::SetDiagQuiet(true);
  ::testing::internal::CaptureStderr();
  vorn::DiagLog("pack \"x\" missing");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  vorn::SetDiagQuiet(false);
  ::testing::internal::CaptureStderr();
  vorn::DiagLog("pack \"y\" missing");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "pack \"y\" missing\n");
}

TEST_F(DiagLogTest, LongLinesAreCutNotOverrun) {
  const std::string huge(5000, 'x');
  vorn::DiagLog("%s", huge.c_str());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].size(), 1023u);
}

}  // namespace
