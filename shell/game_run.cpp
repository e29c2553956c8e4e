// The screen flow after the title: one screen at a time by a fixed road, the rate prompt, and the two global message
// boxes above every screen.
#include "shell/game_run.hpp"

#include <string>
#include <utility>
#include <vector>

#include "adventure/battle_loading_mc.hpp"
#include "adventure/game_battle_mc.hpp"
#include "adventure/game_map_mc.hpp"
#include "adventure/game_stage_mc.hpp"
#include "adventure/hero_select_mc.hpp"
#include "home/game_prepare_mc.hpp"
#include "localisation/lang.hpp"
#include "platform/app.hpp"
#include "records/run_state.hpp"
#include "save/data.hpp"
#include "shell/main.hpp"
#include "ui/sud.hpp"
#include "world/stagee.hpp"

// ------------------------------------------------------------------------
// Factory points: one per screen of the road. A screen that is built is
// made here as itself.

namespace {
// Moves the game from screen to screen: show makes a screen through make_screen, puts it in
// sp_control and polls its run state each frame, and once that reaches 2 the handler given to show
// takes the screen off and shows the next. The Loading_ fields carry data between handlers; the
// stage number stays in the stage list's field until the battle is made. Beside the road,
// game_process steps the two message boxes and rank_test puts the rate prompt over the map. The
// slots here hold replacement makers for make_screen; an empty slot leaves the built-in one in
// use.
std::array<std::function<Game_run::Road_screen(int)>, Game_run::road_count>& makers() {
  static std::array<std::function<Game_run::Road_screen(int)>, Game_run::road_count> m;
  return m;
}

// An index outside the table counts as not open, so rank_test can ask about a place the table does
// not hold. Index 0 is refused for both numbers: with four rows, locations 1 to 3 can be open.
bool stage_open(int location, int stage) {
  const auto& arr = Stagee::stage_stat_arr;
  if (location < 1 || static_cast<std::size_t>(location) >= arr.size()) return false;
  const auto& row = arr[static_cast<std::size_t>(location)];
  return stage >= 1 && static_cast<std::size_t>(stage) < row.size() && row[static_cast<std::size_t>(stage)].app_yn;
}
}  // namespace

Game_run::Road_screen Game_run::make_hero_select() { return Road_screen::of(std::make_shared<Hero_select_mc>()); }

Game_run::Road_screen Game_run::make_game_map() { return Road_screen::of(std::make_shared<Game_map_mc>()); }

Game_run::Road_screen Game_run::make_game_prepare() { return Road_screen::of(std::make_shared<Game_prepare_mc>()); }

Game_run::Road_screen Game_run::make_game_stage() {
  // The answer is given as a pointer to the field and read at each call, not when the screen is
  // made, so stage_process gets the stage picked by then.
  return Road_screen::of(std::make_shared<Game_stage_mc>(), &Game_stage_mc::choosed_stage_num);
}

Game_run::Road_screen Game_run::make_battle_loading() { return Road_screen::of(std::make_shared<Battle_loading_mc>()); }

Game_run::Road_screen Game_run::make_game_battle(int stage_num) {
  return Road_screen::of(std::make_shared<Game_battle_mc>(stage_num));
}

Game_run::Road_screen Game_run::make_screen(Road kind, int stage_num) {
  const auto k = static_cast<std::size_t>(kind);
  // A maker set for this kind goes before the factory and is given the same stage number.
  if (k < makers().size() && makers()[k]) return makers()[k](stage_num);
  switch (kind) {
    case Road::hero_select:
      return make_hero_select();
    case Road::game_map:
      return make_game_map();
    case Road::game_prepare:
      return make_game_prepare();
    case Road::game_stage:
      return make_game_stage();
    case Road::battle_loading:
      return make_battle_loading();
    case Road::game_battle:
      return make_game_battle(stage_num);
  }
  // Reached for a value outside Road. The empty screen makes show return before it adds or polls
  // anything.
  return {};
}

// The slots are static, so a maker stays in force for later Game_run objects too, until it is
// replaced.
void Game_run::set_screen_maker(Road kind, std::function<Road_screen(int)> maker) {
  const auto k = static_cast<std::size_t>(kind);
  if (k < makers().size()) makers()[k] = std::move(maker);
}

// ------------------------------------------------------------------------

