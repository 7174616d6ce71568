// Whole reads and writes over a pipe, where the kernel hands data over in
// pieces: a read that arrives in parts, a write larger than the pipe holds.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/pack/full_io.h"

namespace {

struct Pipe {
  Pipe() { EXPECT_EQ(pipe(fd), 0); }
  ~Pipe() {
    CloseRead();
    CloseWrite();
  }
  void CloseRead() {
    if (fd[0] >= 0) close(fd[0]);
    fd[0] = -1;
  }
  void CloseWrite() {
    if (fd[1] >= 0) close(fd[1]);
    fd[1] = -1;
  }
  int fd[2] = {-1, -1};
};

std::vector<unsigned char> Pattern(size_t n) {
  std::vector<unsigned char> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<unsigned char>(i * 7 + i / 251);
  return v;
}

TEST(FullIo, ReadGathersPiecesUntilTheCountOrTheEnd) {
  Pipe p;
  const std::vector<unsigned char> data = Pattern(3000);
  std::thread writer([&] {
    // Three pieces with pauses: each read() returns only what has come.
    for (size_t at = 0; at < data.size(); at += 1000) {
      ASSERT_EQ(write(p.fd[1], data.data() + at, 1000), 1000);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    p.CloseWrite();
  });
  std::vector<unsigned char> got(2500);
  EXPECT_EQ(vorn::ReadFull(p.fd[0], got.data(), got.size()), 2500);
  EXPECT_TRUE(std::equal(got.begin(), got.end(), data.begin()));
  // The rest is shorter than asked: the count says how much, not an error.
  EXPECT_EQ(vorn::ReadFull(p.fd[0], got.data(), got.size()), 500);
  EXPECT_TRUE(std::equal(got.begin(), got.begin() + 500, data.begin() + 2500));
  writer.join();
}

TEST(FullIo, WriteCarriesOnPastPartialWrites) {
  Pipe p;
  // Far more than a pipe holds: write() takes it a piece at a time.
  const std::vector<unsigned char> data = Pattern(1 << 20);
  std::vector<unsigned char> got(data.size());
  ssize_t read = 0;
  std::thread reader([&] { read = vorn::ReadFull(p.fd[0], got.data(), got.size()); });
  EXPECT_TRUE(vorn::WriteFull(p.fd[1], data.data(), data.size()));
  p.CloseWrite();
  reader.join();
  EXPECT_EQ(read, static_cast<ssize_t>(data.size()));
  EXPECT_EQ(got, data);
}

TEST(FullIo, ErrorsReportFailureWithErrno) {
  Pipe p;
  p.CloseRead();
  unsigned char byte = 1;
  const auto old = std::signal(SIGPIPE, SIG_IGN);
  errno = 0;
  EXPECT_FALSE(vorn::WriteFull(p.fd[1], &byte, 1));
  EXPECT_EQ(errno, EPIPE);
  std::signal(SIGPIPE, old);
  errno = 0;
  EXPECT_EQ(vorn::ReadFull(-1, &byte, 1), -1);
  EXPECT_EQ(errno, EBADF);
}

TEST(FullIo, ReadAtStartsAtTheOffsetAndLeavesThePosition) {
  char name[] = "/tmp/full_io_XXXXXX";
  const int fd = mkstemp(name);
  ASSERT_GE(fd, 0);
  unlink(name);
  const std::vector<unsigned char> data = Pattern(100);
  ASSERT_TRUE(vorn::WriteFull(fd, data.data(), data.size()));
  ASSERT_EQ(lseek(fd, 10, SEEK_SET), 10);
  unsigned char got[30];
  EXPECT_EQ(vorn::ReadFullAt(fd, got, sizeof got, 80), 20);  // 20 left before the end
  EXPECT_TRUE(std::equal(got, got + 20, data.begin() + 80));
  EXPECT_EQ(lseek(fd, 0, SEEK_CUR), 10);
  close(fd);
}

}  // namespace
