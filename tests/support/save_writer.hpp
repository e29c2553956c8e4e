// Prepared saves for tests that start the game from a saved game: the new
// game with its team chosen, written by the game's own writer, then changed
// key by key with masked numbers given as plain values.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "localisation/lang.hpp"
#include "platform/random.hpp"
#include "platform/store.hpp"
#include "save/save_codec.hpp"
#include "save/save_keys.hpp"
#include "shell/main.hpp"
#include "support/new_game.hpp"
#include "ui/sud.hpp"

namespace test_support {

class Save_writer {
public:
  using Json = plat::Json;

  // The save of a new game whose hero choice took main hero k, every
  // first-time hint already read (so that no tutorial covers the first
  // screen) and this build's version.
  explicit Save_writer(int main_hero = 1) {
    Lang::which_lang = 3;
    Main::rank_yn = 0;
    Main::new_event_arr = {};
    for (int e = 1; e <= 8; ++e) Main::new_event_arr[static_cast<std::size_t>(e)] = 1;
    Sud::vocontrol_sound = 5;
    Sud::vocontrol_music = 5;
    plat::Random::seed(1);
    init_catalogues();
    Hero::main_char_idd = main_hero;
    choose_team(main_hero);
    values_ = game_values();
  }

  // The saved keys as they will be written.
  Json& values() { return values_; }

  Save_writer& set(const std::string& key, Json v) {
    values_[key] = std::move(v);
    return *this;
  }
  // A top-level masked number (coin_num, max_tp, ...), given plain.
  Save_writer& set_masked(const std::string& key, double plain) { return set(key, masked(plain)); }
  Save_writer& version(int major, int minor, int patch) {
    set("version_num_1", major);
    set("version_num_2", minor);
    return set("version_num_3", patch);
  }
  // A masked field of the hero in team slot 1..4 (lv, coin_chance, ...), or
  // one entry of its masked list (hp_arr[2], ...), given plain.
  Save_writer& team_masked(int slot, const std::string& field, double plain) {
    values_["team_arr"][static_cast<std::size_t>(slot)][field] = masked(plain);
    return *this;
  }
  Save_writer& team_masked(int slot, const std::string& field, int index, double plain) {
    values_["team_arr"][static_cast<std::size_t>(slot)][field][static_cast<std::size_t>(index)] = masked(plain);
    return *this;
  }

  // The bytes of the save file, as the store writes them.
  std::string text() const { return values_.dump(1, ' ', false, Json::error_handler_t::replace) + "\n"; }

  // Writes the save as tollenmark_0.json of dir through the store, which
  // keeps the folder it was set to.
  void write(const std::filesystem::path& dir) const {
    const std::filesystem::path was = plat::Store::folder();
    plat::Store::set_folder(dir);
    plat::Store st("tollenmark_0");
    st.clear();
    for (auto it = values_.begin(); it != values_.end(); ++it) st.set(it.key(), it.value());
    const bool ok = st.flush();
    plat::Store::set_folder(was);
    EXPECT_TRUE(ok) << "the prepared save could not be written into " << dir;
  }

  static Json masked(double plain) { return Save_codec::masked(Main::Loading_func.set_value(plain)); }

private:
  // Every saved key of the owners' current state, by the game's own writers.
  static Json game_values() {
    Json v = Json::object();
    for (const Saved_key& k : saved_keys()) v[k.name] = k.write();
    return v;
  }

  Json values_;
};

}  // namespace test_support
