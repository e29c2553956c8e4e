// Named local stores holding named values, one JSON file each in the save
// folder. Writes are atomic and keep the previous good file as a backup; a
// file that cannot be read is kept aside, never silently overwritten.
//
// The values are nlohmann JSON; only its forward declarations are included
// here, so a unit that reads or builds values includes <nlohmann/json.hpp>.
#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace plat {

using Json = nlohmann::ordered_json;

class Store {
public:
  // A file larger than this, or nested deeper, or holding more values, is
  // refused as unreadable (kept aside, the backup tried) before it is built
  // in memory: reading a store takes time and memory linear in its size.
  static constexpr std::size_t max_file_bytes = std::size_t{64} << 20;
  static constexpr int max_depth = 64;
  static constexpr std::size_t max_values = std::size_t{8} << 20;

  // The save folder: user_data_home()/tollenmark (paths.hpp: an absolute
  // $XDG_DATA_HOME, else ~/.local/share), or the folder given here
  // (--save-dir); empty when the user has no home folder and none was given.
  // Created when first written. An empty path goes back to the default folder.
  static void set_folder(const std::filesystem::path& dir);
  static std::filesystem::path folder();

  // True for a plain file name of letters, digits, '_', '-' and '.', not
  // starting with '.' and at most 64 characters: nothing that leaves the folder.
  static bool valid_name(const std::string& name);

  // Tests only: called at each step of a write ("temp_written",
  // "backup_kept", "renamed") so a test can stop the process mid-write.
  // In the background it is called on the writing thread.
  static void set_write_hook(std::function<void(const char* step)> hook);
  // Tests only: behave as on a file system without hard links (every
  // link() fails), so the backup is made by copying.
  static void set_hard_links(bool available);

  // Off (the default): flush() writes before it returns. On: flush() takes a
  // copy of the values and one writing thread does the write, so the caller
  // never waits on the disk. While a write runs, a newer flush of the same
  // store replaces the one still waiting, and follows the running one.
  static void set_background_writes(bool on);
  // Waits until every write asked for so far is on disk or has failed.
  // Returns false when the last one failed.
  static bool wait_writes();
  // The outcome of the background writes finished since the last call (the
  // last one counts), or nothing when none finished. For the game thread,
  // to tell the player about a save that could not be written.
  struct Write_report {
    bool ok = true;
    std::string problem;  // empty when ok
  };
  static std::optional<Write_report> take_write_report();

  // Copies file aside as FILE<tag>STAMP under a name not yet taken, unless a
  // copy kept under that tag already holds the same bytes: one copy per
  // distinct content. Returns the copy (the earlier one when it matched), or
  // an empty path when nothing could be copied.
  static std::filesystem::path keep_copy(const std::filesystem::path& file, const std::string& tag);

  enum class Opened {
    created_empty,          // no file: an empty store
    loaded,                 // NAME.json read
    recovered_from_backup,  // NAME.json unreadable, kept aside; NAME.json.bak read
    reset_empty             // neither readable: both kept aside, an empty store
  };

  // Opens the store NAME (file NAME.json), once the writes still running
  // are done. The name must be a plain file name (letters, digits, '_', '-',
  // '.'); anything else opens an empty store that is never written.
  // Only a regular file is read; a file refused by the limits above counts
  // as unreadable.
  explicit Store(std::string name);
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  Opened opened() const { return opened_; }
  // One line describing what went wrong on opening, empty when nothing did.
  const std::string& problem() const { return problem_; }

  bool has(const std::string& key) const;
  // The value under key, or nullptr when absent.
  const Json* get(const std::string& key) const;
  void set(const std::string& key, Json value);
  // All values, in the order they were first written.
  const Json& values() const;
  void clear();

  // Writes the store to disk: temporary file in the same folder (created
  // anew, never through a link), flushed and synced, the old file kept as
  // NAME.json.bak (a hard link, or a copy where links cannot be made), the
  // new one renamed in, the folder synced. NAME.json is replaced in one
  // rename, so at every moment it holds either the old or the new store.
  // Reals are written in their shortest exact form and read back bit for
  // bit; a non-finite real has no JSON form and is written as null.
  // Returns false (and says why on stderr) when the write failed; the old
  // file is then untouched. With background writes, it returns false when
  // the store can never be written or the last write failed and none has
  // succeeded since; the new write is then still made.
  bool flush();

  std::filesystem::path path() const;

private:
  struct Values;
  std::string name_;
  bool valid_name_ = true;
  // False when an unreadable file could not be moved aside: writing would
  // then replace it, so the store is never written.
  bool writable_ = true;
  std::unique_ptr<Values> values_;
  Opened opened_ = Opened::created_empty;
  std::string problem_;
};

}  // namespace plat
