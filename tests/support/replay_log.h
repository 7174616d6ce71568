// A recorded run of the application: per frame the input messages injected
// in it and the screenshots taken at its start, then the frame at which the
// run ended by itself. One line each, in frame order:
//
//   # a comment
//   <frame> move <x> <y>
//   <frame> down <button> <x> <y>        (up: the same)
//   <frame> keydown <vk> <mods>          (keyup: the same)
//   <frame> close
//   <frame> shot <name>
//   <frame> end
//
// Positions are client pixels of the 1024 x 768 window; button, vk and mods
// are the platform's values (platform/window.h). Frames count from 1; what
// is injected in a frame reaches the engine at its next pump.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/window.h"

struct ReplayLog {
  std::multimap<int, platform::Message> input;
  std::map<int, std::string> shots;
  int endFrame = 0;

  std::string Write(const std::string& comment) const;
  // Null with the reason in *error for a line it cannot read.
  static std::optional<ReplayLog> Parse(const std::string& text, std::string* error);
};

// A screenshot as kept in tests: the frame box-filtered down by kShotScale.
struct ReplayPicture {
  static constexpr int kShotScale = 4;
  int width = 0, height = 0;
  std::vector<uint32_t> px;  // 0xFFRRGGBB, top row first

  uint32_t At(int x, int y) const { return px[static_cast<size_t>(y) * width + x]; }
  static std::optional<ReplayPicture> FromBmp(const std::string& path);  // the engine's screenshot
  static std::optional<ReplayPicture> FromPng(const std::string& path);
  ReplayPicture Downscaled() const;
  bool WritePng(const std::string& path) const;
};

// Pixels whose largest channel difference exceeds the tolerance; the
// picture shows them: red where they differ, the expected picture dimmed
// elsewhere.
struct ReplayDiff {
  int differing = 0;
  int worst = 0;
  ReplayPicture picture;
};
ReplayDiff ComparePictures(const ReplayPicture& expected, const ReplayPicture& actual, int tolerance);

std::vector<uint8_t> ReadFileBytes(const std::string& path);
bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);
