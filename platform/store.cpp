// Named local stores: one JSON file each, written atomically with a backup,
// in the caller's thread or by one writing thread.
#include "platform/store.hpp"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <iostream>
#include <mutex>
#include <system_error>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/paths.hpp"

namespace plat {
namespace fs = std::filesystem;

namespace {

fs::path g_folder;  // empty: the default folder
std::atomic<bool> g_hard_links{true};
bool g_background = false;

std::string errno_text(int err) { return std::strerror(err); }

// A name as it may appear inside one line of a message.
std::string printable(const std::string& s) {
  std::string out;
  for (unsigned char c : s) out += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
  return out;
}

std::string mib(std::size_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

int make_link(const char* from, const char* to) {
  if (!g_hard_links) {
    errno = EPERM;
    return -1;
  }
  return ::link(from, to);
}

// ---- reading ----

enum class Read { ok, missing, no_rights, unreadable, refused };

// A file that answers "try again" this many times in a row, a short wait
// between, counts as unreadable.
constexpr int max_read_retries = 5;

// Reads a whole file. no_rights and unreadable: present but it cannot be
// read (rights; I/O, a folder, no answer), so it must not be replaced;
// refused: not a regular file (a pipe, a device) or larger than the limit,
// to be kept aside. Opening never blocks, whatever lies under the name.
Read read_file(const fs::path& p, std::string& out, std::string& why) {
  int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    const int err = errno;
    why = errno_text(err);
    if (err == ENOENT || err == ENOTDIR) return Read::missing;
    return (err == EACCES || err == EPERM) ? Read::no_rights : Read::unreadable;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    why = errno_text(errno);
    ::close(fd);
    return Read::unreadable;
  }
  if (S_ISDIR(st.st_mode)) {
    why = "a folder, not a file";
    ::close(fd);
    return Read::unreadable;
  }
  if (!S_ISREG(st.st_mode)) {
    why = "not a regular file";
    ::close(fd);
    return Read::refused;
  }
  if (static_cast<std::uint64_t>(st.st_size) > Store::max_file_bytes) {
    why = "the file is larger than " + mib(Store::max_file_bytes);
    ::close(fd);
    return Read::refused;
  }
  out.clear();
  out.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  for (int retries = 0;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN && ++retries <= max_read_retries) {
        ::usleep(10000);
        continue;
      }
      why = errno == EAGAIN ? "the file gave no answer" : errno_text(errno);
      ::close(fd);
      return Read::unreadable;
    }
    retries = 0;
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
    if (out.size() > Store::max_file_bytes) {  // grew while being read
      why = "the file is larger than " + mib(Store::max_file_bytes);
      ::close(fd);
      return Read::refused;
    }
  }
  ::close(fd);
  return Read::ok;
}

// Builds the values of a store file from the parser's events, one level at
// a time, so nothing recurses and the depth is checked as it grows. Objects
// keep their keys in file order; a key seen again replaces its value in
// place (as the library's own parser does) and is found through a hash
// index once an object has more than a few keys, so any object reads in
// time linear in its size.
class Builder {
public:
  using Object = Json::object_t;

  bool null() { return add(Json(nullptr)); }
  bool boolean(bool b) { return add(Json(b)); }
  bool number_integer(Json::number_integer_t v) { return add(Json(v)); }
  bool number_unsigned(Json::number_unsigned_t v) { return add(Json(v)); }
  bool number_float(Json::number_float_t v, const Json::string_t&) { return add(Json(v)); }
  bool string(Json::string_t& s) { return add(Json(std::move(s))); }
  bool binary(Json::binary_t&) { return fail("the file holds binary values"); }
  bool start_object(std::size_t) { return open(Json::object()); }
  bool start_array(std::size_t) { return open(Json::array()); }
  bool key(Json::string_t& k) {
    stack_.back().key = std::move(k);
    return true;
  }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
    if (why_.empty()) why_ = "the file is not valid JSON";
    return false;
  }

  Json& result() { return root_; }
  const std::string& why() const { return why_; }

