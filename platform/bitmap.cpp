// The one compiled copy of the pixel buffer's members (see bitmap.hpp).
#include "platform/bitmap.hpp"

template class std::vector<std::uint8_t, plat::Uninit_allocator<std::uint8_t>>;
