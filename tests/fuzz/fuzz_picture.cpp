// The picture loader under libFuzzer: the bytes are a picture file (PNG,
// JPEG or GIF, the header read first), decoded and then cut into trimmed
// frames the way the special-attack sheets are.
#include <cstddef>
#include <cstdint>

#include "platform/picture_loader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  int w = 0, h = 0;
  plat::read_picture_size(data, size, w, h);
  const plat::BitmapRef bmp = plat::decode_picture_bytes(data, size);
  if (!bmp) return 0;
  // A decoded picture is never larger than the header allows.
  if (bmp->width <= 0 || bmp->height <= 0 || bmp->width > plat::max_picture_side ||
      static_cast<long long>(bmp->width) * bmp->height > plat::max_picture_pixels || !bmp->complete())
    __builtin_trap();
  for (const auto& f : plat::cut_sheet(bmp, 7, 5, 1, -1, true)) {
    if (f->width != 7 || f->height != 5 || !f->complete()) __builtin_trap();
    const plat::BitmapRef back = plat::untrimmed(f);
    if (back->width != 7 || back->height != 5 || !back->complete()) __builtin_trap();
  }
  return 0;
}
