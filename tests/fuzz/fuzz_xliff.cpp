// libFuzzer target: any bytes as a language file, through the XLIFF loader's
// parse and its bounds. Besides not crashing, the loader keeps its word:
// a file it reads holds only keyed texts within the text bound, a file it
// refuses says why and hands back no texts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/xliff.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const plat::XliffResult r = plat::parse_xliff(data, size, "fuzz.xml");
  if (r.ok) {
    if (!r.error.empty() || size > plat::xliff_max_file_bytes) std::abort();
    for (const auto& [key, text] : r.strings)
      if (key.empty() || text.size() > plat::xliff_max_text_bytes) std::abort();
  } else if (r.error.empty() || !r.strings.empty()) {
    std::abort();
  }
  return 0;
}
