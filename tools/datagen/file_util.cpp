/*
 * Wraps file streams and std::filesystem so that callers handle whole files and get failure as a
 * plain false. Writing makes the parent folders, fills a temporary file and renames it over the
 * target, while reading sizes the buffer from the file's length first.
 */
#include "tools/datagen/file_util.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace datagen {

const char* const kPackFolders[7] = {"data", "sound", "script", "levels", "image", "lang", "font"};

namespace fs = std::filesystem;

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  std::streamoff size = in.tellg();
  if (size < 0) return false;
  in.seekg(0, std::ios::beg);
  out->resize(static_cast<size_t>(size));
  if (size > 0) in.read(reinterpret_cast<char*>(out->data()), size);
  // An empty file is a successful read with an empty buffer.
  return static_cast<bool>(in) || size == 0;
}

bool ReadTextFile(const std::string& path, std::string* out) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, &bytes)) return false;
  out->assign(bytes.begin(), bytes.end());
  return true;
}

bool MakeFolders(const std::string& path) {
  if (path.empty()) return true;
  std::error_code ec;
  fs::create_directories(path, ec);
  // An error is forgiven if the folder exists after all, since that is what the caller needs.
  return !ec || fs::is_directory(path);
}

bool WriteWholeFile(const std::string& path, const void* data, size_t size) {
  fs::path p(path);
  if (p.has_parent_path() && !MakeFolders(p.parent_path().string())) return false;
  // The temporary file sits beside the target, so the rename stays within one folder and a failed
  // write leaves the old target in place.
  std::string tmp = path + ".tmp";
  {
    // The stream lives only in this inner block, so it is closed before the rename.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    if (size) out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) return false;
  }
  std::error_code ec;
  fs::rename(tmp, path, ec);
  return !ec;
}

bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& data) {
  return WriteWholeFile(path, data.data(), data.size());
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool IsDirectory(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

std::vector<std::string> ListFilesBelow(const std::string& root) {
  std::vector<std::string> files;
  std::error_code ec;
  // A missing root gives an empty list, not an error.
  if (!fs::is_directory(root, ec)) return files;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->is_regular_file(ec)) files.push_back(fs::relative(it->path(), root, ec).generic_string());
  }
  // Directory iteration has no fixed order, so sorting makes the result repeatable.
  std::sort(files.begin(), files.end());
  return files;
}

std::string JoinPath(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (a.back() == '/') return a + b;
  return a + "/" + b;
}

}  // namespace datagen
