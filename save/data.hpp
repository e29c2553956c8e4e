// The save store: opening it, writing the whole game into it and reading it back.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/store.hpp"

// Static members only. The game state belongs to its owners (Lang,
// Saved_flags, Hero, Skill, Item, Weapon, Armor, Stagee, Shop); Data copies
// it between them and the store.
class Data {
public:
  // The open stores by slot; only slot 0 exists: the store "tollenmark_0".
  inline static std::vector<std::unique_ptr<plat::Store>> savedata_arr;
  // The slot in use, always 0.
  inline static int now_data = 0;
  // 0 before Load_game, 1 while it runs, 2 once it has run.
  inline static int load_game_on = 0;

  // What went wrong when opening or loading, for the shell to show once:
  // true when the save file could not be read (a backup or a new game was
  // used), or when values of the save were refused or repaired. The damaged
  // file is then kept on disk under another name.
  inline static bool load_notice_yn = false;
  // One line per problem found (store, key or field, and what was done).
  inline static std::vector<std::string> load_problem_arr;
  // Where a damaged save was copied before any later save replaces it.
  inline static std::string kept_file;
  // The last save could not be written; its reason. Cleared by a good save.
  inline static bool save_failed_yn = false;
  inline static std::string save_problem;

  // Opens the store of slot 0 and tells Lang where the saved language is.
  static void init_vars();
  // Takes the outcome of the saves written in the background since the last
  // call into save_failed_yn and save_problem. Called once a frame.
  static void check_saves();
  // True when the slot holds a saved game (a value under "version_num_1").
  static bool saved_game_yn(int slot = now_data);
  // The store of a slot, nullptr when there is none.
  static plat::Store* store(int slot = now_data);

  // Writes every saved key, in order, and flushes the store to disk.
  // Returns false (and sets save_failed_yn) when the write failed; the
  // state in memory and the previous file are then unchanged.
  static bool Save_game(int slot);
  // Reads the saved game back into its owners. A missing key keeps the
  // owner's new-game value; a wrong or out-of-range value is refused or
  // clamped; every such case is noted in load_problem_arr.
  static void Load_game(int slot);

  // A short text for the notice box, empty when there is nothing to tell.
  static std::string load_notice_text();
  // Clears the notice once it has been shown.
  static void clear_notice();
};
