// XLIFF language files read with pugixml.
#include "platform/xliff.hpp"

#include <pugixml.hpp>

#include <cstring>
#include <system_error>

#include "platform/paths.hpp"
#include "platform/picture_loader.hpp"

namespace plat {
namespace fs = std::filesystem;

namespace {

// All text inside an element, in document order (the files hold plain
// text; any inline markup contributes its characters).
void append_text(const pugi::xml_node& node, std::string& out) {
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
      out += c.value();
    else if (c.type() == pugi::node_element)
      append_text(c, out);
  }
}

// Collects the trans-units anywhere below node (directly in body, or in groups).
void collect_units(const pugi::xml_node& node, XliffResult& result) {
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    if (std::strcmp(c.name(), "trans-unit") == 0) {
      const char* key = c.attribute("resname").value();
      pugi::xml_node source = c.child("source");
      if (key[0] == '\0' || !source) continue;
      std::string text;
      append_text(source, text);
      result.strings[key] = std::move(text);
    } else {
      collect_units(c, result);
    }
  }
}

}  // namespace

XliffResult load_xliff(const fs::path& file) {
  XliffResult result;
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    result.error = file.string() + ": no such file";
    return result;
  }
  pugi::xml_document doc;
  pugi::xml_parse_result parsed = doc.load_file(file.c_str(), pugi::parse_default, pugi::encoding_auto);
  if (!parsed) {
    result.error = file.string() + ": " + parsed.description() + " at byte " + std::to_string(parsed.offset);
    return result;
  }
  pugi::xml_node root = doc.document_element();
  if (std::strcmp(root.name(), "xliff") != 0) {
    result.error = file.string() + ": the root element is <" + root.name() + ">, not <xliff>";
    return result;
  }
  collect_units(root, result);
  result.ok = true;
  return result;
}

void load_xliff_async(const std::string& rel_path, std::function<void(XliffResult)> done) {
  fs::path full = resource_path(rel_path);
  run_in_background([full, done = std::move(done)]() mutable -> std::function<void()> {
    auto result = std::make_shared<XliffResult>(load_xliff(full));
    return [done = std::move(done), result]() mutable {
      if (done) done(std::move(*result));
    };
  });
}

std::string language_file_for_code(std::string_view code) {
  if (code == "zh-TW") return "lang/tollenmark_zh_tw.xml";
  if (code == "zh-CN") return "lang/tollenmark_zh_cn.xml";
  return "lang/tollenmark_en.xml";
}

}  // namespace plat
