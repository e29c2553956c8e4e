// Outside links handed to xdg-open through posix_spawnp.
#include "platform/links.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <thread>

// Checks an address before handing it to an external program. open_link() runs is_openable_link()
// first, so both a replaced opener and spawn_xdg_open() receive only addresses that passed.
// g_opener is shared state without a lock, so setting it must not overlap with a call to
// open_link() on another thread.
extern char** environ;

namespace plat {

namespace {

std::function<bool(const std::string&)> g_opener;

// prefix must be lower case, because only the characters of s are lowered.
bool starts_with_ci(const std::string& s, const char* prefix) {
  size_t n = std::strlen(prefix);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

bool spawn_xdg_open(const std::string& url) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  std::string prog = "xdg-open";
  char* argv[] = {prog.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  // posix_spawnp returns the error number itself, hence strerror(rc) below. Zero means the process
  // was started, not that a page opened.
  int rc = posix_spawnp(&pid, "xdg-open", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    std::fprintf(stderr, "links: cannot start xdg-open: %s\n", std::strerror(rc));
    return false;
  }
  // Reaped in the background, so the game never waits and leaves no zombie.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

}  // namespace

bool is_openable_link(const std::string& url) {
  size_t scheme = starts_with_ci(url, "https://") ? 8 : starts_with_ci(url, "http://") ? 7 : 0;
  if (scheme == 0 || url.size() > 2048 || url.size() == scheme) return false;
  char first = url[scheme];
  if (first == '/' || first == '?' || first == '#' || first == '@' || first == ':') return false;  // no host
  for (unsigned char c : url)
    if (c <= 0x20 || c >= 0x7f || c == '"' || c == '\'' || c == '\\' || c == '`' || c == '<' || c == '>') return false;
  return true;
}

bool open_link(const std::string& url) {
  if (!is_openable_link(url)) {
    std::fprintf(stderr, "links: refusing to open an address that is not a plain http or https link\n");
    return false;
  }
  if (g_opener) return g_opener(url);
  return spawn_xdg_open(url);
}

void set_link_opener(std::function<bool(const std::string&)> opener) { g_opener = std::move(opener); }

}  // namespace plat
