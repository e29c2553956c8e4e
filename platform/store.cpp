// Named local stores: one JSON file each, written atomically with a backup.
#include "platform/store.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <system_error>

namespace plat {
namespace fs = std::filesystem;

namespace {

fs::path g_folder;  // empty: the default folder
std::function<void(const char*)> g_write_hook;

void hook(const char* step) {
  if (g_write_hook) g_write_hook(step);
}

std::string errno_text(int err) { return std::strerror(err); }

// A name as it may appear inside one line of a message.
std::string printable(const std::string& s) {
  std::string out;
  for (unsigned char c : s) out += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
  return out;
}

// Reads a whole file. Returns false when it cannot be opened or read;
// missing is set when it simply does not exist.
bool read_file(const fs::path& p, std::string& out, bool& missing, std::string& why) {
  missing = false;
  int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    missing = (errno == ENOENT || errno == ENOTDIR);
    why = errno_text(errno);
    return false;
  }
  out.clear();
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      why = errno_text(errno);
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
}

// Parses a store file: it must be one JSON object.
bool parse_store(const std::string& text, Json& out, std::string& why) {
  Json j = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) {
    why = text.empty() ? "the file is empty" : "the file is not valid JSON";
    return false;
  }
  if (!j.is_object()) {
    why = "the file does not hold an object of named values";
    return false;
  }
  out = std::move(j);
  return true;
}

