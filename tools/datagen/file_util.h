// Small file helpers of the generator: whole-file reads and writes, folders.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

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
// A data name ("gui\cursor.png") as a relative host path ("gui/cursor.png").
std::string DataNameToPath(const std::string& name);
std::string JoinPath(const std::string& a, const std::string& b);

}  // namespace datagen
