// Small file helpers of the generator: whole-file reads and writes, folders.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

// The seven pack folders of the working directory, in the order the game
// attaches them after the directory itself (the last is searched first).
extern const char* const kPackFolders[7];

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* out);
bool ReadTextFile(const std::string& path, std::string* out);
// Writes atomically enough for a build step: a temporary file, then rename.
// Parent folders are made as needed.
bool WriteWholeFile(const std::string& path, const void* data, size_t size);
bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& data);
bool MakeFolders(const std::string& path);
bool FileExists(const std::string& path);
bool IsDirectory(const std::string& path);
// Every regular file below root, as paths relative to it with '/', sorted.
std::vector<std::string> ListFilesBelow(const std::string& root);
std::string JoinPath(const std::string& a, const std::string& b);

}  // namespace datagen
