/*
 * Turns recorded input and screenshot marks into a line-based text log and back, and loads,
 * shrinks, saves and compares the pictures that go with them. Write and Parse share one grammar, a
 * frame number, a kind and its arguments, so a change to one needs the same change in the other.
 * Both picture loaders give top-down 0xAARRGGBB pixels with full alpha, which lets a BMP be
 * compared with a PNG. Failures come back as an empty optional, an empty vector or false.
 */
#include "support/replay_log.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/image/png_reader.h"
#include "support/png_maker.h"

using platform::Message;
using platform::MessageKind;

std::string ReplayLog::Write(const std::string& comment) const {
  std::ostringstream out;
  std::istringstream lines(comment);
  for (std::string line; std::getline(lines, line);) out << "# " << line << "\n";
  // Shots and input of one frame: the shot first, as the replay takes it.
  auto in = input.begin();
  auto shot = shots.begin();
  // Merges two sequences ordered by frame. With shots at 5 and input at 5 and 7, the lines come
  // out as shot 5, input 5, input 7; once one sequence runs out, the other is written to its end.
  while (in != input.end() || shot != shots.end()) {
    if (shot != shots.end() && (in == input.end() || shot->first <= in->first)) {
      out << shot->first << " shot " << shot->second << "\n";
      ++shot;
      continue;
    }
    const Message& m = in->second;
    out << in->first << ' ';
    switch (m.kind) {
      case MessageKind::MouseMove: out << "move " << m.x << ' ' << m.y; break;
      case MessageKind::ButtonDown: out << "down " << m.key << ' ' << m.x << ' ' << m.y; break;
      case MessageKind::ButtonUp: out << "up " << m.key << ' ' << m.x << ' ' << m.y; break;
      case MessageKind::KeyDown: out << "keydown " << m.key << ' ' << m.mods; break;
      case MessageKind::KeyUp: out << "keyup " << m.key << ' ' << m.mods; break;
      case MessageKind::Close: out << "close"; break;
      default: out << "# unrecorded message"; break;
    }
    out << "\n";
    ++in;
  }
  out << endFrame << " end\n";
  return out.str();
}

// Stops at the first bad line and returns nothing, not a partial log. The error pointer may be
// null.
std::optional<ReplayLog> ReplayLog::Parse(const std::string& text, std::string* error) {
  ReplayLog log;
  std::istringstream lines(text);
  int number = 0;
  bool ended = false;
  for (std::string line; std::getline(lines, line);) {
    // Blank and comment lines count too, so the number in an error matches what a text editor
    // shows.
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream f(line);
    int frame = 0;
    std::string kind;
    const auto fail = [&](const char* why) {
      if (error) *error = "line " + std::to_string(number) + ": " + why + ": " + line;
      return std::nullopt;
    };
    if (!(f >> frame >> kind) || frame < 1) return fail("no frame and kind");
    // Comments and blank lines may still follow the end line, since they are skipped before this
    // check.
    if (ended) return fail("after the end");
    Message m;
    if (kind == "move" || kind == "down" || kind == "up") {
      if (kind != "move" && !(f >> m.key)) return fail("no button");
      if (!(f >> m.x >> m.y) || m.x < 0 || m.y < 0 || m.x > 8192 || m.y > 8192) return fail("bad position");
      m.kind = kind == "move" ? MessageKind::MouseMove : kind == "down" ? MessageKind::ButtonDown : MessageKind::ButtonUp;
    } else if (kind == "keydown" || kind == "keyup") {
      if (!(f >> m.key >> m.mods) || m.key < 0 || m.key > 255) return fail("bad key");
      m.kind = kind == "keydown" ? MessageKind::KeyDown : MessageKind::KeyUp;
    } else if (kind == "close") {
      m.kind = MessageKind::Close;
    } else if (kind == "shot") {
      std::string name;
      // Names are limited to lower-case letters, digits and underscores, which keeps path
      // separators and dots out of them.
      if (!(f >> name) || name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") != std::string::npos)
        return fail("bad shot name");
      // A second shot on the same frame replaces the first.
      log.shots[frame] = name;
      continue;
    } else if (kind == "end") {
      log.endFrame = frame;
      ended = true;
      continue;
    } else {
      return fail("unknown kind");
    }
    std::string rest;
    if (f >> rest) return fail("extra words");
    log.input.emplace(frame, m);
  }
  // A log without its end line is rejected, so a file cut off between two lines is not taken for a
  // shorter recording.
  if (!ended) {
    if (error) *error = "no end line";
    return std::nullopt;
  }
  return log;
}

// A file that cannot be opened gives an empty vector, the same as an empty file; the picture
// loaders reject both.
std::vector<uint8_t> ReadFileBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), {});
}

bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(f);
}

namespace {
// The caller must make sure that four bytes exist at this offset. The top byte is widened to
// unsigned before the shift so that a value of 128 or more does not land in the sign bit of an
// int.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
}  // namespace

