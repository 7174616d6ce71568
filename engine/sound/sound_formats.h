// OpenAL buffer formats as the sound files map onto them.
#pragma once

constexpr int kAlFormatMono8 = 0x1100;
constexpr int kAlFormatMono16 = 0x1101;
constexpr int kAlFormatStereo8 = 0x1102;
constexpr int kAlFormatStereo16 = 0x1103;
