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
// Frames that "until" and "until-text" wait for when the script line gives no maximum of its own.
constexpr long kDefaultMax = 1000;

// The carriage return is in the set so that lines of a CRLF file, split at the newline, lose it
// too. A string of nothing but blanks comes back empty.
std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// The whole string must be the number: "12x" fails, as do an empty string, a leading plus and a
// value too big for long. After such a trailing-junk failure out has already been overwritten
// (here with 12), so a caller holding a default in it must set it again.
bool to_long(const std::string& s, long& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// std::stod throws on text that is no number and on one out of range, hence the catch. It also
// reads "inf" and "nan", which the isfinite test turns away, and used catches junk after the
// number.
bool to_double(const std::string& s, double& out) {
  try {
    std::size_t used = 0;
    out = std::stod(s, &used);
    return used == s.size() && std::isfinite(out);
  } catch (...) { return false; }
}

// The length of the well-formed UTF-8 sequence at s[i] of a character from
// U+00A0 up (C1 controls excluded), else 0.
std::size_t utf8_printable_length(std::string_view s, std::size_t i) {
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b = at(i);
  // The lead byte gives the length. C0 and C1 could only start overlong forms and F5 upwards would
  // pass U+10FFFF, so these give 0, as do continuation bytes and ASCII.
  const std::size_t len = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 ? (b < 0xF0 ? 3 : 0) : b >= 0xC2 ? 2 : 0;
  if (len == 0 || i + len > s.size()) return 0;
  // The shift leaves just the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three,
  // 0x07 for four. C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
  std::uint32_t cp = b & (0x7F >> len);
  for (std::size_t k = 1; k < len; ++k) {
    if ((at(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (at(i + k) & 0x3F);
  }
  // The smallest code point accepted per length. For three and four bytes this refuses overlong
  // forms (E0 80 80 decodes to 0, below 0x800); for two bytes it starts at 0xA0 to leave out the
  // C1 controls.
  const std::uint32_t least[] = {0, 0, 0xA0, 0x800, 0x10000};
  if (cp < least[len] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return 0;
  return len;
}

// Runs of blanks count as one separator, so no empty words arise; an empty string gives an empty
// list.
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
  // Children go before their container, and later children before earlier ones, so with equal
  // names a child is met before the container holding it. A true result is passed straight up
  // through the recursion and ends the whole walk.
  if (o.kind() == DisplayObject::Kind::container) {
    const auto kids = static_cast<Container&>(o).children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
      if (visit_top_first(**it, fn)) return true;
  }
  return fn(o);
}

// Rounds to thousandths to keep floating-point noise out of the dump: 1.23456 becomes 1.235. A
// value such as -0.0004 rounds to negative zero, which the second line turns into plain 0.
double tidy(double v) {
  const double r = std::round(v * 1000.0) / 1000.0;
  return r == 0 ? 0 : r;  // no "-0"
}

}  // namespace

// Makes text from scripts, paths and the game fit for one line of terminal output. Bytes that are
// not printable become \xNN, so a newline shows as \x0A and cannot break the message.
std::string Script::printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    // The backslash is doubled so that an escape written here can be told from the same characters
    // standing in the text.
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
      // Backslash, x, two digits and the terminating zero make five. Only one byte is consumed, so
      // a good sequence right after a broken one is still recognised.
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
      ++i;
    }
  }
  return out;
}

