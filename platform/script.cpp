// Reading and playing driver scripts, element lookup and the tree dump.
#include "platform/script.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/app.hpp"
#include "platform/clock.hpp"
#include "platform/container.hpp"
#include "platform/store.hpp"
#include "platform/text_field.hpp"

namespace plat {

namespace {
constexpr long kDefaultMax = 1000;

std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

bool to_long(const std::string& s, long& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

bool to_double(const std::string& s, double& out) {
  try {
    std::size_t used = 0;
    out = std::stod(s, &used);
    return used == s.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

// The length of the well-formed UTF-8 sequence at s[i] of a character from
// U+00A0 up (C1 controls excluded), else 0.
std::size_t utf8_printable_length(std::string_view s, std::size_t i) {
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b = at(i);
  const std::size_t len = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 ? (b < 0xF0 ? 3 : 0) : b >= 0xC2 ? 2 : 0;
  if (len == 0 || i + len > s.size()) return 0;
  std::uint32_t cp = b & (0x7F >> len);
  for (std::size_t k = 1; k < len; ++k) {
    if ((at(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (at(i + k) & 0x3F);
  }
  const std::uint32_t least[] = {0, 0, 0xA0, 0x800, 0x10000};
  if (cp < least[len] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return 0;
  return len;
}

std::vector<std::string> split(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

// Visits the subtree top-most first (reverse drawing order); stops when fn
// returns true.
bool visit_top_first(DisplayObject& o, const std::function<bool(DisplayObject&)>& fn) {
  if (o.kind() == DisplayObject::Kind::container) {
    const auto kids = static_cast<Container&>(o).children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
      if (visit_top_first(**it, fn)) return true;
  }
  return fn(o);
}

double tidy(double v) {
  const double r = std::round(v * 1000.0) / 1000.0;
  return r == 0 ? 0 : r;  // no "-0"
}

const char* usage(const std::string& op) {
  if (op == "frames") return "frames N";
  if (op == "until") return "until NAME [MAX_FRAMES]";
  if (op == "until-text") return "until-text TEXT [MAX_FRAMES]";
  if (op == "click") return "click NAME";
  if (op == "tap") return "tap X Y";
  if (op == "key") return "key back";
  if (op == "clock") return "clock +MS";
  if (op == "screenshot") return "screenshot FILE.png";
  if (op == "tree") return "tree FILE.json";
  if (op == "expect-text") return "expect-text TEXT";
  if (op == "expect-no-text") return "expect-no-text TEXT";
  if (op == "save-dump") return "save-dump FILE.json";
  return "";
}
}  // namespace

std::string Script::printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b == '\\') {
      out += "\\\\";
      ++i;
    } else if (b >= 0x20 && b < 0x7F) {
      out += static_cast<char>(b);
      ++i;
    } else if (const std::size_t len = utf8_printable_length(text, i)) {
      out.append(text.substr(i, len));
      i += len;
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
      ++i;
    }
  }
  return out;
}

bool Script::read_file(const std::string& path, std::string& text, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = S_ISDIR(st.st_mode)                          ? "a folder, not a regular file"
            : S_ISFIFO(st.st_mode)                       ? "a FIFO, not a regular file"
            : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "a device, not a regular file"
                                                         : "not a regular file";
    ::close(fd);
    return false;
  }
  // Read to the bound and one byte past it: a file that grows is caught too.
  text.clear();
  char buf[65536];
  ssize_t got = 0;
  while (static_cast<long>(text.size()) <= max_file_bytes && (got = ::read(fd, buf, sizeof buf)) != 0) {
    if (got < 0) {
      if (errno == EINTR) continue;
      error = std::strerror(errno);
      ::close(fd);
      return false;
    }
    text.append(buf, static_cast<std::size_t>(got));
  }
  ::close(fd);
  if (static_cast<long>(text.size()) > max_file_bytes) {
    error = "larger than " + std::to_string(max_file_bytes >> 20) + " MiB";
    return false;
  }
  return true;
}

bool Script::load_file(const std::string& path, std::string& error) {
  std::string text;
  if (!read_file(path, text, error)) {
    error = printable(path) + ": cannot read the script: " + error;
    return false;
  }
  return parse(text, path, error);
}

bool Script::parse(const std::string& text, const std::string& source_name, std::string& error) {
  source_ = source_name;
  commands_.clear();
  std::istringstream in(text);
  std::string raw;
  int line_no = 0;
  while (std::getline(in, raw)) {
    ++line_no;
    std::string line = trim(raw);
    if (line_no == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line = trim(line.substr(3));
    if (line.empty() || line[0] == '#') continue;
    Command c;
    c.line = line_no;
    const auto sp = line.find_first_of(" \t");
    c.op = line.substr(0, sp);
    const std::string rest = sp == std::string::npos ? "" : trim(line.substr(sp));
    c.words = split(rest);
    auto fail = [&](const std::string& why) {
      error = printable(source_ + ":" + std::to_string(line_no) + ": " + why);
      return false;
    };
    auto bad_usage = [&]() { return fail(std::string("expected \"") + usage(c.op) + "\""); };
    const std::string& op = c.op;
    if (op == "frames") {
      if (c.words.size() != 1 || !to_long(c.words[0], c.count) || c.count < 0) return bad_usage();
    } else if (op == "until" || op == "click") {
      if (c.words.empty() || (op == "click" && c.words.size() != 1) || c.words.size() > 2) return bad_usage();
      c.text = c.words[0];
      c.count = kDefaultMax;
      if (c.words.size() == 2 && (!to_long(c.words[1], c.count) || c.count < 0)) return bad_usage();
    } else if (op == "until-text" || op == "expect-text" || op == "expect-no-text") {
      if (rest.empty()) return bad_usage();
      c.count = kDefaultMax;
      std::string t = rest;
      if (t.front() == '"') {
        const auto close = t.find('"', 1);
        if (close == std::string::npos) return fail("a quote is not closed");
        const std::string after = trim(t.substr(close + 1));
        c.text = t.substr(1, close - 1);
        if (!after.empty()) {
          if (op != "until-text" || !to_long(after, c.count) || c.count < 0) return bad_usage();
        }
      } else {
        c.text = t;
        if (op == "until-text" && c.words.size() >= 2 && to_long(c.words.back(), c.count)) {
          c.text = trim(t.substr(0, t.find_last_of(" \t")));
        } else {
          c.count = kDefaultMax;
        }
      }
      if (c.text.empty()) return bad_usage();
    } else if (op == "tap") {
      if (c.words.size() != 2 || !to_double(c.words[0], c.x) || !to_double(c.words[1], c.y)) return bad_usage();
    } else if (op == "key") {
      if (c.words.size() != 1 || c.words[0] != "back") return bad_usage();
    } else if (op == "deactivate" || op == "activate") {
      if (!c.words.empty()) return fail("\"" + op + "\" takes nothing after it");
    } else if (op == "clock") {
      std::string ms = c.words.size() == 1 ? c.words[0] : "";
      if (!ms.empty() && ms[0] == '+') ms = ms.substr(1);
      if (c.words.size() != 1 || !to_long(ms, c.count) || c.count < 0) return bad_usage();
    } else if (op == "screenshot" || op == "tree" || op == "save-dump") {
      if (rest.empty()) return bad_usage();
      c.text = rest;
    } else {
      return fail("unknown command \"" + op + "\"");
    }
    commands_.push_back(std::move(c));
  }
  return true;
}

DisplayObject* Script::find(DisplayObject& root, const std::string& spec) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(spec);
  while (std::getline(in, part, '/'))
    if (!part.empty()) parts.push_back(part);
  if (parts.empty()) return nullptr;
  DisplayObject* found = nullptr;
  visit_top_first(root, [&](DisplayObject& o) {
    if (o.name != parts.back() || !o.shown()) return false;
    // The earlier parts must name ancestors, outermost first, at any depth.
    int want = static_cast<int>(parts.size()) - 2;
    for (const DisplayObject* a = o.parent(); a && want >= 0; a = a->parent())
      if (a->name == parts[want]) --want;
    if (want >= 0) return false;
    found = &o;
    return true;
  });
  return found;
}

std::vector<std::string> Script::shown_texts(DisplayObject& root) {
  std::vector<std::string> out;
  visit_top_first(root, [&](DisplayObject& o) {
    if (o.kind() == DisplayObject::Kind::text && o.shown()) out.push_back(static_cast<TextField&>(o).text());
    return false;
  });
  return out;
}

namespace {
nlohmann::ordered_json tree_of(const DisplayObject& o) {
  nlohmann::ordered_json j;
  j["type"] = o.type_name();
  j["name"] = o.name;
  j["x"] = tidy(o.x);
  j["y"] = tidy(o.y);
  const Rect b = o.bounds();
  j["width"] = tidy(b.w);
  j["height"] = tidy(b.h);
  j["visible"] = o.visible.get();
  j["alpha"] = tidy(o.alpha);
  if (o.kind() == DisplayObject::Kind::text) j["text"] = static_cast<const TextField&>(o).text();
  if (o.kind() == DisplayObject::Kind::container) {
    auto kids = nlohmann::ordered_json::array();
    for (const auto& c : static_cast<const Container&>(o).children()) kids.push_back(tree_of(*c));
    j["children"] = std::move(kids);
  }
  return j;
}
}  // namespace

std::string Script::tree(const DisplayObject& root) {
  // A text field may hold any bytes (a language file, a cut-off name): the
  // dump replaces a broken UTF-8 sequence rather than throwing.
  return tree_of(root).dump(1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

int Script::run(App& app) {
  for (std::size_t i = 0; i < commands_.size(); ++i) {
    const Command& c = commands_[i];
    std::string reason;
    if (!execute(app, c, reason)) {
      std::fprintf(stderr, "%s:%d: %s\n", printable(source_).c_str(), c.line, printable(reason).c_str());
      return 1;
    }
    if (app.exit_requested() && i + 1 < commands_.size()) {
      std::fprintf(stderr, "%s:%d: the game ended here; the lines after it were not played\n",
                   printable(source_).c_str(), c.line);
      return 1;
    }
  }
  return 0;
}

bool Script::execute(App& app, const Command& c, std::string& reason) {
  Stage& stage = app.stage();
  const long limit = app.options().frames_limit;
  auto step = [&]() {
    if (app.exit_requested()) {
      reason = "the game ended";
      return false;
    }
    if (limit > 0 && app.frame_count() >= limit) {
      reason = "the frame limit (--frames " + std::to_string(limit) + ") was reached";
      return false;
    }
    app.paced_frame();
    return true;
  };
  auto text_shown = [&](const std::string& t) {
    for (const auto& s : shown_texts(stage))
      if (s.find(t) != std::string::npos) return true;
    return false;
  };
  auto texts_seen = [&]() {
    std::string list;
    int n = 0;
    for (const auto& s : shown_texts(stage)) {
      if (n++ == 12) {
        list += ", ...";
        break;
      }
      list += (list.empty() ? "\"" : ", \"") + s + "\"";
    }
    return list.empty() ? std::string("no text is shown") : "shown: " + list;
  };

  const std::string& op = c.op;
  if (op == "frames") {
    for (long k = 0; k < c.count; ++k)
      if (!step()) return false;
    return true;
  }
  if (op == "until") {
    for (long k = 0;; ++k) {
      if (find(stage, c.text)) return true;
      if (k == c.count) {
        reason = "\"" + c.text + "\" was not shown within " + std::to_string(c.count) + " frames";
        return false;
      }
      if (!step()) return false;
    }
  }
  if (op == "until-text") {
    for (long k = 0;; ++k) {
      if (text_shown(c.text)) return true;
      if (k == c.count) {
        reason = "no shown text held \"" + c.text + "\" within " + std::to_string(c.count) + " frames; " + texts_seen();
        return false;
      }
      if (!step()) return false;
    }
  }
  if (op == "click" || op == "tap") {
    double px = c.x, py = c.y;
    DisplayObject* el = nullptr;
    if (op == "click") {
      el = find(stage, c.text);
      if (!el) {
        reason = "no shown element \"" + c.text + "\"";
        return false;
      }
      Rect b = el->global_bounds().intersect(Rect{0, 0, double(stage.stage_width()), double(stage.stage_height())});
      if (b.empty()) {
        reason = "\"" + c.text + "\" lies outside the stage";
        return false;
      }
      px = b.x + b.w / 2;
      py = b.y + b.h / 2;
      DisplayObject* hit = stage.hit_test(px, py);
      const bool inside = el == hit || (el->kind() == DisplayObject::Kind::container &&
                                        static_cast<Container*>(el)->contains(hit));
      bool above = false;
      for (const DisplayObject* a = el->parent(); a; a = a->parent())
        if (a == hit && a != &stage) above = true;
      if (!inside && !above) {
        reason = "the tap at (" + std::to_string(px) + ", " + std::to_string(py) + ") on \"" + c.text +
                 "\" lands on \"" + hit->name + "\"";
        return false;
      }
    }
    stage.pointer_move(px, py);
    stage.pointer_down(px, py);
    stage.pointer_up(px, py);
    return true;
  }
  if (op == "key") {
    app.back_key();
    return true;
  }
  if (op == "deactivate" || op == "activate") {
    app.set_active(op == "activate");
    return true;
  }
  if (op == "clock") {
    if (Clock::is_fake()) Clock::advance(c.count);
    else Clock::shift_wall(c.count);
    return true;
  }
  if (op == "screenshot") {
    if (!app.renderer()) {
      reason = "nothing draws";
      return false;
    }
    app.renderer()->render(stage);
    if (!app.renderer()->save_png(c.text)) {
      reason = "cannot write " + c.text;
      return false;
    }
    return true;
  }
  if (op == "tree") {
    std::ofstream out(c.text, std::ios::binary | std::ios::trunc);
    out << tree(stage) << "\n";
    if (!out) {
      reason = "cannot write " + c.text;
      return false;
    }
    return true;
  }
  if (op == "expect-text") {
    if (text_shown(c.text)) return true;
    reason = "no shown text holds \"" + c.text + "\"; " + texts_seen();
    return false;
  }
  if (op == "expect-no-text") {
    if (!text_shown(c.text)) return true;
    reason = "a shown text holds \"" + c.text + "\"";
    return false;
  }
  if (op == "save-dump") {
    Store::wait_writes();
    const auto from = Store::folder() / "tollenmark_0.json";
    std::error_code ec;
    if (!std::filesystem::exists(from, ec)) {
      reason = "there is no save file " + from.string();
      return false;
    }
    std::filesystem::copy_file(from, c.text, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
      reason = "cannot copy " + from.string() + " to " + c.text + ": " + ec.message();
      return false;
    }
    return true;
  }
  reason = "unknown command \"" + op + "\"";
  return false;
}

}  // namespace plat
