// Unpacking one large archive entry by each method, through the archive
// reader (open, read, decode) and by calling the library directly on the
// same packed bytes in memory.
#include <benchmark/benchmark.h>
#include <bzlib.h>
#include <stdlib.h>
#include <ucl/ucl.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/pack/grf_file_system.h"
#include "engine/pack/grf_format.h"
#include "engine/pack/grf_writer.h"

namespace fs = std::filesystem;

namespace {

// 4 MiB (4,194,304 bytes) unpacked. Both benchmarks compare or size their output by it, so it must
// stay the exact length of the payload.
constexpr size_t kEntrySize = 4u << 20;

// Something between text and image data: runs of text with noise between.
std::vector<unsigned char> Payload() {
  // The fixed seed gives the same bytes on every run, so timings can be compared. Each round adds
  // a text line of about 43 bytes and 24 random ones, and the last may run past the end, hence the
  // resize.
  std::vector<unsigned char> bytes;
  bytes.reserve(kEntrySize);
  std::mt19937 rng(11);
  while (bytes.size() < kEntrySize) {
    const std::string line = "SPRITE \"bubble_" + std::to_string(rng() % 1000) + "\" { RECT = 0, 0, 32, 32 }\n";
    bytes.insert(bytes.end(), line.begin(), line.end());
    for (int i = 0; i < 24; ++i) bytes.push_back(static_cast<unsigned char>(rng()));
  }
  bytes.resize(kEntrySize);
  return bytes;
}

struct Archive {
  std::string path;
  std::vector<unsigned char> packed;  // the entry's stored bytes
};

// One archive per method in a temporary folder, made once.
const Archive& ArchiveFor(uint32_t method) {
  // Never destroyed: the clean-up at exit still reads the path.
  static const std::vector<Archive>* archives = [] {
    // mkdtemp writes the folder's real name over the X's in place, so pattern is the folder's path
    // from here on.
    std::string pattern = (fs::temp_directory_path() / "archive_bench_XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    const std::vector<unsigned char> payload = Payload();
    auto* all = new std::vector<Archive>;
    // The result is indexed by method number, so this list must stay in the order of those
    // numbers, starting at 0.
    for (uint32_t m : {kGrfZlib, kGrfUcl, kGrfBzip2}) {
      GrfWriter writer(m);
      std::string error;
      Archive a;
      a.path = pattern + "/archive" + std::to_string(m);
      if (!writer.Add("big.bin", payload, true, &error) || !writer.Save(a.path, &error)) std::abort();
      std::vector<unsigned char> bytes;
      if (!writer.Build(&bytes, &error)) std::abort();
      // The first directory entry is decoded just behind the header; its offset counts from the
      // start of the built image, so the packed bytes are [offset, offset + packedSize).
      const GrfEntry e = GrfDecodeEntry(&bytes[kGrfHeaderSize]);
      if (e.packedSize == 0) std::abort();
      a.packed.assign(bytes.begin() + e.offset, bytes.begin() + e.offset + e.packedSize);
      all->push_back(std::move(a));
    }
    // Registered while the static is being set, but run at exit, when the inner ArchiveFor call
    // just returns the finished list. The error_code overload keeps a failed removal from throwing
    // out of the handler.
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(fs::path(ArchiveFor(kGrfZlib).path).parent_path(), ec);
    });
    return all;
  }();
  return (*archives)[method];
}

void BM_ArchiveRead(benchmark::State& state) {
  const uint32_t method = static_cast<uint32_t>(state.range(0));
  // Made once outside the timed loop. ReadFile hands over a malloc'd buffer, so every iteration
  // also pays for the allocation and the free.
  GrfFileSystem archive(ArchiveFor(method).path);
  for (auto _ : state) {
    int size = 0;
    char* buffer = archive.ReadFile("big.bin", &size);
    if (!buffer || static_cast<size_t>(size) != kEntrySize) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(buffer);
    std::free(buffer);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kEntrySize));
  state.SetLabel(method == kGrfZlib ? "zlib" : method == kGrfUcl ? "ucl" : "bzip2");
}

void BM_LibraryDecode(benchmark::State& state) {
  const uint32_t method = static_cast<uint32_t>(state.range(0));
  const std::vector<unsigned char>& src = ArchiveFor(method).packed;
  // One output buffer serves all iterations, so allocation is not timed here, unlike in
  // BM_ArchiveRead.
  std::vector<unsigned char> dst(kEntrySize + kGrfSpare);
  if (method == kGrfUcl && ucl_init() != UCL_E_OK) state.SkipWithError("ucl_init");
  for (auto _ : state) {
    bool ok = false;
    if (method == kGrfZlib) {
      // The length is capacity on the way in and bytes written on the way out, so each decoder
      // gets it afresh every iteration.
      uLongf n = dst.size();
      ok = uncompress(dst.data(), &n, src.data(), src.size()) == Z_OK;
    } else if (method == kGrfUcl) {
      ucl_uint n = static_cast<ucl_uint>(dst.size());
      ok = ucl_nrv2b_decompress_safe_8(const_cast<unsigned char*>(src.data()), static_cast<ucl_uint>(src.size()),
                                       dst.data(), &n, nullptr) == UCL_E_OK;
    } else {
      unsigned int n = static_cast<unsigned int>(dst.size());
      // The trailing 1, 0 select bzip2's low-memory decoder, which is slower than its default, and
      // no diagnostic output.
      ok = BZ2_bzBuffToBuffDecompress(reinterpret_cast<char*>(dst.data()), &n,
                                      const_cast<char*>(reinterpret_cast<const char*>(src.data())),
                                      static_cast<unsigned int>(src.size()), 1, 0) == BZ_OK;
    }
    if (!ok) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(dst.data());
  }
  // Counted in unpacked bytes, so the rates of the three methods compare directly whatever their
  // packed sizes.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kEntrySize));
  state.SetLabel(method == kGrfZlib ? "zlib" : method == kGrfUcl ? "ucl" : "bzip2");
}

}  // namespace

BENCHMARK(BM_ArchiveRead)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryDecode)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
