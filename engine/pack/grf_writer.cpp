// GrfWriter: the archive format's writer.
#include "engine/pack/grf_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/pack/full_io.h"
#include "engine/pack/grf_codecs.h"
#include "engine/pack/grf_name_crc.h"
#include "engine/pack/pack_paths.h"

namespace {

bool Fail(std::string* error, const std::string& message) {
  if (error) *error = message;
  return false;
}

}  // namespace

bool GrfWriter::Add(const std::string& name, std::vector<unsigned char> data, bool pack, std::string* error) {
  // The checks, the hash and the stored name all use the canonical form, so two spellings that
  // GrfCanonicalName maps to one name count as the same file.
  const std::string canonical = GrfCanonicalName(name.c_str());
  if (canonical.empty() || canonical.size() > static_cast<size_t>(kMaxPackName)) {
    return Fail(error, "bad file name: \"" + name + "\"");
  }
  if (!IsSafePackName(canonical.c_str())) return Fail(error, "file name leaves the archive: \"" + name + "\"");
  if (data.size() > kGrfMaxEntrySize) return Fail(error, "file too large: \"" + name + "\"");
  const uint32_t hash = GrfNameCrc(canonical.c_str());
  // Build writes the hash but not the name, so two names with one hash could not be told apart in
  // the archive. Both cases are refused here, before m_files changes.
  for (const File& f : m_files) {
    if (f.hash != hash) continue;
    if (f.name == canonical) return Fail(error, "file added twice: \"" + name + "\"");
    return Fail(error, "file names \"" + f.name + "\" and \"" + canonical + "\" have the same hash");
  }
  m_files.push_back(File{canonical, hash, std::move(data), pack});
  return true;
}

bool GrfWriter::Build(std::vector<unsigned char>* out, std::string* error) const {
  if (m_method != kGrfZlib && m_method != kGrfUcl && m_method != kGrfBzip2) {
    return Fail(error, "unknown compression method");
  }
  // The directory's size is known before any data is placed, so it is reserved as zeros and filled
  // in entry by entry. With two unpacked files of 100 and 40 bytes, the first gets offset
  // directoryEnd and the second directoryEnd + 100.
  const size_t directoryEnd = kGrfHeaderSize + kGrfEntrySize * m_files.size();
  std::vector<unsigned char> bytes(directoryEnd, 0);
  GrfStore32(&bytes[kGrfHeaderMethodAt], m_method);
  GrfStore32(&bytes[kGrfHeaderCountAt], static_cast<uint32_t>(m_files.size()));
  std::vector<unsigned char> packed;
  for (size_t i = 0; i < m_files.size(); ++i) {
    const File& f = m_files[i];
    GrfEntry e;
    e.nameHash = f.hash;
    e.size = static_cast<uint32_t>(f.data.size());
    // Checked before the cast, which would otherwise wrap the offset; the check after the loop
    // covers the last file's data.
    if (bytes.size() > UINT32_MAX) return Fail(error, "archive larger than 4 GB");
    e.offset = static_cast<uint32_t>(bytes.size());
    const unsigned char* body = f.data.data();
    size_t bodySize = f.data.size();
    // Packed only when it gains, and never with a packed size equal to the
    // hash (it would be stored as 0, which reads as "not packed").
    if (f.pack && !f.data.empty()) {
      if (!GrfEncode(m_method, f.data.data(), f.data.size(), &packed)) {
        return Fail(error, "cannot compress \"" + f.name + "\"");
      }
      if (packed.size() < f.data.size() && packed.size() != f.hash) {
        e.packedSize = static_cast<uint32_t>(packed.size());
        body = packed.data();
        bodySize = packed.size();
      }
    }
    bytes.insert(bytes.end(), body, body + bodySize);
    // The entry's address is taken after the insert, which may have moved the buffer.
    GrfEncodeEntry(e, &bytes[kGrfHeaderSize + i * kGrfEntrySize]);
  }
  if (bytes.size() > UINT32_MAX) return Fail(error, "archive larger than 4 GB");
  *out = std::move(bytes);
  return true;
}

bool GrfWriter::Save(const std::string& hostPath, std::string* error) const {
  std::vector<unsigned char> bytes;
  if (!Build(&bytes, error)) return false;
  const std::string temp = hostPath + ".tmp";
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Fail(error, "cannot create " + temp + ": " + std::strerror(errno));
  // fsync comes before the rename, so hostPath is not replaced until the data has been flushed.
  const bool written = vorn::WriteFull(fd, bytes.data(), bytes.size()) && fsync(fd) == 0;
  // Kept now because close may overwrite errno.
  const int savedErrno = errno;
  close(fd);
  if (!written || std::rename(temp.c_str(), hostPath.c_str()) != 0) {
    // Built before unlink can change errno. When written is true the rename failed and errno is
    // its own.
    const std::string why = std::strerror(written ? errno : savedErrno);
    unlink(temp.c_str());
    return Fail(error, "cannot write " + hostPath + ": " + why);
  }
  return true;
}
