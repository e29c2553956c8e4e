// Reading the game's language files (XLIFF 1.0): texts by key.
#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace plat {

struct XliffResult {
  bool ok = false;
  std::string error;  // why the file could not be read; empty when ok
  // resname of every trans-unit -> the text of its source element
  std::unordered_map<std::string, std::string> strings;
};

// Bounds of what the loader reads; a file beyond any of them is refused as a
// whole (ok false, with the reason), so the caller falls back as for any
// unreadable file. The game's own files are about 110 KB, nest elements 5
// deep and hold texts of at most a few hundred bytes.
inline constexpr std::size_t xliff_max_file_bytes = std::size_t{1} << 20;  // 1 MiB
inline constexpr std::size_t xliff_max_text_bytes = 4096;                  // one source text, UTF-8
inline constexpr int xliff_max_depth = 32;                                 // element nesting, root = 1

// Reads a language file now. UTF-8 with or without a byte-order mark. A
// missing, malformed or oversized file gives ok false and the reason, never
// a crash; reading takes time and memory in proportion to the file's size.
XliffResult load_xliff(const std::filesystem::path& file);
// The same for the bytes of a file already in memory; name is used in the
// error text.
XliffResult parse_xliff(const void* data, std::size_t size, const std::string& name);

// Reads rel_path (relative to runtime_dir()) on a worker thread; done runs
// on the game thread from deliver_picture_loads, exactly once.
void load_xliff_async(const std::string& rel_path, std::function<void(XliffResult)> done);

// The language file of a loader code: "zh-TW" -> "lang/tollenmark_zh_tw.xml",
// "zh-CN" -> "lang/tollenmark_zh_cn.xml", anything else -> "lang/tollenmark_en.xml".
std::string language_file_for_code(std::string_view code);

}  // namespace plat