private:
  struct Level {
    Json value;
    std::string key;                                // objects: the key of the next value
    std::unordered_map<std::string, size_t> index;  // objects past small_object keys
  };
  static constexpr size_t small_object = 8;

  bool fail(std::string why) {
    why_ = std::move(why);
    return false;
  }
  bool count() {
    if (++values_ > Store::max_values)
      return fail("the file holds more than " + std::to_string(Store::max_values) + " values");
    return true;
  }
  bool add(Json v) {
    if (!count()) return false;
    if (stack_.empty()) {
      if (have_root_) return false;
      root_ = std::move(v);
      have_root_ = true;
      return true;
    }
    insert(stack_.back(), std::move(v));
    return true;
  }
  bool open(Json v) {
    if (!count()) return false;
    if (static_cast<int>(stack_.size()) >= Store::max_depth)
      return fail("the file is nested deeper than " + std::to_string(Store::max_depth) + " levels");
    stack_.push_back(Level{std::move(v), {}, {}});
    return true;
  }
  bool close() {
    Level done = std::move(stack_.back());
    stack_.pop_back();
    if (stack_.empty()) {
      root_ = std::move(done.value);
      have_root_ = true;
    } else {
      insert(stack_.back(), std::move(done.value));
    }
    return true;
  }
  static void insert(Level& at, Json v) {
    if (at.value.is_array()) {
      at.value.get_ref<Json::array_t&>().push_back(std::move(v));
      return;
    }
    Object& map = at.value.get_ref<Object&>();
    Object::Container& obj = map;  // by position, and appended to without a search
    if (obj.size() < small_object) {
      for (auto& [k, old] : obj)
        if (k == at.key) {
          old = std::move(v);
          return;
        }
    } else {
      if (at.index.empty())
        for (size_t i = 0; i < obj.size(); ++i) at.index.emplace(obj[i].first, i);
      auto [it, fresh] = at.index.emplace(at.key, obj.size());
      if (!fresh) {
        obj[it->second].second = std::move(v);
        return;
      }
    }
    obj.emplace_back(std::move(at.key), std::move(v));
  }

  std::vector<Level> stack_;
  Json root_;
  bool have_root_ = false;
  size_t values_ = 0;
  std::string why_;
};