std::string time_stamp() {
  using namespace std::chrono;
  std::time_t t = system_clock::to_time_t(system_clock::now());
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// Moves an unreadable file aside under a name that does not exist yet, so
// that nothing is ever overwritten. Returns the new path (empty on failure).
fs::path keep_aside(const fs::path& p) {
  std::string base = p.string() + ".corrupt-" + time_stamp();
  fs::path target = base;
  for (int n = 1; n < 1000; ++n) {
    std::error_code ec;
    if (!fs::exists(target, ec) && !ec) {
      // link + unlink never replaces an existing target, unlike rename.
      if (::link(p.c_str(), target.c_str()) == 0) {
        ::unlink(p.c_str());
        return target;
      }
      if (errno == EEXIST) {
        target = base + "-" + std::to_string(n);
        continue;
      }
      // No hard links on this file system: rename, having checked the name is free.
      if (::rename(p.c_str(), target.c_str()) == 0) return target;
      return {};
    }
    target = base + "-" + std::to_string(n);
  }
  return {};
}

bool write_all(int fd, const std::string& data) {
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

void sync_folder(const fs::path& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

void Store::set_folder(const fs::path& dir) { g_folder = dir; }

fs::path Store::folder() {
  if (!g_folder.empty()) return g_folder;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return fs::path(xdg) / "tollenmark";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return fs::path(home) / ".local" / "share" / "tollenmark";
  return fs::current_path() / "tollenmark-save";
}

bool Store::valid_name(const std::string& name) {
  if (name.empty() || name.size() > 64 || name[0] == '.') return false;
  for (unsigned char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

void Store::set_write_hook(std::function<void(const char*)> h) { g_write_hook = std::move(h); }

fs::path Store::path() const { return folder() / (name_ + ".json"); }

Store::Store(std::string name) : name_(std::move(name)) {
  if (!valid_name(name_)) {
    valid_name_ = false;
    problem_ = "store name \"" + printable(name_) + "\" is not a plain file name; using an empty store that is never written";
    std::cerr << "store: " << problem_ << "\n";
    return;
  }
  const fs::path main = path();
  const fs::path bak = main.string() + ".bak";

  std::string text, why;
  bool missing = false;
  bool main_missing = false;
  std::string main_problem;
  if (read_file(main, text, missing, why)) {
    if (parse_store(text, values_, why)) {
      opened_ = Opened::loaded;
      return;
    }
    fs::path aside = keep_aside(main);
    if (aside.empty()) writable_ = false;
    main_problem = main.string() + ": " + why + "; kept as " +
                   (aside.empty() ? std::string("(could not be moved)") : aside.filename().string());
  } else if (missing) {
    main_missing = true;
  } else {
    // Present but unreadable (permissions, I/O): it must not be replaced.
    writable_ = false;
    main_problem = main.string() + ": cannot be read (" + why + ")";
  }

  // The backup: either the main file was unreadable, or a write stopped
  // between keeping the backup and renaming the new file in.
  if (read_file(bak, text, missing, why)) {
    if (parse_store(text, values_, why)) {
      opened_ = Opened::recovered_from_backup;
      problem_ = (main_missing ? main.string() + ": missing" : main_problem) + "; backup " +
                 bak.filename().string() + " used";
      std::cerr << "store: " << problem_ << "\n";
      return;
    }
    values_ = Json::object();
    fs::path aside = keep_aside(bak);
    if (aside.empty()) writable_ = false;
    std::string bak_problem = bak.filename().string() + ": " + why + "; kept as " +
                              (aside.empty() ? std::string("(could not be moved)") : aside.filename().string());
    problem_ = (main_missing ? main.string() + ": missing" : main_problem) + "; " + bak_problem +
               "; starting empty";
    opened_ = Opened::reset_empty;
    std::cerr << "store: " << problem_ << "\n";
    return;
  }
  if (main_missing) {
    opened_ = Opened::created_empty;
    return;
  }
  problem_ = main_problem + "; no usable backup; starting empty";
  opened_ = Opened::reset_empty;
  std::cerr << "store: " << problem_ << "\n";
}

bool Store::has(const std::string& key) const { return values_.contains(key); }

const Json* Store::get(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &*it;
}

void Store::set(const std::string& key, Json value) { values_[key] = std::move(value); }

bool Store::flush() {
  if (!valid_name_) {
    std::cerr << "store: not writing \"" << printable(name_) << "\": not a plain file name\n";
    return false;
  }
  if (!writable_) {
    std::cerr << "store: not writing " << path() << ": an unreadable file could not be kept aside\n";
    return false;
  }
  const fs::path dir = folder();
  const fs::path main = path();
  const fs::path bak = main.string() + ".bak";
  const fs::path tmp = main.string() + ".tmp";

  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    std::cerr << "store: cannot create " << dir << ": " << ec.message() << "\n";
    return false;
  }
  // Invalid UTF-8 in a text is replaced rather than failing the whole save.
  const std::string data = values_.dump(1, ' ', false, Json::error_handler_t::replace) + "\n";

  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    std::cerr << "store: cannot write " << tmp << ": " << errno_text(errno) << "\n";
    return false;
  }
  if (!write_all(fd, data) || ::fsync(fd) != 0) {
    int err = errno;
    ::close(fd);
    ::unlink(tmp.c_str());
    std::cerr << "store: cannot write " << tmp << ": " << errno_text(err) << "\n";
    return false;
  }
  if (::close(fd) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    std::cerr << "store: cannot write " << tmp << ": " << errno_text(err) << "\n";
    return false;
  }
  hook("temp_written");

  // Keep the current file as the backup. A hard link leaves NAME.json in
  // place, so no moment exists without it; without hard links, rename.
  if (fs::exists(main, ec)) {
    const fs::path bak_new = main.string() + ".bak.tmp";
    ::unlink(bak_new.c_str());
    if (::link(main.c_str(), bak_new.c_str()) == 0) {
      if (::rename(bak_new.c_str(), bak.c_str()) != 0) ::unlink(bak_new.c_str());
    } else if (::rename(main.c_str(), bak.c_str()) != 0) {
      std::cerr << "store: cannot keep the backup of " << main << ": " << errno_text(errno) << "\n";
      ::unlink(tmp.c_str());
      return false;
    }
  }
  hook("backup_kept");

  if (::rename(tmp.c_str(), main.c_str()) != 0) {
    std::cerr << "store: cannot rename " << tmp << " to " << main << ": " << errno_text(errno) << "\n";
    ::unlink(tmp.c_str());
    return false;
  }
  hook("renamed");
  sync_folder(dir);
  return true;
}

}  // namespace plat
