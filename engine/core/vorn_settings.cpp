/*
 * Chooses a default window size from the desktop width and stores the settings that need more than
 * a plain assignment: a bounded caption copy and a step derived from the frame rate.
 */
#include "engine/core/vorn_settings.h"

#include <cstring>
#include <utility>

namespace {

void DefaultSizeForDesktop(int desktopWidth, int* w, int* h) {
  if (desktopWidth < 640) {
    *w = 400, *h = 300;
  } else if (desktopWidth <= 800) {
    *w = 640, *h = 480;
  } else if (desktopWidth > 1024) {
    *w = 1024, *h = 768;
  } else {
    *w = 800, *h = 600;
  }
}

}  // namespace

void vornSettings::Init(int desktopWidth, std::string programFolder) {
  DefaultSizeForDesktop(desktopWidth, &m_width, &m_height);
  if (programFolder.size() <= kMaxProgramFolder) m_programFolder = std::move(programFolder);
}

void vornSettings::SetCaption(const char* text) {
  if (!text) text = "";
  std::strncpy(m_caption, text, sizeof m_caption - 1);
  m_caption[sizeof m_caption - 1] = '\0';
}

void vornSettings::SetFrameRate(int rate) {
  m_frameRate = rate;
  // Whole milliseconds: 60 gives 16, and a rate above 1000 gives 0, which means no fixed step.
  m_frameStep = rate > 0 ? static_cast<uint32_t>(1000 / rate) : 0;
}
