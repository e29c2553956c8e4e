// Named local stores holding named values, one JSON file each in the save
// folder. Writes are atomic and keep the previous good file as a backup; a
// file that cannot be read is kept aside, never silently overwritten.
#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace plat {

using Json = nlohmann::ordered_json;

class Store {
public:
  // The save folder: $XDG_DATA_HOME/tollenmark (else ~/.local/share/tollenmark),
  // or the folder given here (--save-dir). Created when first written.
  // An empty path goes back to the default folder.
  static void set_folder(const std::filesystem::path& dir);
  static std::filesystem::path folder();

  // True for a plain file name of letters, digits, '_', '-' and '.', not
  // starting with '.' and at most 64 characters: nothing that leaves the folder.
  static bool valid_name(const std::string& name);

  // Tests only: called at each step of flush() ("temp_written",
  // "backup_kept", "renamed") so a test can stop the process mid-write.
  static void set_write_hook(std::function<void(const char* step)> hook);

  enum class Opened {
    created_empty,          // no file: an empty store
    loaded,                 // NAME.json read
    recovered_from_backup,  // NAME.json unreadable, kept aside; NAME.json.bak read
    reset_empty             // neither readable: both kept aside, an empty store
  };

  // Opens the store NAME (file NAME.json). The name must be a plain file name
  // (letters, digits, '_', '-', '.'); anything else opens an empty store that
  // is never written.
  explicit Store(std::string name);

  Opened opened() const { return opened_; }
  // One line describing what went wrong on opening, empty when nothing did.
  const std::string& problem() const { return problem_; }

  bool has(const std::string& key) const;
  // The value under key, or nullptr when absent.
  const Json* get(const std::string& key) const;
  void set(const std::string& key, Json value);
  // All values, in the order they were written.
  const Json& values() const { return values_; }
  void clear() { values_ = Json::object(); }

  // Writes the store to disk now: temporary file in the same folder, flushed
  // and synced, the old file kept as NAME.json.bak, the new one renamed in,
  // the folder synced. NAME.json is replaced in one rename, so at every
  // moment it holds either the old or the new store. Reals are written in
  // their shortest exact form and read back bit for bit; a non-finite real
  // has no JSON form and is written as null.
  // Returns false (and says why on stderr) when the write failed; the old
  // file is then untouched.
  bool flush();

  std::filesystem::path path() const;

private:
  std::string name_;
  bool valid_name_ = true;
  // False when an unreadable file could not be moved aside: writing would
  // then replace it, so the store is never written.
  bool writable_ = true;
  Json values_ = Json::object();
  Opened opened_ = Opened::created_empty;
  std::string problem_;
};

}  // namespace plat
