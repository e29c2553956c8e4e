// The save's format versions by name, oldest first, in one list.
#pragma once

#include "platform/build.hpp"

// A save names the build that wrote it by its version code (major × 10000 +
// minor × 100 + patch, from version_num_1..3). A format version is the code
// of the first build whose saves hold a new key or field: a saved key
// (Saved_key::from_version) and a record field (Field_info::since) each say
// the version they came in, and the loader reads them only from saves of that
// version or later. tests/save/data/played_game.json keeps the bytes the
// current build writes for a played game; the round trip test loads that game
// as each version of this list wrote it.
namespace Save_format {

// 1.0.0, the first build: every key and field but those below. What came in
// it is read from every save, whatever version the save names (a damaged
// version below 1.0.0 too).
constexpr long long original = 10000;
// 1.1.20: the item badge item_new_yn, and item stacks come back marked new at
// every start.
constexpr long long item_badge = 10120;

// Oldest first; the last is what this build writes.
constexpr long long all[] = {original, item_badge};
constexpr long long latest = item_badge;

// Whether a save of version code version holds what came in since.
constexpr bool reads(long long since, long long version) { return since <= original || version >= since; }

// A version code from its three numbers.
constexpr long long code(long long major, long long minor, long long patch) {
  return major * 10000 + minor * 100 + patch;
}
// The code this build writes into its saves.
constexpr long long build = code(Build::version_num_1, Build::version_num_2, Build::version_num_3);
static_assert(build >= latest, "a build writes the newest format it reads");

}  // namespace Save_format