// Parses a store file: it must be one JSON object within the limits.
bool parse_store(const std::string& text, Json& out, std::string& why) {
  if (text.empty()) {
    why = "the file is empty";
    return false;
  }
  Builder b;
  const bool ok = Json::sax_parse(text, &b);
  if (!ok) {
    why = b.why().empty() ? "the file is not valid JSON" : b.why();
    return false;
  }
  if (!b.result().is_object()) {
    why = "the file does not hold an object of named values";
    return false;
  }
  out = std::move(b.result());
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

// ---- files kept aside ----

// True when both are regular files holding the same bytes.
bool same_bytes(const fs::path& a, const fs::path& b) {
  int fa = ::open(a.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fa < 0) return false;
  int fb = ::open(b.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fb < 0) {
    ::close(fa);
    return false;
  }
  struct stat sa {
  }, sb{};
  bool same = ::fstat(fa, &sa) == 0 && ::fstat(fb, &sb) == 0 && S_ISREG(sa.st_mode) && S_ISREG(sb.st_mode) &&
              sa.st_size == sb.st_size;
  static char ba[65536], bb[65536];  // only ever used under the folder lock below
  while (same) {
    ssize_t na = ::read(fa, ba, sizeof ba);
    if (na <= 0) {
      same = na == 0;
      break;
    }
    ssize_t got = 0;
    while (got < na) {
      ssize_t nb = ::read(fb, bb + got, static_cast<size_t>(na - got));
      if (nb <= 0) break;
      got += nb;
    }
    same = got == na && std::memcmp(ba, bb, static_cast<size_t>(na)) == 0;
  }
  ::close(fa);
  ::close(fb);
  return same;
}

std::mutex g_aside_mutex;  // the writing thread and the game thread both keep files aside

// A file already kept as FILE<tag>... with the same bytes as file, or empty.
fs::path kept_with_same_bytes(const fs::path& file, const std::string& tag) {
  const std::string prefix = file.filename().string() + tag;
  std::error_code ec;
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  for (fs::directory_iterator it(file.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string n = it->path().filename().string();
    if (n.compare(0, prefix.size(), prefix) != 0) continue;
    struct stat other {};
    if (::lstat(it->path().c_str(), &other) != 0 || !S_ISREG(other.st_mode) || other.st_size != st.st_size) continue;
    if (same_bytes(file, it->path())) return it->path();
  }
  return {};
}

// The kept copies of the store whose file is main, oldest first: regular
// files named MAIN[.bak]<.corrupt-|.damaged->STAMP[-N] as this file's
// functions make them. Within one second of STAMP, the time the file was
// linked, renamed or copied there (its change time) tells them apart.
std::vector<fs::path> kept_copies(const fs::path& main) {
  struct Kept {
    std::string stamp;
    std::int64_t changed_ns;  // when it was kept, within one stamp's second
    long n;
    fs::path path;
  };
  std::vector<Kept> found;
  const std::string name = main.filename().string();
  std::error_code ec;
  for (fs::directory_iterator it(main.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    std::string rest = it->path().filename().string();
    if (rest.compare(0, name.size(), name) != 0) continue;
    rest.erase(0, name.size());
    if (rest.compare(0, 4, ".bak") == 0) rest.erase(0, 4);
    bool tagged = false;
    for (const char* tag : {".corrupt-", ".damaged-"})
      if (rest.compare(0, std::strlen(tag), tag) == 0) {
        rest.erase(0, std::strlen(tag));
        tagged = true;
      }
    // STAMP is YYYYMMDD-HHMMSS.
    if (!tagged || rest.size() < 15 || rest[8] != '-') continue;
    long n = 0;
    if (rest.size() > 15) {
      if (rest[15] != '-' || rest.size() == 16 || rest.size() > 22 ||
          rest.find_first_not_of("0123456789", 16) != std::string::npos)
        continue;
      n = std::stol(rest.substr(16));
    }
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    const std::int64_t changed = std::int64_t{st.st_ctim.tv_sec} * 1000000000 + st.st_ctim.tv_nsec;
    found.push_back({rest.substr(0, 15), changed, n, it->path()});
  }
  std::sort(found.begin(), found.end(), [](const Kept& a, const Kept& b) {
    return std::tie(a.stamp, a.changed_ns, a.n) < std::tie(b.stamp, b.changed_ns, b.n);
  });
  std::vector<fs::path> out;
  for (auto& k : found) out.push_back(std::move(k.path));
  return out;
}

// Removes the oldest kept copies of main's store past the cap, never the
// one just kept. Returns kept.
fs::path cap_kept_copies(const fs::path& main, const fs::path& kept) {
  std::vector<fs::path> all = kept_copies(main);
  std::size_t over = all.size() > static_cast<std::size_t>(Store::max_kept_copies)
                         ? all.size() - static_cast<std::size_t>(Store::max_kept_copies)
                         : 0;
  for (const fs::path& p : all) {
    if (over == 0) break;
    if (p == kept) continue;
    if (::unlink(p.c_str()) == 0) --over;
  }
  return kept;
}

// Moves p (a file of main's store that cannot be used, or a non-file in the
// place of one) aside under a name that does not exist yet, so that nothing
// is ever overwritten; a file whose bytes are already kept aside is just
// removed. Returns where it is kept (empty on failure).
fs::path keep_aside(const fs::path& p, const fs::path& main) {
  std::lock_guard<std::mutex> lock(g_aside_mutex);
  if (fs::path same = kept_with_same_bytes(p, ".corrupt-"); !same.empty()) {
    if (::unlink(p.c_str()) == 0) return same;
  }
  std::string base = p.string() + ".corrupt-" + time_stamp();
  fs::path target = base;
  for (int n = 1; n < 1000; ++n, target = base + "-" + std::to_string(n)) {
    struct stat taken {};
    if (::lstat(target.c_str(), &taken) == 0 || errno != ENOENT) continue;
    // link + unlink never replaces an existing target, unlike rename.
    if (make_link(p.c_str(), target.c_str()) == 0) {
      ::unlink(p.c_str());
      return cap_kept_copies(main, target);
    }
    if (errno == EEXIST) continue;
    // No hard links here (or p is a folder): a rename that refuses to
    // replace, else a rename of a name just seen free.
    if (::renameat2(AT_FDCWD, p.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
      return cap_kept_copies(main, target);
    if (errno == EEXIST) continue;
    if (::rename(p.c_str(), target.c_str()) == 0) return cap_kept_copies(main, target);
    return {};
  }
  return {};
}

// ---- writing ----

bool write_all(int fd, const char* p, size_t left) {
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = EIO;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// Frees the name p for a file of main's store: a left-over file or a
// planted link is removed (never followed), a folder or another non-file
// moved aside. False when something still holds the name.
bool free_place(const fs::path& p, const fs::path& main) {
  struct stat st {};
  if (::lstat(p.c_str(), &st) != 0) return errno == ENOENT;
  if (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) return ::unlink(p.c_str()) == 0 || errno == ENOENT;
  return !keep_aside(p, main).empty();
}

// Creates path anew (see free_place) and writes it through fd; the caller
// closes it.
int create_exclusive(const fs::path& p, const fs::path& main) {
  free_place(p, main);
  return ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

// The temporary name of file in this process: FILE.PID.tmp. Two processes
// on one folder never write into each other's temporary file.
fs::path temp_name(const fs::path& file) { return file.string() + "." + std::to_string(::getpid()) + ".tmp"; }

// A temporary file of a store, of any process: FILE.tmp (older builds) or
// FILE.PID.tmp, FILE ending in .json or .json.bak.
bool is_temp_name(const std::string& name) {
  if (name.size() < 4 || name.compare(name.size() - 4, 4, ".tmp") != 0) return false;
  std::string file = name.substr(0, name.size() - 4);
  const std::size_t dot = file.find_last_of('.');
  if (dot != std::string::npos && dot + 1 < file.size() &&
      file.find_first_not_of("0123456789", dot + 1) == std::string::npos)
    file.erase(dot);
  auto ends = [&file](const std::string& tail) {
    return file.size() > tail.size() && file.compare(file.size() - tail.size(), tail.size(), tail) == 0;
  };
  return ends(".json") || ends(".json.bak");
}

// Syncs and closes fd; on failure removes p. Returns false with why set.
bool finish_file(int fd, const fs::path& p, std::string& why) {
  if (::fsync(fd) != 0) {
    why = errno_text(errno);
    ::close(fd);
    ::unlink(p.c_str());
    return false;
  }
  if (::close(fd) != 0) {
    why = errno_text(errno);
    ::unlink(p.c_str());
    return false;
  }
  return true;
}

// Copies from into a new file to, synced. The file is created exclusively;
// with replace_in (the main file of to's store), what holds the name is
// cleared first (see free_place).
bool copy_into(const fs::path& from, const fs::path& to, const fs::path* replace_in, std::string& why) {
  int in = ::open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (in < 0) {
    why = errno_text(errno);
    return false;
  }
  struct stat st {};
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    why = "not a regular file";
    ::close(in);
    return false;
  }
  int out = replace_in ? create_exclusive(to, *replace_in)
                       : ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (out < 0) {
    const int err = errno;
    why = errno_text(err);
    ::close(in);
    errno = err;
    return false;
  }
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || !write_all(out, buf, static_cast<size_t>(n > 0 ? n : 0))) {
      why = errno_text(errno);
      ::close(in);
      ::close(out);
      ::unlink(to.c_str());
      return false;
    }
    if (n == 0) break;
  }
  ::close(in);
  return finish_file(out, to, why);
}

void sync_folder(const fs::path& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

void ignore_file_size_signal() {
  // Beyond a file-size limit a write then fails with EFBIG, reported as a
  // save that could not be written, instead of the signal ending the game.
  static std::once_flag once;
  std::call_once(once, [] { ::signal(SIGXFSZ, SIG_IGN); });
}

using Hook = std::function<void(const char*)>;

// One whole write of data as the file main. Returns false with why set;
// the old file and its backup are then as they were.
bool write_store(const fs::path& dir, const fs::path& main, const std::string& data, const Hook& hook,
                 std::string& why) {
  auto step = [&](const char* at) {
    if (hook) hook(at);
  };
  const fs::path bak = main.string() + ".bak";
  const fs::path tmp = temp_name(main);
  ignore_file_size_signal();

  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    why = "cannot create " + dir.string() + ": " + ec.message();
    return false;
  }
  int fd = create_exclusive(tmp, main);
  if (fd < 0) {
    why = "cannot write " + tmp.string() + ": " + errno_text(errno);
    return false;
  }
  if (!write_all(fd, data.data(), data.size())) {
    why = "cannot write " + tmp.string() + ": " + errno_text(errno);
    ::close(fd);
    ::unlink(tmp.c_str());
    return false;
  }
  std::string err;
  if (!finish_file(fd, tmp, err)) {
    why = "cannot write " + tmp.string() + ": " + err;
    return false;
  }
  step("temp_written");

  // Keep the current file as the backup, NAME.json staying in place all the
  // while: a hard link, or where links cannot be made, a copy. Either is
  // complete under its own temporary name before it replaces the old backup.
  struct stat st {};
  if (::lstat(main.c_str(), &st) == 0) {
    const fs::path bak_new = temp_name(bak);
    free_place(bak_new, main);
    bool kept = make_link(main.c_str(), bak_new.c_str()) == 0;
    if (!kept) kept = copy_into(main, bak_new, &main, err);
    // A folder or another non-file named as the backup would fail every
    // save: it is moved aside once.
    struct stat old_bak {};
    if (kept && ::lstat(bak.c_str(), &old_bak) == 0 && !S_ISREG(old_bak.st_mode) && !S_ISLNK(old_bak.st_mode))
      keep_aside(bak, main);
    if (!kept || ::rename(bak_new.c_str(), bak.c_str()) != 0) {
      if (kept) err = errno_text(errno);
      ::unlink(bak_new.c_str());
      ::unlink(tmp.c_str());
      why = "cannot keep the backup of " + main.string() + ": " + err;
      return false;
    }
  }
  step("backup_kept");

  if (::rename(tmp.c_str(), main.c_str()) != 0) {
    why = "cannot rename " + tmp.string() + " to " + main.string() + ": " + errno_text(errno);
    ::unlink(tmp.c_str());
    return false;
  }
  step("renamed");
  sync_folder(dir);
  return true;
}

// ---- the writing thread ----

// One per process, never destroyed (the thread may still run while statics
// go). A forked child gets a fresh one: the parent's thread is not in it.
struct Writer {
  struct Job {
    fs::path dir, main;
    std::string data;
  };
  std::mutex m;
  std::condition_variable wake, idle;
  std::deque<Job> pending;
  bool busy = false;
  bool started = false;
  bool last_ok = true;
  std::optional<Store::Write_report> report;
  Hook hook;

  bool quiet() const { return pending.empty() && !busy; }
};

Writer* g_writer = nullptr;
std::unique_lock<std::mutex>* g_fork_lock = nullptr;

void fork_prepare() {
  // A fork waits for the running writes, so that the child starts from a
  // quiet writer and no write is left half done in either process.
  g_fork_lock = new std::unique_lock<std::mutex>(g_writer->m);
  g_writer->idle.wait(*g_fork_lock, [] { return g_writer->quiet(); });
}
void fork_parent() {
  delete g_fork_lock;
  g_fork_lock = nullptr;
}
void fork_child() {
  Writer* fresh = new Writer;
  fresh->hook = g_writer->hook;
  fresh->last_ok = g_writer->last_ok;
  g_writer = fresh;  // the old one stays locked and unused
  g_fork_lock = nullptr;
}

Writer& writer() {
  static std::once_flag once;
  std::call_once(once, [] {
    g_writer = new Writer;
    ::pthread_atfork(fork_prepare, fork_parent, fork_child);
  });
  return *g_writer;
}

// The lock is held only to take a job and to hand its outcome back: the
// job's bytes are freed, its report made and the old report freed outside
// it, so that the game thread never waits on more than a few moves.
void run_writer(Writer* w) {
  for (;;) {
    Writer::Job job;
    Hook hook;
    {
      std::unique_lock<std::mutex> lock(w->m);
      w->wake.wait(lock, [w] { return !w->pending.empty(); });
      job = std::move(w->pending.front());
      w->pending.pop_front();
      w->busy = true;
      hook = w->hook;
    }
    std::string why;
    const bool ok = write_store(job.dir, job.main, job.data, hook, why);
    if (!ok) std::cerr << "store: " << why << "\n";
    job = {};
    std::optional<Store::Write_report> report = Store::Write_report{ok, std::move(why)};
    {
      std::lock_guard<std::mutex> lock(w->m);
      w->busy = false;
      w->last_ok = ok;
      w->report.swap(report);
      if (w->quiet()) w->idle.notify_all();
    }
  }
}

void submit(Writer::Job job) {
  Writer& w = writer();
  Writer::Job replaced;  // freed after the lock is let go
  std::lock_guard<std::mutex> lock(w.m);
  if (!w.started) {
    w.started = true;
    std::thread(run_writer, &w).detach();
    static std::once_flag at_exit;
    std::call_once(at_exit, [] { std::atexit([] { Store::wait_writes(); }); });
  }
  for (auto& waiting : w.pending)
    if (waiting.main == job.main) {
      replaced = std::exchange(waiting, std::move(job));  // the newest state wins
      return;
    }
  w.pending.push_back(std::move(job));
  w.wake.notify_one();
}

}  // namespace

struct Store::Values {
  Json obj = Json::object();
  // Position of each key in obj, so a store of many keys is still read and
  // written by key in constant time.
  std::unordered_map<std::string, size_t> index;

  // The object's entries by position; appending to it skips the map's own
  // search for the key, which index has already done.
  Json::object_t::Container& map() { return obj.get_ref<Json::object_t&>(); }
  void reindex() {
    index.clear();
    index.reserve(obj.size());
    auto& m = map();
    for (size_t i = 0; i < m.size(); ++i) index.emplace(m[i].first, i);
  }
};

void Store::set_folder(const fs::path& dir) { g_folder = dir; }

fs::path Store::folder() {
  if (!g_folder.empty()) return g_folder;
  const fs::path data_home = user_data_home();
  return data_home.empty() ? data_home : data_home / "tollenmark";
}

namespace {
int g_lock_fd = -1;  // open, and so locked, until the process ends
fs::path g_lock_dir;
bool g_lock_made_dir = false;
}  // namespace

void Store::let_folder_go() {
  if (g_lock_fd < 0) return;
  ::unlink((g_lock_dir / lock_file).c_str());
  ::close(g_lock_fd);
  g_lock_fd = -1;
  if (g_lock_made_dir) ::rmdir(g_lock_dir.c_str());  // only when empty
  g_lock_dir.clear();
}

Store::Lock_result Store::lock_folder() {
  const fs::path dir = folder();
  const fs::path file = dir / lock_file;
  if (g_lock_fd >= 0 && g_lock_dir == dir) return {Lock::held, {}};
  if (g_lock_fd >= 0) {  // one save folder at a time: the earlier one is let go
    ::close(g_lock_fd);
    g_lock_fd = -1;
  }
  std::error_code ec;
  const bool existed = fs::exists(dir, ec);
  fs::create_directories(dir, ec);
  if (ec) return {Lock::failed, "cannot create " + dir.string() + ": " + ec.message()};
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return {Lock::failed, "cannot open " + file.string() + ": " + errno_text(errno)};
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    if (err != EWOULDBLOCK) {
      ::close(fd);
      return {Lock::failed, "cannot lock " + file.string() + ": " + errno_text(err)};
    }
    // The holder wrote its process id into the file.
    char buf[32] = {};
    const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    ::close(fd);
    std::string pid = n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
    pid.erase(std::min(pid.find_first_not_of("0123456789"), pid.size()));
    return {Lock::in_use, "another copy of the game" + (pid.empty() ? std::string() : " (process " + pid + ")") +
                              " is using the save folder " + dir.string()};
  }
  g_lock_fd = fd;
  g_lock_dir = dir;
  g_lock_made_dir = !existed;
  const std::string pid = std::to_string(::getpid()) + "\n";
  // The number is only for the message of a second copy.
  if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size()))
    std::cerr << "store: cannot write the process number into " << file.string() << "\n";
  // No other copy writes here now: temporary files in the folder are what
  // stopped writes left.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    struct stat st {};
    if (!is_temp_name(it->path().filename().string()) || ::lstat(it->path().c_str(), &st) != 0) continue;
    if (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) ::unlink(it->path().c_str());
  }
  return {Lock::held, {}};
}