bool Script::read_file(const std::string& path, std::string& text, std::string& error) {
  // Without O_NONBLOCK, opening a FIFO that has no writer would hang here before its type could be
  // checked.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  struct stat st {};
  // The type is asked of the open descriptor, not the path, so it belongs to the very file that is
  // read below. When fstat itself fails, st is still zeroed and the last of the messages is used.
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
  // The size is tested before each read, so text passes the bound by at most one buffer before the
  // loop ends. A read of 0 bytes is the end of the file.
  while (static_cast<long>(text.size()) <= max_file_bytes && (got = ::read(fd, buf, sizeof buf)) != 0) {
    if (got < 0) {
      // A read interrupted by a signal has delivered nothing and is simply tried again.
      if (errno == EINTR) continue;
      // errno is turned into text before close, which may change it.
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

// A read failure gets the path put before it here; parse puts the source name and line number into
// its own errors.
bool Script::load_file(const std::string& path, std::string& error) {
  std::string text;
  if (!read_file(path, text, error)) {
    error = printable(path) + ": cannot read the script: " + error;
    return false;
  }
  return parse(text, path, error);
}

// ---------------------------------------------------------------- the commands

namespace {

// What a command plays against: the app, and the checks several commands
// share. A handler that fails puts its reason in reason.
struct Player {
  App& app;
  Stage& stage;
  std::string& reason;

  // One paced frame; false (with the reason) once the game has ended or the
  // --frames limit is reached.
  bool step() {
    // The limit is compared with the app's running frame count, so it covers the whole run and not
    // one command. Zero or less means no limit.
    const long limit = app.options().frames_limit;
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
  }
  // A match is a part of one field's text and is case-sensitive; text spread over two fields is
  // not found.
  bool text_shown(const std::string& t) {
    for (const auto& s : Script::shown_texts(stage))
      if (s.find(t) != std::string::npos) return true;
    return false;
  }
  // The shown texts for a failure's reason, the first twelve.
  std::string texts_seen() {
    std::string list;
    int n = 0;
    for (const auto& s : Script::shown_texts(stage)) {
      if (n++ == 12) {
        list += ", ...";
        break;
      }
      list += (list.empty() ? "\"" : ", \"") + s + "\"";
    }
    return list.empty() ? std::string("no text is shown") : "shown: " + list;
  }
  // Runs frames until done() holds, checking before each; false with the
  // reason from why_not() when max frames pass first.
  template <class Done, class Why>
  bool frames_until(long max, Done done, Why why_not) {
    // With max 2, done() is asked three times and two frames are run, so a condition met by the
    // last frame still counts. With max 0 it is asked once and no frame runs. If step() fails, its
    // reason is kept and why_not() is not asked.
    for (long k = 0;; ++k) {
      if (done()) return true;
      if (k == max) {
        reason = why_not();
        return false;
      }
      if (!step()) return false;
    }
  }
  // The pointer is moved to the spot before it goes down. No frame runs between the three calls,
  // so a script that waits for the tap's effect needs "frames" or "until" after it.
  void press_at(double x, double y) {
    stage.pointer_move(x, y);
    stage.pointer_down(x, y);
    stage.pointer_up(x, y);
  }
};

using Command = Script::Command;

// ---- readers: the words after the command's name into c. False for a line
// that does not fit: with why left empty the line is told the usage.

bool read_count(Command& c, const std::string&, std::string&) {
  // Zero is accepted: "frames 0" plays as a command that does nothing.
  return c.words.size() == 1 && to_long(c.words[0], c.count) && c.count >= 0;
}

// NAME, then MAX when up to max_words words are allowed.
bool read_name(Command& c, std::size_t max_words) {
  if (c.words.empty() || c.words.size() > max_words) return false;
  c.text = c.words[0];
  // Set before the optional second word is read, which then overwrites it. As the line is split at
  // blanks, NAME cannot hold one.
  c.count = kDefaultMax;
  return c.words.size() == 1 || (to_long(c.words[1], c.count) && c.count >= 0);
}
bool read_name_max(Command& c, const std::string&, std::string&) { return read_name(c, 2); }
bool read_name_only(Command& c, const std::string&, std::string&) { return read_name(c, 1); }

// TEXT, maybe in double quotes, then MAX when takes_max.
bool read_text(Command& c, const std::string& rest, std::string& why, bool takes_max) {
  // rest is the line after the command's name with its inner spacing kept, which c.words has lost;
  // TEXT is therefore cut from rest.
  if (rest.empty()) return false;
  c.count = kDefaultMax;
  // Quotes let TEXT end in a number: "12 left 3" 50 looks for 12 left 3 within 50 frames. The next
  // quote closes it, as there is no escape. Whatever follows must be a maximum, and then only
  // where the command takes one.
  if (rest.front() == '"') {
    const auto close = rest.find('"', 1);
    if (close == std::string::npos) {
      why = "a quote is not closed";
      return false;
    }
    const std::string after = trim(rest.substr(close + 1));
    c.text = rest.substr(1, close - 1);
    if (!after.empty() && (!takes_max || !to_long(after, c.count) || c.count < 0)) return false;
  } else {
    c.text = rest;
    // Unquoted, a last word that is a number is the maximum: Level 50 means the text Level within
    // 50 frames. At least two words are needed, so a lone 50 stays the text to look for.
    if (takes_max && c.words.size() >= 2 && to_long(c.words.back(), c.count)) {
      // rest has no trailing blanks, so its last blank stands right before the number; trim
      // removes any further ones before it.
      c.text = trim(rest.substr(0, rest.find_last_of(" \t")));
    } else {
      // The failed to_long may have left a number behind, as with a last word 12x, so the default
      // is put back.
      c.count = kDefaultMax;
    }
  }
  // An empty pair of quotes is refused here, since an empty text would be found in every shown
  // field.
  return !c.text.empty();
}
bool read_text_max(Command& c, const std::string& rest, std::string& why) { return read_text(c, rest, why, true); }
bool read_text_only(Command& c, const std::string& rest, std::string& why) { return read_text(c, rest, why, false); }

bool read_point(Command& c, const std::string&, std::string&) {
  return c.words.size() == 2 && to_double(c.words[0], c.x) && to_double(c.words[1], c.y);
}

bool read_back(Command& c, const std::string&, std::string&) { return c.words.size() == 1 && c.words[0] == "back"; }

bool read_nothing(Command& c, const std::string&, std::string& why) {
  // c.op is already filled in when parse calls a reader, so the message can name the command.
  if (c.words.empty()) return true;
  why = "\"" + c.op + "\" takes nothing after it";
  return false;
}

bool read_ms(Command& c, const std::string&, std::string&) {
  std::string ms = c.words.size() == 1 ? c.words[0] : "";
  // from_chars takes no leading plus, so one is dropped: +1500 gives 1500. A minus is parsed but
  // then refused by the range test.
  if (!ms.empty() && ms[0] == '+') ms = ms.substr(1);
  return c.words.size() == 1 && to_long(ms, c.count) && c.count >= 0;
}

bool read_file_name(Command& c, const std::string& rest, std::string&) {
  // The whole rest of the line is the name, so a path may hold spaces without quotes; quotes would
  // become part of it.
  c.text = rest;
  return !rest.empty();
}

// ---- handlers: one command played; false with p.reason set when it fails.

bool play_frames(Player& p, const Command& c) {
  for (long k = 0; k < c.count; ++k)
    if (!p.step()) return false;
  return true;
}

bool play_until(Player& p, const Command& c) {
  // The element is looked up anew before each frame, since it may be created, renamed or shown at
  // any of them.
  return p.frames_until(
      c.count, [&] { return Script::find(p.stage, c.text) != nullptr; },
      [&] { return "\"" + c.text + "\" was not shown within " + std::to_string(c.count) + " frames"; });
}

bool play_until_text(Player& p, const Command& c) {
  return p.frames_until(
      c.count, [&] { return p.text_shown(c.text); },
      [&] {
        return "no shown text held \"" + c.text + "\" within " + std::to_string(c.count) + " frames; " + p.texts_seen();
      });
}

// A press and release at the centre of the element's part on the stage,
// once hit testing there finds the element itself (or what holds it).
bool play_click(Player& p, const Command& c) {
  Stage& stage = p.stage;
  DisplayObject* el = Script::find(stage, c.text);
  if (!el) {
    p.reason = "no shown element \"" + c.text + "\"";
    return false;
  }
  // Only the part on the stage can be tapped. An element from x = -20 that is 60 wide is cut to
  // 0..40 and tapped at x = 20, not at its own centre, 10.
  const Rect b = el->global_bounds().intersect(Rect{0, 0, double(stage.stage_width()), double(stage.stage_height())});
  if (b.empty()) {
    p.reason = "\"" + c.text + "\" lies outside the stage";
    return false;
  }
  const double px = b.x + b.w / 2, py = b.y + b.h / 2;
  DisplayObject* hit = stage.hit_test(px, py);
  // For a container, a hit on something it contains counts as a hit on the container.
  const bool inside =
      el == hit || (el->kind() == DisplayObject::Kind::container && static_cast<Container*>(el)->contains(hit));
  // The hit may also be an ancestor of the element. The stage itself is left out: it is above
  // every element on it, so counting it would let a tap that met nothing else pass.
  bool above = false;
  for (const DisplayObject* a = el->parent(); a; a = a->parent())
    if (a == hit && a != &stage) above = true;
  if (!inside && !above) {
    p.reason = "the tap at (" + std::to_string(px) + ", " + std::to_string(py) + ") on \"" + c.text + "\" lands on \"" +
               hit->name + "\"";
    return false;
  }
  p.press_at(px, py);
  return true;
}

// Unlike click, this presses whatever lies at the point, without looking up an element or testing
// what is hit.
bool play_tap(Player& p, const Command& c) {
  p.press_at(c.x, c.y);
  return true;
}

bool play_back(Player& p, const Command&) {
  p.app.back_key();
  return true;
}

bool play_deactivate(Player& p, const Command&) {
  p.app.set_active(false);
  return true;
}

bool play_activate(Player& p, const Command&) {
  p.app.set_active(true);
  return true;
}

bool play_clock(Player&, const Command& c) {
  // A fake clock is moved on directly; with the real one the wall time is shifted by the same
  // number of milliseconds.
  if (Clock::is_fake())
    Clock::advance(c.count);
  else
    Clock::shift_wall(c.count);
  return true;
}

bool play_screenshot(Player& p, const Command& c) {
  if (!p.app.renderer()) {
    p.reason = "nothing draws";
    return false;
  }
  // save_png writes the last drawn picture, so the stage is drawn first; otherwise changes made by
  // the commands since the last frame would be missing.
  p.app.renderer()->render(p.stage);
  if (!p.app.renderer()->save_png(c.text)) {
    p.reason = "cannot write " + c.text;
    return false;
  }
  return true;
}

bool play_tree(Player& p, const Command& c) {
  std::ofstream out(c.text, std::ios::binary | std::ios::trunc);
  out << Script::tree(p.stage) << "\n";
  // One test covers both cases: a stream whose file could not be opened stays failed through the
  // writes.
  if (!out) {
    p.reason = "cannot write " + c.text;
    return false;
  }
  return true;
}

// Looks once at the stage as it is and runs no frame; "until-text" is the command that waits.
bool play_expect_text(Player& p, const Command& c) {
  if (p.text_shown(c.text)) return true;
  p.reason = "no shown text holds \"" + c.text + "\"; " + p.texts_seen();
  return false;
}

bool play_expect_no_text(Player& p, const Command& c) {
  if (!p.text_shown(c.text)) return true;
  p.reason = "a shown text holds \"" + c.text + "\"";
  return false;
}

bool play_save_dump(Player& p, const Command& c) {
  // Comes before the file is looked for and copied, so that saves still being written are in it.
  Store::wait_writes();
  const auto from = Store::folder() / "tollenmark_0.json";
  std::error_code ec;
  // With ec given, a failing check does not throw but counts as no file.
  if (!std::filesystem::exists(from, ec)) {
    p.reason = "there is no save file " + from.string();
    return false;
  }
  // Without overwrite_existing, a second dump to the same name would fail.
  std::filesystem::copy_file(from, c.text, std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) {
    p.reason = "cannot copy " + from.string() + " to " + c.text + ": " + ec.message();
    return false;
  }
  return true;
}

// Every command: its name, its usage line (quoted when a line does not fit,
// and in --help), what it does (for --help), how its line is read and how it
// is played. The order is --help's.
struct Command_row {
  // The reader runs for each line while the script is parsed, the handler only when it is played.
  // What passes between them is the Command: words, text, count, x and y.
  const char* name;
  const char* usage;
  const char* meaning;
  bool (*read)(Command& c, const std::string& rest, std::string& why);
  bool (*play)(Player& p, const Command& c);
};

// The one list of commands: parse, execute and usages all go through it, so a new command needs a
// row here with its reader and handler.
constexpr Command_row k_commands[] = {
    {"frames", "frames N", "run N frames", read_count, play_frames},
    {"until", "until NAME [MAX_FRAMES]", "run until an element NAME is shown", read_name_max, play_until},
    {"until-text", "until-text TEXT [MAX_FRAMES]", "run until a shown text contains TEXT", read_text_max,
     play_until_text},
    {"click", "click NAME", "tap the element NAME (or a path a/b/c)", read_name_only, play_click},
    {"tap", "tap X Y", "tap the stage pixel X, Y", read_point, play_tap},
    {"key", "key back", "the back key", read_back, play_back},
    {"deactivate", "deactivate", "the window loses the front", read_nothing, play_deactivate},
    {"activate", "activate", "the window comes back to the front", read_nothing, play_activate},
    {"clock", "clock +MS", "time passes by MS milliseconds", read_ms, play_clock},
    {"screenshot", "screenshot FILE.png", "write the stage as drawn now", read_file_name, play_screenshot},
    {"tree", "tree FILE.json", "write the display tree", read_file_name, play_tree},
    {"expect-text", "expect-text TEXT", "some shown text contains TEXT", read_text_only, play_expect_text},
    {"expect-no-text", "expect-no-text TEXT", "no shown text contains TEXT", read_text_only, play_expect_no_text},
    {"save-dump", "save-dump FILE.json", "copy the save store file", read_file_name, play_save_dump},
};

// Compares whole names, case included, so "until" does not catch "until-text". The pointer goes
// into the constant table and stays valid.
const Command_row* command_row(const std::string& name) {
  for (const Command_row& row : k_commands)
    if (name == row.name) return &row;
  return nullptr;
}

}  // namespace

std::vector<Script::Usage> Script::usages() {
  std::vector<Usage> out;
  for (const Command_row& row : k_commands) out.push_back({row.usage, row.meaning});
  return out;
}

// Checks every line before anything is played, so a mistake near the end shows at once and not
// after a long run. It stops at the first bad line. A new call replaces the commands of the last
// one.
bool Script::parse(const std::string& text, const std::string& source_name, std::string& error) {
  source_ = source_name;
  commands_.clear();
  std::istringstream in(text);
  std::string raw;
  int line_no = 0;
  while (std::getline(in, raw)) {
    // Blank lines and comments are counted too, so the number in a message is that of the file.
    ++line_no;
    std::string line = trim(raw);
    // A byte order mark would otherwise become part of the first command's name, or hide a leading
    // #.
    if (line_no == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line = trim(line.substr(3));
    if (line.empty() || line[0] == '#') continue;
    Command c;
    c.line = line_no;
    const auto sp = line.find_first_of(" \t");
    // With no blank in the line, sp is npos and substr takes all of it as the name.
    c.op = line.substr(0, sp);
    const std::string rest = sp == std::string::npos ? "" : trim(line.substr(sp));
    c.words = split(rest);
    auto fail = [&](const std::string& why) {
      error = printable(source_ + ":" + std::to_string(line_no) + ": " + why);
      return false;
    };
    const Command_row* row = command_row(c.op);
    if (!row) return fail("unknown command \"" + c.op + "\"");
    std::string why;
    if (!row->read(c, rest, why)) return fail(why.empty() ? std::string("expected \"") + row->usage + "\"" : why);
    commands_.push_back(std::move(c));
  }
  return true;
}

DisplayObject* Script::find(DisplayObject& root, const std::string& spec) {
  // Empty parts are dropped, so /a//b/ means the same as a/b; a spec of slashes alone, or an empty
  // one, finds nothing.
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
    // Walks outwards while want counts the names still to be met. For menu/ok with ok inside row
    // inside menu, want starts at 0, row does not match, menu does, and want reaches -1: found. It
    // is signed for that reason.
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
    // The visitor returns false throughout, so the whole tree is walked. Texts come out top-most
    // first, and equal ones are kept.
    if (o.kind() == DisplayObject::Kind::text && o.shown()) out.push_back(static_cast<TextField&>(o).text());
    return false;
  });
  return out;
}

namespace {
// ordered_json keeps the keys in the order they are set here. Hidden objects are written too, told
// apart by "visible", and children stand in the container's own order, unlike in the top-first
// visit.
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

// Indents by one space and leaves non-ASCII characters as UTF-8 instead of escaping them.
std::string Script::tree(const DisplayObject& root) {
  // A text field may hold any bytes (a language file, a cut-off name): the
  // dump replaces a broken UTF-8 sequence rather than throwing.
  return tree_of(root).dump(1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Returns 0 when every command was played and 1 at the first that fails, naming its line on
// stderr.
int Script::run(App& app) {
  for (std::size_t i = 0; i < commands_.size(); ++i) {
    const Command& c = commands_[i];
    std::string reason;
    if (!execute(app, c, reason)) {
      std::fprintf(stderr, "%s:%d: %s\n", printable(source_).c_str(), c.line, printable(reason).c_str());
      return 1;
    }
    // A game that ends during the last command is a success; with commands left it is a failure,
    // so that expectations further down cannot be skipped unnoticed.
    if (app.exit_requested() && i + 1 < commands_.size()) {
      std::fprintf(stderr, "%s:%d: the game ended here; the lines after it were not played\n",
                   printable(source_).c_str(), c.line);
      return 1;
    }
  }
  return 0;
}

bool Script::execute(App& app, const Command& c, std::string& reason) {
  const Command_row* row = command_row(c.op);
  if (!row) {
    reason = "unknown command \"" + c.op + "\"";
    return false;
  }
  // Made anew for each command, as the handlers keep no state between them. It holds a reference
  // to the caller's reason, which is how a handler's message gets back to run.
  Player player{app, app.stage(), reason};
  return row->play(player, c);
}

}  // namespace plat
