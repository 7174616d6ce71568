// The three compression methods of archives, through their libraries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The UCL NRV2B decoder in the shape of zlib's uncompress: decodes source
// into dest, never writing more than *destLen bytes, and stores the count
// written in *destLen. Initializes the library on first use. Returns UCL's
// result code (UCL_E_OK, 0, on success).
int ucl_uncompress(unsigned char* dest, unsigned long* destLen, const unsigned char* source, unsigned long sourceLen);

// Decodes src by the method into dest (room *destLen bytes); *destLen gets the
// count decoded. False for an unknown method or any decoder error (a damaged
// stream, or one that does not fit).
bool GrfDecode(uint32_t method, unsigned char* dest, size_t* destLen, const unsigned char* src, size_t srcLen);

// Encodes src by the method at its strongest setting (zlib 9, UCL NRV2B 10,
// bzip2 blocks of 900k). False for an unknown method or a library error.
bool GrfEncode(uint32_t method, const unsigned char* src, size_t srcLen, std::vector<unsigned char>* out);
