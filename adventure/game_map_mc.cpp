// The world map: the hub between the home and the ten locations.
#include "adventure/game_map_mc.hpp"

#include <string>

#include "pictures/battle_pic.hpp"
#include "pictures/other_pic.hpp"
#include "records/run_state.hpp"
#include "ui/message_many.hpp"
#include "world/saved_flags.hpp"
#include "world/stagee.hpp"

namespace {

// Whether location L's first stage is open.
bool location_open(int L) {
  // The bounds are tested before st[L] is indexed, and size() > 1 makes sure that stage 1 exists,
  // since slot 0 is no stage. L = 0, the home, gives false.
  const auto& st = Stagee::stage_stat_arr;
  return L >= 1 && L < static_cast<int>(st.size()) && st[L].size() > 1 && st[L][1].app_yn;
}

}  // namespace

// Pads to two digits, which place_of relies on: 7 gives "location_07" and 10 gives "location_10".
std::string Game_map_mc::marker_name(int L) {
  return std::string("location_") + (L < 10 ? "0" : "") + std::to_string(L);
}

// Wants the prefix and exactly two digits: "location_07" gives 0 * 10 + 7 = 7, while "location_7"
// fails the length test. A number above location_num is refused as well.
int Game_map_mc::place_of(std::string_view marker) {
  constexpr std::string_view prefix = "location_";
  if (marker.size() != prefix.size() + 2 || marker.substr(0, prefix.size()) != prefix) return -1;
  const char a = marker[prefix.size()], b = marker[prefix.size() + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
  const int L = 10 * (a - '0') + (b - '0');
  return L <= Stagee::location_num ? L : -1;
}

Game_map_mc::Game_map_mc() {
  name = "Game_map_mc";
  fun_on = Run::running;
  sp_game = add_child(std::make_shared<plat::Container>());
  sp_game->name = "sp_game";
  world_map_mc = sp_game->add_child(std::make_shared<plat::Picture>(Other_pic::world_map_pic, true));
  world_map_mc->name = "world_map";
  map_effect_mc = sp_game->add_child(std::make_shared<plat::Picture>(Battle_pic::map_effect_1_pic, true));
  map_effect_mc->name = "map_effect";
  map_effect_mc->mouse_enabled = false;

  // One slot for each place, so the index is the place number even when closed locations leave
  // gaps of null.
  location_mc_arr.assign(static_cast<size_t>(Stagee::location_num) + 1, nullptr);
  for (int L = 0; L <= Stagee::location_num; ++L) {
    // The home skips the test, because location_open(0) is false and its marker would be lost.
    if (L > 0 && !location_open(L)) continue;
    auto m = sp_game->add_child(std::make_shared<Location_mc>());
    m->name = marker_name(L);
    m->mouse_children = false;
    // location_xy holds 11 entries, so location_num must not exceed 10 unless the table grows with
    // it.
    m->x = location_xy[static_cast<size_t>(L)][0];
    m->y = location_xy[static_cast<size_t>(L)][1];
    // The place is bound to the handler; the name is for finding the marker.
    m->on_click([this, L](plat::Event&) { location_click(L); });
    location_mc_arr[static_cast<size_t>(L)] = m;
  }
  show_tutorials();
}

Game_map_mc::~Game_map_mc() { off_all(); }

// Each flag is set before its message is shown, so a tutorial appears once. The two tests are
// independent, and one visit can show both; message 7 needs flag 2 to be exactly 1.
void Game_map_mc::show_tutorials() {
  auto& ev = Saved_flags::new_event_arr;
  if (ev[1] == 0) {
    ev[1] = 1;
    Message_many::global()->show_message(1);
  }
  if (ev[2] == 1 && ev[7] == 0) {
    ev[7] = 1;
    Message_many::global()->show_message(7);
  }
}

void Game_map_mc::location_click(int L) {
  if (fun_on != Run::running || L < 0 || L > Stagee::location_num) return;
  Stagee::now_location = L;
  // No location before the team board has been opened once; the home always.
  if (L > 0 && Saved_flags::new_event_arr[2] <= 0) return;
  clear_screen();
  fun_on = Run::finished;
}

// The click handlers must go while location_mc_arr still holds the markers. The array is then
// refilled with nulls at its old length, so indexing by place stays valid.
void Game_map_mc::clear_screen() {
  for (auto& m : location_mc_arr)
    if (m) m->off_all(plat::EventType::click);
  if (sp_game) {
    sp_game->remove_children();
    remove_child(sp_game);
  }
  remove_children();
  location_mc_arr.assign(location_mc_arr.size(), nullptr);
}
