// Opening an outside web address in the user's browser.
#pragma once
#include <functional>
#include <string>

namespace plat {

// True for an http:// or https:// address with a host, at most 2048
// characters, all printable ASCII without spaces, quotes or backslashes.
bool is_openable_link(const std::string& url);

// Opens url with xdg-open (an argument vector, never a shell), without
// waiting for it. Anything but an openable link is refused: false.
bool open_link(const std::string& url);

// Tests: replaces the launcher (nullptr: xdg-open again). It receives only
// addresses that passed the check.
void set_link_opener(std::function<bool(const std::string&)> opener);

}  // namespace plat
