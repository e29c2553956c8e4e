// libFuzzer target: any bytes as a saved game, through the store's parse and Load_game.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "heroes/hero.hpp"
#include "heroes/hero_skill.hpp"
#include "heroes/skill.hpp"
#include "localisation/lang.hpp"
#include "platform/clock.hpp"
#include "platform/random.hpp"
#include "platform/store.hpp"
#include "save/data.hpp"
#include "shell/main.hpp"
#include "tests/support/new_game.hpp"
#include "ui/sud.hpp"
#include "world/armor.hpp"
#include "world/item.hpp"
#include "world/monster.hpp"
#include "world/shop.hpp"
#include "world/stagee.hpp"
#include "world/weapon.hpp"

namespace {

std::filesystem::path g_dir;

void remove_dir() {
  std::error_code ec;
  std::filesystem::remove_all(g_dir, ec);
}

void new_game() {
  Lang::which_lang = 3;
  Main::rank_yn = 0;
  Main::new_event_arr = {};
  Main::last_version_num_1 = 1;
  Main::last_version_num_2 = 0;
  Main::last_version_num_3 = 0;
  plat::Random::seed(1);
  test_support::init_catalogues();
}

// The loaded state must be usable: touch what the game indexes by it.
void use_state() {
  volatile double sink = 0;
  for (size_t i = 1; i < Hero::team_arr.size(); ++i) {
    const c_hero& h = Hero::team_arr[i];
    if (!Hero::row(h.idd)) std::abort();
    sink = sink + Main::Loading_func.get_value(h.hp_arr.at(4)) + Main::Loading_func.get_value(h.race_killer_arr.at(13));
    (void)h.for_effect_arr.at(3).at(5);
  }
  for (size_t i = 1; i < Item::item_arr.size(); ++i) (void)Item::base_item_arr.at(Item::item_arr[i].idd);
  for (size_t i = 1; i < Weapon::weapon_arr.size(); ++i) (void)Weapon::base_weapon_arr.at(Weapon::weapon_arr[i].idd);
  for (size_t i = 1; i < Armor::armor_arr.size(); ++i) (void)Armor::base_armor_arr.at(Armor::armor_arr[i].idd);
  for (int L = 1; L <= 10; ++L) (void)Stagee::stage_stat_arr.at(L).at(Stagee::stage_count_arr[L]);
  Stagee::recount_tp();
  if (Stagee::tp_now() < 0 || Stagee::tp_now() > Stagee::tp_max()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_dir = std::filesystem::temp_directory_path() / ("tm_fuzz_" + std::to_string(::getpid()));
  std::filesystem::create_directories(g_dir);
  std::atexit(remove_dir);
  plat::Store::set_folder(g_dir);
  plat::Clock::use_fake();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  new_game();
  Data::init_vars();  // an empty store: no file yet
  plat::Json j = plat::Json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
  if (!j.is_object()) return 0;  // the store refuses what is not an object
  plat::Store& st = *Data::store();
  for (auto it = j.begin(); it != j.end(); ++it) st.set(it.key(), it.value());
  if (Data::saved_game_yn()) Data::Load_game(Data::now_data);
  use_state();
  return 0;
}
