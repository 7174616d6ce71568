/*
 * Decodes a PNG held in memory through libpng. DecodePng owns the libpng structures and passes
 * them to ReadInto, which sets up the conversions and pulls its bytes through ReadFromMemory. An
 * error during the read jumps back into ReadInto, which returns false, so DecodePng frees the
 * structures on success and failure alike.
 */
#include "platform/image/png_reader.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace platform::image {

namespace {

struct Source {
  // A read cursor over the caller's bytes; pos stays at or below size, so size - pos cannot wrap.
  const uint8_t* data;
  size_t size;
  size_t pos;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t n) {
  auto* src = static_cast<Source*>(png_get_io_ptr(png));
  if (n > src->size - src->pos) png_error(png, "read past the end");
  std::memcpy(out, src->data + src->pos, n);
  src->pos += n;
}

// The engine writes no log: errors end the read quietly.
void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

// Kept free of C++ objects with destructors: libpng's errors long-jump here.
bool ReadInto(png_structp png, png_infop info, Source* src, Image* out) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, src, ReadFromMemory);
  png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
  // Limits the memory libpng may take for one chunk to 64 MiB.
  png_set_chunk_malloc_max(png, 64u << 20);
  png_read_info(png, info);
  const png_uint_32 w = png_get_image_width(png, info);
  const png_uint_32 h = png_get_image_height(png, info);
  const int depth = png_get_bit_depth(png, info);
  const int type = png_get_color_type(png, info);
  if (w == 0 || h == 0 || w > kMaxImageSide || h > kMaxImageSide) return false;
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (depth == 16) png_set_strip_16(png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  // Bytes in the order B, G, R, A read as 0xAARRGGBB words on a little-endian machine.
  png_set_bgr(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  const int passes = png_set_interlace_handling(png);
  // Has to follow every conversion request, so that the row size checked next describes the
  // converted rows.
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * 4) return false;
  out->pixels.assign(static_cast<size_t>(w) * h, 0);
  // An interlaced image takes seven passes over the same rows, each adding pixels to what earlier
  // passes left there.
  for (int pass = 0; pass < passes; ++pass)
    for (png_uint_32 y = 0; y < h; ++y)
      png_read_row(png, reinterpret_cast<png_bytep>(out->pixels.data() + static_cast<size_t>(y) * w), nullptr);
  out->width = static_cast<int>(w);
  out->height = static_cast<int>(h);
  return true;
}

}  // namespace

bool DecodePng(const uint8_t* data, size_t size, Image* out) {
  *out = Image{};
  if (!IsPng(data, size)) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  Source src{data, size, 0};
  const bool ok = ReadInto(png, info, &src, out);
  png_destroy_read_struct(&png, &info, nullptr);
  // Drops the pixels of a read that failed partway.
  if (!ok) *out = Image{};
  return ok;
}

}  // namespace platform::image
