// libFuzzer targets of the saved game, through the whole store: the input
// becomes files of the save folder, the store opens them (reading, keeping a
// bad file aside, falling back to the backup), Load_game reads and repairs
// what it finds, the game saves it again and that save must load clean.
//
// fuzz_load_game: the bytes are the files themselves. A first byte of 0 to 3
// says where the rest goes (the save alone, the save beside a good backup,
// the backup alone, or both); any other input is the save alone, so that
// the kept corpus of save texts keeps its meaning.
// fuzz_load_game_value (FUZZ_ONE_VALUE): a valid save with one value changed:
// the input picks a value anywhere in the save and what replaces it (a real
// given by its bits, a masked real, any JSON text, or nothing).
// fuzz_load_game_field (FUZZ_FIELD_EDGES): a valid save with one field of a
// saved record (a hero's, a skill's, a stack's, ...) set at or just past an
// edge of the range its field table gives (save/record_fields.hpp), in the
// field's own form, masked or plain: the input picks the field and the edge.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "heroes/hero.hpp"
#include "localisation/lang.hpp"
#include "platform/clock.hpp"
#include "platform/random.hpp"
#include "platform/store.hpp"
#include "save/data.hpp"
#include "save/record_fields.hpp"
#include "save/save_codec.hpp"
#include "save/save_keys.hpp"
#include "shell/main.hpp"
#include "tests/support/new_game.hpp"
#include "ui/sud.hpp"
#include "world/armor.hpp"
#include "world/item.hpp"
#include "world/stagee.hpp"
#include "world/weapon.hpp"

