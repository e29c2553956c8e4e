// Reading the game's language files (XLIFF 1.0): texts by key.
#pragma once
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

// Reads a language file now. UTF-8 with or without a byte-order mark. A
// missing or malformed file gives ok false and the reason, never a crash.
XliffResult load_xliff(const std::filesystem::path& file);

// Reads rel_path (relative to runtime_dir()) on a worker thread; done runs
// on the game thread from deliver_picture_loads, exactly once.
void load_xliff_async(const std::string& rel_path, std::function<void(XliffResult)> done);

// The language file of a loader code: "zh-TW" -> "lang/tollenmark_zh_tw.xml",
// "zh-CN" -> "lang/tollenmark_zh_cn.xml", anything else -> "lang/tollenmark_en.xml".
std::string language_file_for_code(std::string_view code);

}  // namespace plat
