// The window title: the first line of a text file in the working directory.
#pragma once

#include <string>

constexpr const char* kDefaultTitle = "Nereon v1.0";
constexpr int kMaxTitleLength = 255;

// At most kMaxTitleLength characters of the file's first line, without its
// line end (LF, CR LF or CR); kDefaultTitle when the file is missing, is not a
// regular file (a FIFO there never blocks) or holds nothing to read.
std::string ReadWindowTitle(const char* fileName = "GameName.txt");