Game_run::Game_run() {
  name = "Game_run";
  sp_game = add_child(std::make_shared<plat::Container>());
  sp_game->name = "sp_game";
  sp_game_2 = add_child(std::make_shared<plat::Container>());
  sp_game_2->name = "sp_game_2";
  sp_control = sp_game->add_child(std::make_shared<plat::Container>());
  sp_control->name = "sp_control";
  // Comes last because show adds the first screen to sp_control.
  stage_start();
}

Game_run::~Game_run() {
  // The global boxes outlive the flow; they must not stay in a dropped tree.
  for (const plat::DisplayRef& box : {plat::DisplayRef(Msg_free.get()), plat::DisplayRef(Msg_many.get())})
    if (box->parent() == this) remove_child(box.get());
}

void Game_run::stage_start() {
  if (started_) return;
  started_ = true;
  if (!Data::saved_game_yn()) {
    // The title music goes on through the hero choice.
    show(Road::hero_select, Loading_hero_select_mc, &Game_run::hero_select_process);
  } else {
    Sud::start_music_id(2);
    show(Road::game_map, Loading_game_map_mc, &Game_run::map_process);
  }
  // A save that was damaged or unreadable is told once, above the first screen.
  const std::string notice = Data::load_notice_text();
  if (!notice.empty()) {
    Msg_free->show_message(notice);
    Data::clear_notice();
  }
  game_process_id_ = on_frame([this] { game_process(); });
}

namespace {
// The screen's name in the frame figures of --stats.
const char* phase_name(Game_run::Road kind) {
  switch (kind) {
    case Game_run::Road::hero_select:
      return "hero choice";
    case Game_run::Road::game_map:
      return "map";
    case Game_run::Road::game_prepare:
      return "home";
    case Game_run::Road::game_stage:
      return "stage list";
    case Game_run::Road::battle_loading:
      return "loading card";
    case Game_run::Road::game_battle:
      return "battle";
  }
  return "flow";
}
}  // namespace

void Game_run::show(Road kind, Road_screen& field, void (Game_run::*done)(), int stage_num) {
  field = make_screen(kind, stage_num);
  if (!field) return;
  plat::App::set_phase(phase_name(kind));
  field.view->x = 0;
  field.view->y = 0;
  sp_control->add_child(field.view);
  current_ = field.view;
  const auto k = static_cast<std::size_t>(kind);
  // One poller per kind: a screen of a kind replaces the last one's poll.
  if (poll_id_[k]) off(poll_id_[k]);
  // The poll looks at the field, a member of the flow, and not at the screen it held when the poll
  // began: an emptied field has no run_state and is passed over.
  Road_screen* polled = &field;
  poll_id_[k] = on_frame([this, polled, done, k] {
    if (!polled->run_state || polled->run_state() < 2) return;
    // The poll ends before done runs, so a screen that stays at 2 fires its handler once, and the
    // slot is free if the road comes back to this kind.
    off(poll_id_[k]);
    poll_id_[k] = 0;
    (this->*done)();
  });
}

// Call it while the field still holds its view, and empty the field afterwards. Where the handler
// has already shown the next screen, current_ points to that one and is left alone; where the old
// screen goes first, current_ is null until show sets it.
void Game_run::take_off(Road_screen& field) {
  if (field.view && field.view->parent() == sp_control.get()) sp_control->remove_child(field.view.get());
  if (current_ == field.view) current_.reset();
}

void Game_run::hero_select_process() {
  take_off(Loading_hero_select_mc);
  Loading_hero_select_mc = {};
  Sud::start_music_id(2);
  show(Road::game_map, Loading_game_map_mc, &Game_run::map_process);
  // The map opens under the transition, which lies above both layers.
  Loading_trans_mc = add_child(std::make_shared<Trans>());
  Loading_trans_mc->x = 0;
  Loading_trans_mc->y = 0;
  trans_id_ = on_frame([this] { trans_process(); });
}

// Polled apart from the road: the map below already has its own poll while the transition runs.
void Game_run::trans_process() {
  if (!Loading_trans_mc || Loading_trans_mc->fun_on != Run::finished) return;
  off(trans_id_);
  trans_id_ = 0;
  remove_child(Loading_trans_mc.get());
  Loading_trans_mc.reset();
}

