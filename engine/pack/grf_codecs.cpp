// The three compression methods of archives.
#include "engine/pack/grf_codecs.h"

#include <bzlib.h>
#include <ucl/ucl.h>
#include <zlib.h>

#include <climits>

#include "engine/pack/grf_format.h"

namespace {

// The static's initializer runs once even with several threads calling, and a failure is
// remembered too: it is not tried again.
bool UclReady() {
  static const bool ready = ucl_init() == UCL_E_OK;  // once per process
  return ready;
}

}  // namespace

// On entry *destLen is the room in dest. Once the decoder has run it is overwritten even on
// failure, so check the result code before using it.
int ucl_uncompress(unsigned char* dest, unsigned long* destLen, const unsigned char* source, unsigned long sourceLen) {
  if (!UclReady()) return UCL_E_ERROR;
  if (*destLen > UINT_MAX || sourceLen > UINT_MAX) return UCL_E_ERROR;
  ucl_uint out = static_cast<ucl_uint>(*destLen);
  // The safe decoder checks both the input and the output bound; UCL's
  // pointer typedefs lack const, but the source is only read.
  const int rc = ucl_nrv2b_decompress_safe_8(const_cast<unsigned char*>(source), static_cast<ucl_uint>(sourceLen), dest, &out, nullptr);
  *destLen = out;
  return rc;
}

// Each case works on a local length of its library's own type, which goes in as the room and comes
// back as the count. *destLen therefore changes only on success, though dest may already be partly
// written on failure.
bool GrfDecode(uint32_t method, unsigned char* dest, size_t* destLen, const unsigned char* src, size_t srcLen) {
  // Keeps the casts to 32-bit lengths below from cutting a value: 4294967297 would turn into 1.
  if (*destLen > UINT_MAX || srcLen > UINT_MAX) return false;
  switch (method) {
    case kGrfZlib: {
      uLongf out = static_cast<uLongf>(*destLen);
      if (uncompress(dest, &out, src, static_cast<uLong>(srcLen)) != Z_OK) return false;
      *destLen = out;
      return true;
    }
    case kGrfUcl: {
      unsigned long out = *destLen;
      if (ucl_uncompress(dest, &out, src, srcLen) != UCL_E_OK) return false;
      *destLen = out;
      return true;
    }
    case kGrfBzip2: {
      unsigned int out = static_cast<unsigned int>(*destLen);
      // small = 1: the low-memory decoder. bzlib takes non-const buffers but
      // does not write the source.
      if (BZ2_bzBuffToBuffDecompress(reinterpret_cast<char*>(dest), &out,
                                     const_cast<char*>(reinterpret_cast<const char*>(src)),
                                     static_cast<unsigned int>(srcLen), 1, 0) != BZ_OK) {
        return false;
      }
      *destLen = out;
      return true;
    }
    default:
      return false;
  }
}

// After a library error out may still have its worst-case size, with contents that must not be
// used.
bool GrfEncode(uint32_t method, const unsigned char* src, size_t srcLen, std::vector<unsigned char>* out) {
  // Half the range leaves headroom for the worst-case sums below: 2147483647 + 268435455 + 256 is
  // 2415919358, which still fits 32 bits.
  if (srcLen > UINT_MAX / 2) return false;
  switch (method) {
    case kGrfZlib: {
      // n is first the room offered and then the size produced, hence the two resizes; the second
      // only trims.
      uLongf n = compressBound(static_cast<uLong>(srcLen));
      out->resize(n);
      if (compress2(out->data(), &n, src, static_cast<uLong>(srcLen), Z_BEST_COMPRESSION) != Z_OK) return false;
      out->resize(n);
      return true;
    }
    case kGrfUcl: {
      // The compressor is called directly, not through ucl_uncompress, so it needs its own
      // initialization check.
      if (!UclReady()) return false;
      // UCL's documented worst case for incompressible input.
      ucl_uint n = static_cast<ucl_uint>(srcLen + srcLen / 8 + 256);
      // For 1000 input bytes the room is 1000 + 125 + 256 = 1381.
      out->resize(n);
      if (ucl_nrv2b_99_compress(const_cast<unsigned char*>(src), static_cast<ucl_uint>(srcLen), out->data(), &n, nullptr, 10, nullptr,
                                nullptr) != UCL_E_OK) {
        return false;
      }
      out->resize(n);
      return true;
    }
    case kGrfBzip2: {
      // bzip2's worst case is one percent plus 600 bytes: 1000 input bytes get 1610.
      unsigned int n = static_cast<unsigned int>(srcLen + srcLen / 100 + 600);
      out->resize(n);
      if (BZ2_bzBuffToBuffCompress(reinterpret_cast<char*>(out->data()), &n,
                                   const_cast<char*>(reinterpret_cast<const char*>(src)),
                                   static_cast<unsigned int>(srcLen), 9, 0, 0) != BZ_OK) {
        return false;
      }
      out->resize(n);
      return true;
    }
    default:
      return false;
  }
}