bool Store::valid_name(const std::string& name) {
  if (name.empty() || name.size() > 64 || name[0] == '.') return false;
  for (unsigned char c : name) {
    bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

void Store::set_write_hook(std::function<void(const char*)> h) {
  Writer& w = writer();
  std::lock_guard<std::mutex> lock(w.m);
  w.hook = std::move(h);
}

void Store::set_hard_links(bool available) { g_hard_links = available; }

void Store::set_background_writes(bool on) {
  if (!on) wait_writes();
  g_background = on;
}

bool Store::wait_writes() {
  Writer& w = writer();
  std::unique_lock<std::mutex> lock(w.m);
  w.idle.wait(lock, [&w] { return w.quiet(); });
  return w.last_ok;
}

std::optional<Store::Write_report> Store::take_write_report() {
  Writer& w = writer();
  std::lock_guard<std::mutex> lock(w.m);
  std::optional<Write_report> r = std::move(w.report);
  w.report.reset();
  return r;
}

fs::path Store::keep_copy(const fs::path& file, const std::string& tag) {
  std::lock_guard<std::mutex> lock(g_aside_mutex);
  if (fs::path same = kept_with_same_bytes(file, tag); !same.empty()) return same;
  const std::string base = file.string() + tag + time_stamp();
  for (int n = 0; n < 1000; ++n) {
    fs::path target = n == 0 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
    struct stat taken {};
    if (::lstat(target.c_str(), &taken) == 0) continue;
    std::string why;
    if (copy_into(file, target, nullptr, why)) return cap_kept_copies(file, target);
    if (errno == EEXIST) continue;  // taken meanwhile
    return {};
  }
  return {};
}

fs::path Store::path() const { return folder() / (name_ + ".json"); }

Store::~Store() = default;

const Json& Store::values() const { return values_->obj; }

void Store::clear() {
  values_->obj = Json::object();
  values_->index.clear();
}

Store::Store(std::string name) : name_(std::move(name)), values_(std::make_unique<Values>()) {
  if (!valid_name(name_)) {
    valid_name_ = false;
    problem_ =
        "store name \"" + printable(name_) + "\" is not a plain file name; using an empty store that is never written";
    std::cerr << "store: " << problem_ << "\n";
    return;
  }
  wait_writes();  // read what the last write left
  const fs::path main = path();
  const fs::path bak = main.string() + ".bak";

  std::string text, why;
  std::string main_problem;
  // Keeps an unusable file aside; its line for problem_, and what became of it.
  auto set_aside = [this, &main](const fs::path& p, const std::string& why_not, const std::string& shown,
                                 Found& found) {
    fs::path aside = keep_aside(p, main);
    if (aside.empty()) writable_ = false;
    found = aside.empty() ? Found::damaged_not_kept : Found::damaged_kept;
    return shown + ": " + why_not + "; kept as " +
           (aside.empty() ? std::string("(could not be moved)") : aside.filename().string());
  };
  auto not_read = [](Read r) { return r == Read::no_rights ? Found::no_rights : Found::unreadable; };
  const Read main_read = read_file(main, text, why);
  switch (main_read) {
    case Read::ok:
      if (parse_store(text, values_->obj, why)) {
        values_->reindex();
        opened_ = Opened::loaded;
        return;
      }
      main_problem = set_aside(main, why, main.string(), main_found_);
      break;
    case Read::refused:
      main_problem = set_aside(main, why, main.string(), main_found_);
      break;
    case Read::missing:
      main_found_ = Found::missing;
      break;
    case Read::no_rights:
    case Read::unreadable:
      // Present but unreadable (rights, I/O): it must not be replaced.
      writable_ = false;
      main_found_ = not_read(main_read);
      main_problem = main.string() + ": cannot be read (" + why + ")";
      break;
  }
  std::string().swap(text);

  // The backup: either the main file was unreadable, or it is missing though
  // a backup exists (removed by hand, or by a tool).
  const bool main_missing = main_found_ == Found::missing;
  const std::string main_part = main_missing ? main.string() + ": missing" : main_problem;
  const Read bak_read = read_file(bak, text, why);
  if (bak_read == Read::ok && parse_store(text, values_->obj, why)) {
    values_->reindex();
    opened_ = Opened::recovered_from_backup;
    problem_ = main_part + "; backup " + bak.filename().string() + " used";
    std::cerr << "store: " << problem_ << "\n";
    return;
  }
  values_->obj = Json::object();
  if (bak_read == Read::ok || bak_read == Read::refused) {
    problem_ = main_part + "; " + set_aside(bak, why, bak.filename().string(), backup_found_) + "; starting empty";
    opened_ = Opened::reset_empty;
    std::cerr << "store: " << problem_ << "\n";
    return;
  }
  if (bak_read == Read::no_rights || bak_read == Read::unreadable) {
    backup_found_ = not_read(bak_read);
  } else if (main_missing) {
    opened_ = Opened::created_empty;
    main_found_ = Found::good;
    return;
  } else {
    backup_found_ = Found::missing;
  }
  problem_ =
      main_part + "; no usable backup" + (backup_found_ == Found::missing ? "" : " (" + why + ")") + "; starting empty";
  opened_ = Opened::reset_empty;
  std::cerr << "store: " << problem_ << "\n";
}

bool Store::has(const std::string& key) const { return values_->index.count(key) != 0; }

const Json* Store::get(const std::string& key) const {
  auto it = values_->index.find(key);
  return it == values_->index.end() ? nullptr : &values_->map()[it->second].second;
}

void Store::set(const std::string& key, Json value) {
  auto [it, fresh] = values_->index.emplace(key, values_->obj.size());
  auto& m = values_->map();
  if (fresh)
    m.emplace_back(key, std::move(value));
  else
    m[it->second].second = std::move(value);
}

bool Store::flush() {
  if (!valid_name_) {
    std::cerr << "store: not writing \"" << printable(name_) << "\": not a plain file name\n";
    return false;
  }
  if (!writable_) {
    std::cerr << "store: not writing " << path() << ": an unreadable file could not be kept aside\n";
    return false;
  }
  // Invalid UTF-8 in a text is replaced rather than failing the whole save.
  std::string data = values_->obj.dump(1, ' ', false, Json::error_handler_t::replace) + "\n";
  if (g_background) {
    bool last_ok = true;
    {
      Writer& w = writer();
      std::lock_guard<std::mutex> lock(w.m);
      last_ok = w.last_ok;
    }
    submit({folder(), path(), std::move(data)});
    return last_ok;
  }
  wait_writes();  // a write still running must not land after this one
  Hook hook;
  {
    Writer& w = writer();
    std::lock_guard<std::mutex> lock(w.m);
    hook = w.hook;
  }
  std::string why;
  const bool ok = write_store(folder(), path(), data, hook, why);
  if (!ok) std::cerr << "store: " << why << "\n";
  Writer& w = writer();
  std::lock_guard<std::mutex> lock(w.m);
  w.last_ok = ok;
  return ok;
}

}  // namespace plat
