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
  // A played game's save is about 53 KB and 6,000 values.
  static constexpr std::size_t max_file_bytes = std::size_t{8} << 20;
  static constexpr int max_depth = 64;
  static constexpr std::size_t max_values = std::size_t{1} << 20;
  // Copies of damaged files kept per store (NAME.json.corrupt-*,
  // NAME.json.bak.corrupt-* and the copies of keep_copy together): keeping
  // one more removes the oldest. Only regular files count; a folder or
  // another non-file moved aside is never removed.
  static constexpr int max_kept_copies = 10;

  // The save folder: user_data_home()/tollenmark (paths.hpp: an absolute
  // $XDG_DATA_HOME, else ~/.local/share), or the folder given here
  // (--save-dir); empty when the user has no home folder and none was given.
  // Created when first written. An empty path goes back to the default folder.
  static void set_folder(const std::filesystem::path& dir);
  static std::filesystem::path folder();

  // Takes the save folder for this process: an exclusive flock on the file
  // LOCK_FILE in the folder (made when missing), held until the process
  // ends. in_use when another process holds it (why names it); failed when
  // the lock cannot be taken at all (why says why; the caller may go on).
  // Once held, temporary files that stopped writes left are removed. A
  // call after set_folder changed the folder lets the earlier one go.
  static constexpr const char* lock_file = "tollenmark.lock";
  enum class Lock { held, in_use, failed };
  struct Lock_result {
    Lock state = Lock::failed;
    std::string why;
  };
  static Lock_result lock_folder();
  // Gives the lock up again: for a start that fails before it plays. The
  // lock file goes, and the folder too when lock_folder made it and it is
  // still empty.
  static void let_folder_go();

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
  // an empty path when nothing could be copied. Counts among the kept copies
  // of file's store (max_kept_copies).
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

  // What opening found in the place of NAME.json, and of NAME.json.bak
  // when the backup was needed.
  enum class Found {
    good,  // read; for the backup, also: not needed
    missing,
    no_rights,         // present, but this user may not read it; left as it is
    unreadable,        // present, but it cannot be read (I/O error, a folder, no answer); left as it is
    damaged_kept,      // damaged or refused, and moved aside under another name
    damaged_not_kept,  // damaged or refused, and it could not be moved aside; left as it is
  };

  Opened opened() const { return opened_; }
  Found main_found() const { return main_found_; }
  Found backup_found() const { return backup_found_; }
  // One line describing what went wrong on opening, empty when nothing did.
  const std::string& problem() const { return problem_; }

  bool has(const std::string& key) const;
  // The value under key, or nullptr when absent.
  const Json* get(const std::string& key) const;
  void set(const std::string& key, Json value);
  // All values, in the order they were first written.
  const Json& values() const;
  void clear();

  // Writes the store to disk: temporary file in the same folder, named for
  // the process (NAME.json.PID.tmp, created anew, never through a link), flushed and synced, the old file kept as
  // NAME.json.bak (a hard link, or a copy where links cannot be made), the
  // new one renamed in, the folder synced. A folder or another non-file in
  // the place of the backup or of a temporary file is moved aside, as a
  // damaged file is. NAME.json is replaced in one rename, so at every
  // moment it holds either the old or the new store.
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
  Found main_found_ = Found::good;
  Found backup_found_ = Found::good;
  std::string problem_;
};

}  // namespace plat