namespace {

namespace fs = std::filesystem;
using Json = plat::Json;

fs::path g_dir;
std::string g_good;  // the text of a valid save: a played start with a team

void remove_dir() {
  std::error_code ec;
  fs::remove_all(g_dir, ec);
}

void new_game() {
  Lang::which_lang = 3;
  Main::rank_yn = 0;
  Main::new_event_arr = {};
  Main::last_version_num_1 = 1;
  Main::last_version_num_2 = 0;
  Main::last_version_num_3 = 0;
  Sud::vocontrol_sound = 5;
  Sud::vocontrol_music = 5;
  plat::Random::seed(1);
  test_support::init_catalogues();
}

Json game_values() {
  Json v = Json::object();
  for (const Saved_key& k : saved_keys()) v[k.name] = k.write();
  return v;
}

std::string text_of(const Json& v) { return v.dump(1, ' ', false, Json::error_handler_t::replace) + "\n"; }

void write_file(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void empty_folder() {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(g_dir, ec)) fs::remove_all(e.path(), ec);
}

// The loaded state must be usable: touch what the game indexes by it.
void use_state() {
  volatile double sink = 0;
  for (size_t i = 1; i < Hero::team_arr.size(); ++i) {
    const c_hero& h = Hero::team_arr[i];
    if (!Hero::row(h.idd)) std::abort();
    sink = sink + Main::Loading_func.get_value(h.hp_arr.at(4)) + Main::Loading_func.get_value(h.race_killer_arr.at(13));
    sink = sink + Main::Loading_func.stat_value(h.atk_arr);
    (void)h.for_effect_arr.at(3).at(5);
  }
  for (size_t i = 1; i < Item::item_arr.size(); ++i) (void)Item::base_item_arr.at(Item::item_arr[i].idd);
  for (size_t i = 1; i < Weapon::weapon_arr.size(); ++i) (void)Weapon::base_weapon_arr.at(Weapon::weapon_arr[i].idd);
  for (size_t i = 1; i < Armor::armor_arr.size(); ++i) (void)Armor::base_armor_arr.at(Armor::armor_arr[i].idd);
  for (int L = 1; L <= 10; ++L) (void)Stagee::stage_stat_arr.at(L).at(Stagee::stage_count_arr[L]);
  Stagee::recount_tp();
  if (Stagee::tp_now() < 0 || Stagee::tp_now() > Stagee::tp_max()) std::abort();
}

// Start-up as the game makes it on the folder as it lies; then a save of
// what was loaded, which the next start must read without a problem.
void start_save_restart() {
  new_game();
  Data::init_vars();
  if (!Data::saved_game_yn()) return;
  Data::Load_game(Data::now_data);
  use_state();
  if (!Data::Save_game(Data::now_data)) return;  // a folder the store will not write
  // The store is opened again from the file just written; the owners keep
  // what was loaded, which every key of that save replaces.
  Data::init_vars();
  if (!Data::saved_game_yn()) std::abort();
  Data::Load_game(Data::now_data);
  if (Data::load_notice_yn) std::abort();  // the game's own save was refused or repaired
  use_state();
}

// Every value of the save, by its place, containers too (so a whole list
// can be replaced or removed).
void collect(const Json& j, const Json::json_pointer& at, std::vector<Json::json_pointer>& out) {
  if (!at.empty()) out.push_back(at);
  if (j.is_object())
    for (auto it = j.begin(); it != j.end(); ++it) collect(it.value(), at / it.key(), out);
  else if (j.is_array())
    for (size_t i = 0; i < j.size(); ++i) collect(j[i], at / i, out);
}

std::vector<Json::json_pointer> g_places;
Json g_good_json;

// The places of the valid save where a record field stands, each with its
// row of the field table.
struct Field_place {
  Json::json_pointer at;
  const Field_info* field;
};
std::vector<Field_place> g_field_places;

void collect_fields(const Json& j, const Json::json_pointer& at, std::vector<std::string>& path, const Saved_key& key) {
  const Field_info* f = key.field_at(path);
  if (f && !j.is_object()) g_field_places.push_back({at, f});
  if (j.is_object() || j.is_array()) {
    size_t i = 0;
    for (auto it = j.begin(); it != j.end(); ++it, ++i) {
      path.push_back(j.is_object() ? it.key() : std::to_string(i));
      collect_fields(it.value(), at / path.back(), path, key);
      path.pop_back();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  g_dir = base / ("tm_fuzz_" + std::to_string(::getpid()));
  fs::create_directories(g_dir);
  std::atexit(remove_dir);
  plat::Store::set_folder(g_dir);
  plat::Clock::use_fake();
  // The valid save: a new game whose hero choice is made, some gains.
  new_game();
  test_support::choose_team(2);
  Hero::main_char_idd = 2;
  Item::get_item(3, 4);
  Item::get_skill_item(100, 2);
  Weapon::get_weapon(3, 5);
  Hero::team_arr[1].weapon = Weapon::weapon_arr.back().no;
  Weapon::weapon_arr.back().eq_yn = true;
  Stagee::stage_stat_arr[1][1].pass_yn = Stagee::stage_stat_arr[1][2].app_yn = true;
  g_good_json = game_values();
  g_good = text_of(g_good_json);
  collect(g_good_json, Json::json_pointer(), g_places);
  for (const Saved_key& k : saved_keys()) {
    if (!k.field_at) continue;
    std::vector<std::string> path{k.name};
    collect_fields(g_good_json[k.name], Json::json_pointer("/" + std::string(k.name)), path, k);
  }
  return 0;
}

#if !defined(FUZZ_ONE_VALUE) && !defined(FUZZ_FIELD_EDGES)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const bool placed = size > 0 && data[0] < 4;
  const std::string bytes(reinterpret_cast<const char*>(data) + (placed ? 1 : 0), size - (placed ? 1 : 0));
  const fs::path main = g_dir / "tollenmark_0.json", bak = g_dir / "tollenmark_0.json.bak";
  empty_folder();
  switch (placed ? data[0] : 0) {
    case 0:
      write_file(main, bytes);
      break;  // the save alone
    case 1:   // the save beside a good backup
      write_file(main, bytes);
      write_file(bak, g_good);
      break;
    case 2:
      write_file(bak, bytes);
      break;  // a write stopped before its rename
    default:
      write_file(main, bytes);
      write_file(bak, bytes);
  }
  start_save_restart();
  return 0;
}

#elif defined(FUZZ_FIELD_EDGES)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5 || g_field_places.empty()) return 0;
  std::uint32_t pick = 0;
  std::memcpy(&pick, data, 4);
  const Field_place& place = g_field_places[pick % g_field_places.size()];
  const Field_info& f = *place.field;
  const double lo = f.lo, hi = f.high();
  // The edges, the steps just past them, a fraction inside, and the far ends.
  const double edges[] = {lo, hi, lo - 1, hi + 1, lo - 0.5, hi + 0.5, lo + 0.5, -hi, 2 * hi + 1, 1e300};
  const double v = edges[data[4] % (sizeof edges / sizeof edges[0])];
  Json save = g_good_json;
  save[place.at] = f.masked ? Save_codec::masked(Main::Loading_func.set_value(v)) : Json(v);
  empty_folder();
  write_file(g_dir / "tollenmark_0.json", text_of(save));
  start_save_restart();
  return 0;
}

#else

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5 || g_places.empty()) return 0;
  std::uint32_t pick = 0;
  std::memcpy(&pick, data, 4);
  const Json::json_pointer& at = g_places[pick % g_places.size()];
  const std::uint8_t how = data[4];
  const std::uint8_t* rest = data + 5;
  const std::size_t rest_size = size - 5;
  double real = 0;
  std::memcpy(&real, rest, std::min(rest_size, sizeof real));

  Json save = g_good_json;
  switch (how % 4) {
    case 0:
      save[at] = real;
      break;  // a real of any bits (not finite: written as null)
    case 1:
      save[at] = Save_codec::masked(Main::Loading_func.set_value(real));
      break;
    case 2: {
      Json j = Json::parse(rest, rest + rest_size, nullptr, /*allow_exceptions=*/false);
      save[at] = j.is_discarded() ? Json(std::string(reinterpret_cast<const char*>(rest), rest_size)) : j;
      break;
    }
    default: {
      Json& parent = save[at.parent_pointer()];
      if (parent.is_object())
        parent.erase(at.back());
      else if (parent.is_array())
        parent.erase(static_cast<std::size_t>(std::stoul(at.back())));
    }
  }
  empty_folder();
  write_file(g_dir / "tollenmark_0.json", text_of(save));
  start_save_restart();
  return 0;
}

#endif
