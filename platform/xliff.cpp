// XLIFF language files read with pugixml. pugixml builds its tree without
// recursion; every walk over the tree here is a loop too, so a file nested a
// million elements deep costs memory, never the stack, and is refused by the
// bounds of xliff.hpp before any text is taken from it.
#include "platform/xliff.hpp"

#include <pugixml.hpp>

#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

#include "platform/paths.hpp"
#include "platform/picture_loader.hpp"

namespace plat {
namespace fs = std::filesystem;

namespace {

// Visits every node below top in document order with its depth (1 for a
// child of top); visit returns whether to go into the node's children.
template <class Visit>
void walk_below(const pugi::xml_node& top, Visit&& visit) {
  int depth = 1;
  for (pugi::xml_node n = top.first_child(); n;) {
    if (visit(n, depth) && n.first_child()) {
      n = n.first_child();
      ++depth;
      continue;
    }
    while (n != top && !n.next_sibling()) {
      n = n.parent();
      --depth;
    }
    if (n == top) break;
    n = n.next_sibling();
  }
}

int depth_of(const pugi::xml_document& doc) {
  int deepest = 0;
  walk_below(doc, [&](const pugi::xml_node& n, int depth) {
    if (n.type() == pugi::node_element && depth > deepest) deepest = depth;
    return true;
  });
  return deepest;
}

// All text inside an element, in document order (the files hold plain
// text; any inline markup contributes its characters). False when it
// grows beyond the text bound.
bool append_text(const pugi::xml_node& element, std::string& out) {
  bool fits = true;
  walk_below(element, [&](const pugi::xml_node& n, int) {
    if (!fits) return false;
    if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
      const std::size_t len = std::strlen(n.value());
      if (len > xliff_max_text_bytes - out.size()) {
        fits = false;
        return false;
      }
      out.append(n.value(), len);
    }
    return n.type() == pugi::node_element;
  });
  return fits;
}

}  // namespace

XliffResult parse_xliff(const void* data, std::size_t size, const std::string& name) {
  XliffResult result;
  if (size > xliff_max_file_bytes) {
    result.error = name + ": larger than " + std::to_string(xliff_max_file_bytes) + " bytes";
    return result;
  }
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(data, size, pugi::parse_default, pugi::encoding_auto);
  if (!parsed) {
    result.error = name + ": " + parsed.description() + " at byte " + std::to_string(parsed.offset);
    return result;
  }
  const pugi::xml_node root = doc.document_element();
  if (std::strcmp(root.name(), "xliff") != 0) {
    result.error = name + ": the root element is <" + root.name() + ">, not <xliff>";
    return result;
  }
  if (depth_of(doc) > xliff_max_depth) {
    result.error = name + ": elements nested deeper than " + std::to_string(xliff_max_depth);
    return result;
  }
  // The trans-units anywhere below the root (directly in body, or in
  // groups); nothing inside a unit is searched for further units.
  std::string too_long;
  walk_below(root, [&](const pugi::xml_node& n, int) {
    if (n.type() != pugi::node_element || !too_long.empty()) return false;
    if (std::strcmp(n.name(), "trans-unit") != 0) return true;
    const char* key = n.attribute("resname").value();
    const pugi::xml_node source = n.child("source");
    if (key[0] == '\0' || !source) return false;
    std::string text;
    if (!append_text(source, text))
      too_long = key;
    else
      result.strings[key] = std::move(text);
    return false;
  });
  if (!too_long.empty()) {
    result.strings.clear();
    result.error =
        name + ": the text of " + too_long + " is longer than " + std::to_string(xliff_max_text_bytes) + " bytes";
    return result;
  }
  result.ok = true;
  return result;
}

XliffResult load_xliff(const fs::path& file) {
  XliffResult result;
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    result.error = file.string() + ": no such file";
    return result;
  }
  const std::uintmax_t size = fs::file_size(file, ec);
  if (!ec && size > xliff_max_file_bytes) {
    result.error = file.string() + ": larger than " + std::to_string(xliff_max_file_bytes) + " bytes";
    return result;
  }
  // One byte beyond the bound is read, so a file that grew since it was
  // measured is still refused.
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes(xliff_max_file_bytes + 1);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (in.bad()) {
    result.error = file.string() + ": cannot be read";
    return result;
  }
  return parse_xliff(bytes.data(), static_cast<std::size_t>(in.gcount()), file.string());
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