void Game_run::map_process() {
  Sud::play_sound(Sud::system_sound);
  const int place = Stagee::now_location;
  // A place from 1 to location_num opens its stage list; 0 or any other value opens the home menu.
  if (place >= 1 && place <= Stagee::location_num)
    show(Road::game_stage, Loading_game_stage_mc, &Game_run::stage_process);
  else
    show(Road::game_prepare, Loading_game_prepare_mc, &Game_run::prepare_process);
  take_off(Loading_game_map_mc);
  Loading_game_map_mc = {};
}

void Game_run::prepare_process() {
  take_off(Loading_game_prepare_mc);
  Loading_game_prepare_mc = {};
  show(Road::game_map, Loading_game_map_mc, &Game_run::map_process);
  // Runs after show, so that the prompt is added to sp_control above the new map.
  rank_test();
}

void Game_run::stage_process() {
  // An answer of 0 or less returns to the map and empties the field. With an answer of 4 the list
  // leaves the screen but stays in its field, because battle_loading_process asks it for the 4
  // again.
  const int stage = Loading_game_stage_mc.answer ? Loading_game_stage_mc.answer() : 0;
  if (stage <= 0)
    show(Road::game_map, Loading_game_map_mc, &Game_run::map_process);
  else
    show(Road::battle_loading, Loading_battle_loading_mc, &Game_run::battle_loading_process);
  take_off(Loading_game_stage_mc);
  if (stage <= 0) Loading_game_stage_mc = {};
}

void Game_run::battle_loading_process() {
  take_off(Loading_battle_loading_mc);
  Loading_battle_loading_mc = {};
  Sud::start_music_id(3);
  // Read before the field is emptied; afterwards there would be no answer to call and the stage
  // would come out as 0.
  const int stage = Loading_game_stage_mc.answer ? Loading_game_stage_mc.answer() : 0;
  // The stage list has done its part; it is dropped now.
  Loading_game_stage_mc = {};
  show(Road::game_battle, Loading_game_battle_mc, &Game_run::battle_process, stage);
}

void Game_run::battle_process() {
  Sud::start_music_id(2);
  show(Road::game_stage, Loading_game_stage_mc, &Game_run::stage_process);
  take_off(Loading_game_battle_mc);
  Loading_game_battle_mc = {};
}

// rank_yn moves on as a prompt goes up, whatever is answered: from 0 to 1 once stage 1 of location
// 3 is open, from 1 to 2 once stage 1 of location 4 is. If both are open at 0, the second prompt
// waits for a later return from the home menu; at 2 there are no more.
void Game_run::rank_test() {
  if (Rank_game::store_platform() == 1 || Loading_rank_game) return;
  int next = 0;
  if (Main::rank_yn == 0 && stage_open(3, 1))
    next = 1;
  else if (Main::rank_yn == 1 && stage_open(4, 1))
    next = 2;
  if (next == 0) return;
  Loading_rank_game = sp_control->add_child(std::make_shared<Rank_game>());
  Loading_rank_game->x = 0;
  Loading_rank_game->y = 0;
  rank_id_ = on_frame([this] { rank_process(); });
  Main::rank_yn = next;
}

void Game_run::rank_process() {
  if (!Loading_rank_game || Loading_rank_game->fun_on != Run::finished) return;
  off(rank_id_);
  rank_id_ = 0;
  sp_control->remove_child(Loading_rank_game.get());
  Loading_rank_game.reset();
}

void Game_run::game_process() {
  // msg_on is 1 when a box asks to go up, 2 while it is up, 3 when it is to come down and 0 after
  // that. Msg_free is stepped first, so if both ask in the same frame Msg_many lies on top.
  auto step = [this](auto& box) {
    if (box.msg_on == 1) {
      // On top of everything here now; a box already up is raised.
      add_child(box.shared_from_this());
      box.msg_on = 2;
    } else if (box.msg_on == 3) {
      if (box.parent() == this) remove_child(&box);
      box.msg_on = 0;
    }
  };
  // A save that could not be written is told once, until a save succeeds.
  Data::check_saves();
  if (Data::save_failed_yn && !save_failed_told_) {
    save_failed_told_ = true;
    Msg_free->show_message(Lang::text_save_failed);
  } else if (!Data::save_failed_yn) {
    save_failed_told_ = false;
  }
  step(*Msg_free);
  step(*Msg_many);
}