std::optional<ReplayPicture> ReplayPicture::FromBmp(const std::string& path) {
  const std::vector<uint8_t> b = ReadFileBytes(path);
  // The 54 bytes cover both standard headers, so the fixed offsets read below are in range. Only
  // 24 bits per pixel is accepted.
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || (b[28] | b[29] << 8) != 24) return std::nullopt;
  ReplayPicture p;
  p.width = static_cast<int>(Le32(b, 18));
  p.height = static_cast<int>(Le32(b, 22));
  const size_t offset = Le32(b, 10);
  // A height stored as negative, which marks a top-down BMP, is turned away here, so the row flip
  // below can assume bottom-up rows.
  if (p.width <= 0 || p.height <= 0 || p.width > 8192 || p.height > 8192) return std::nullopt;
  // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
  const size_t stride = (static_cast<size_t>(p.width) * 3 + 3) / 4 * 4;
  // Checking the offset first keeps the unsigned subtraction from wrapping. The last row must be
  // there with its padding too.
  if (offset > b.size() || (b.size() - offset) / stride < static_cast<size_t>(p.height)) return std::nullopt;
  p.px.resize(static_cast<size_t>(p.width) * p.height);
  for (int y = 0; y < p.height; ++y) {
    // The file stores the bottom row first, so y = 0 reads the last stored row.
    const uint8_t* row = b.data() + offset + static_cast<size_t>(p.height - 1 - y) * stride;
    for (int x = 0; x < p.width; ++x)
      p.px[static_cast<size_t>(y) * p.width + x] = 0xFF000000u | row[3 * x + 2] << 16 | row[3 * x + 1] << 8 | row[3 * x];
  }
  return p;
}

std::optional<ReplayPicture> ReplayPicture::FromPng(const std::string& path) {
  const std::vector<uint8_t> b = ReadFileBytes(path);
  platform::image::Image img;
  if (b.empty() || !platform::image::DecodePng(b.data(), b.size(), &img)) return std::nullopt;
  ReplayPicture p;
  p.width = img.width;
  p.height = img.height;
  p.px = std::move(img.pixels);
  // Alpha is forced to opaque because a BMP carries none.
  for (uint32_t& c : p.px) c |= 0xFF000000u;
  return p;
}

// Averages each block of kShotScale by kShotScale pixels, channel by channel. Columns and rows
// left over at the right and bottom edges are dropped by the integer division.
ReplayPicture ReplayPicture::Downscaled() const {
  ReplayPicture out;
  const int s = kShotScale;
  out.width = width / s;
  out.height = height / s;
  out.px.resize(static_cast<size_t>(out.width) * out.height);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      uint32_t sum[3] = {};
      for (int dy = 0; dy < s; ++dy)
        for (int dx = 0; dx < s; ++dx) {
          const uint32_t c = At(x * s + dx, y * s + dy);
          for (int ch = 0; ch < 3; ++ch) sum[ch] += c >> (8 * ch) & 0xFF;
        }
      uint32_t c = 0xFF000000u;
      // Adding half the divisor rounds to nearest: with a scale of 2, a sum of 10 gives (10 + 2) /
      // 4 = 3, where plain division would give 2.
      for (int ch = 0; ch < 3; ++ch) c |= (sum[ch] + s * s / 2) / (s * s) << (8 * ch);
      out.px[static_cast<size_t>(y) * out.width + x] = c;
    }
  return out;
}

bool ReplayPicture::WritePng(const std::string& path) const {
  return WriteFileBytes(path, testpng::Make(width, height, px, testpng::Kind::Rgb));
}

ReplayDiff ComparePictures(const ReplayPicture& expected, const ReplayPicture& actual, int tolerance) {
  ReplayDiff d;
  if (expected.width != actual.width || expected.height != actual.height) {
    // Pictures of different sizes cannot be paired pixel by pixel, so the larger area counts as
    // differing in full.
    d.differing = std::max(expected.width * expected.height, actual.width * actual.height);
    d.worst = 255;
    d.picture = actual;
    return d;
  }
  d.picture = expected;
  for (size_t i = 0; i < expected.px.size(); ++i) {
    int worst = 0;
    for (int ch = 0; ch < 3; ++ch)
      worst = std::max(worst, std::abs(static_cast<int>(expected.px[i] >> (8 * ch) & 0xFF) -
                                       static_cast<int>(actual.px[i] >> (8 * ch) & 0xFF)));
    // The worst difference is kept even when it is within the tolerance; a pixel counts as
    // differing only above it, and alpha is not compared.
    d.worst = std::max(d.worst, worst);
    if (worst > tolerance) {
      ++d.differing;
      d.picture.px[i] = 0xFFFF0000u;
    } else {
      const uint32_t c = expected.px[i];
      // Matching pixels are dimmed to a quarter so the red ones stand out. The mask removes bits
      // shifted in from the neighbouring channel: 0xFF8040 becomes 0x3F2010.
      d.picture.px[i] = 0xFF000000u | ((c >> 2) & 0x3F3F3F);
    }
  }
  return d;
}
