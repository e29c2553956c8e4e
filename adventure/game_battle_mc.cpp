// The battle screen of one stage: background, heroes and monsters with their bars and strikes, counters, special-attack
// buttons, pause, monster information, and the victory and defeat overlays.
#include "adventure/game_battle_mc.hpp"

#include <algorithm>
#include <string>

#include "adventure/battle_screen_kit.hpp"
#include "adventure/battle_under_mc.hpp"
#include "adventure/drop_item_mc.hpp"
#include "adventure/game_battle_lose_mc.hpp"
#include "adventure/game_battle_win_mc.hpp"
#include "adventure/game_monster_info_mc.hpp"
#include "adventure/game_pause_mc.hpp"
#include "adventure/hero_battle_mc.hpp"
#include "adventure/monster_battle_mc.hpp"
#include "adventure/sp_atk_mc.hpp"
#include "formats/text.hpp"
#include "pictures/battle_pic.hpp"
#include "pictures/sp_atk_icon_pic.hpp"
#include "pictures/stage_pic.hpp"
#include "platform/build.hpp"
#include "platform/numbers.hpp"
#include "records/run_state.hpp"
#include "save/data.hpp"
#include "ui/message_many.hpp"
#include "ui/sud.hpp"
#include "ui/trans.hpp"
#include "world/saved_flags.hpp"

using Kit = Battle_screen_kit;

namespace {

// Tables count from 1, so entry 0 is never handed out. An index of 0 or less, or one at or past
// the table's size, gives null instead of reading outside it; with an empty table every index
// does.
plat::BitmapRef table_entry(const std::vector<plat::BitmapRef>& t, int i) {
  return i >= 1 && static_cast<std::size_t>(i) < t.size() ? t[static_cast<std::size_t>(i)] : nullptr;
}

// The full-screen overlay drawn over the background of each location.
const plat::BitmapRef& map_effect_of(int location) {
  // Locations 1, 2 and 6 share the first effect, so the two numberings drift apart: location 5 has
  // effect 4, location 7 has effect 5. An unlisted location gets the first effect as well.
  switch (location) {
    case 3:
      return Battle_pic::map_effect_2_pic;
    case 4:
      return Battle_pic::map_effect_3_pic;
    case 5:
      return Battle_pic::map_effect_4_pic;
    case 7:
      return Battle_pic::map_effect_5_pic;
    case 8:
      return Battle_pic::map_effect_6_pic;
    case 9:
      return Battle_pic::map_effect_7_pic;
    case 10:
      return Battle_pic::map_effect_8_pic;
    default:
      return Battle_pic::map_effect_1_pic;  // 1, 2, 6
  }
}

// The sound of each special's animation.
const std::string& animation_sound(int id) {
  // play() keeps the address of the result, so a case must return a lasting Sud string, not a
  // temporary. An id without a case gets the slash sound.
  switch (id) {
    case 4:
      return Sud::sp_many_slash_sound;
    case 5:
      return Sud::sp_double_slash_sound;
    case 7:
      return Sud::sp_ice_sound;
    case 8:
      return Sud::sp_fire_sound;
    case 9:
      return Sud::sp_thunder_sound;
    case 10:
      return Sud::sp_wind_sound;
    case 11:
      return Sud::sp_tsunami_sound;
    case 12:
      return Sud::sp_healing_sound;
    case 13:
      return Sud::sp_blessing_light_sound;
    case 14:
      return Sud::sp_blessing_wind_sound;
    case 15:
      return Sud::sp_wind_acc_sound;
    case 16:
      return Sud::sp_holy_light_sound;
    default:
      return Sud::sp_slash_sound;  // 1, 2, 3, 6
  }
}

// Counts arrive as doubles and are made whole first, because std::to_string of a double writes six
// decimals: 12 would read 12.000000.
std::string count_text(double v) { return std::to_string(plat::to_long_long(v)); }

}  // namespace

Game_battle_mc::Game_battle_mc(int num) { build(Battle_engine::game_data(num, &Sp_atk_mc::picture_count)); }

Game_battle_mc::Game_battle_mc(Battle_data data) { build(std::move(data)); }

// The listeners on this object capture a bare this, and fades may still be working on clips; both
// are ended here for a battle destroyed before clear_screen() has run.
Game_battle_mc::~Game_battle_mc() {
  for (auto& f : fades_) f->cancel();
  off_all();
}

// The order is fixed: engine, layers, board, transition, listeners, and last the events the engine
// already holds. show_event() uses sp_control and the clips, so process_events() must not come
// before show_board().
void Game_battle_mc::build(Battle_data data) {
  name = "Game_battle_mc";
  fun_on = Run::running;
  stage_num = data.stage_num;
  const int location = data.location;
  // The engine takes the data over, so stage_num and location had to be read before this move.
  engine = std::make_unique<Battle_engine>(std::move(data));

  // Later children lie above earlier ones. sp_game holds the background and the fighters,
  // sp_game_2 the map effect and sp_game_3 the buttons, so the effect is drawn over the fighters
  // but not over the buttons. The transition and the pause, victory and defeat overlays are added
  // to this container itself and lie above all three.
  sp_game = add_child(std::make_shared<plat::Container>());
  sp_game->name = "sp_game";
  sp_game_2 = add_child(std::make_shared<plat::Container>());
  sp_game_2->name = "sp_game_2";
  sp_game_3 = add_child(std::make_shared<plat::Container>());
  sp_game_3->name = "sp_game_3";

  bg_mc =
      sp_game->add_child(Kit::pic(table_entry(Stage_pic::location_pic_arr, location), Build::s_width, Build::s_height));
  bg_mc->name = "bg_mc";
  map_effect_mc = sp_game_2->add_child(Kit::pic(map_effect_of(location), Build::s_width, Build::s_height));
  map_effect_mc->name = "map_effect_mc";
  map_effect_mc->mouse_enabled = false;
  sp_game_2->mouse_enabled = false;
  sp_game_2->mouse_children = false;

  show_board();

  // The opening transition lies above the whole battle; the first wave
  // comes when it ends.
  Loading_trans_mc = add_child(std::make_shared<Trans>());
  Loading_trans_mc->name = "Loading_trans_mc";
  // Both listener ids are kept so that clear_screen() can take these two off when the battle ends.
  frame_id_ = on_frame([this] { game_process(); });
  removed_id_ = on(plat::EventType::removed_from_stage, [this](plat::Event&) { leave_active_2(); });
  process_events();
}

void Game_battle_mc::show_board() {
  sp_control = sp_game->add_child(std::make_shared<plat::Container>());
  sp_control->name = "sp_control";
  // The strip goes in first, so the counters, the heroes and the monsters added later are drawn
  // above it.
  under_bar_mc = sp_control->add_child(std::make_shared<Battle_under_mc>());
  under_bar_mc->y = Build::s_height - 40;

  // Hero slots run from 1 to 4 and index 0 stays unused. A slot without a hero gets no button or
  // clip and its entries stay null, which is why the code that uses them tests them first.
  for (int s = 1; s <= 4; ++s)
    if (engine->data.heroes[static_cast<std::size_t>(s)].present) make_sp_button(s);

  if (engine->monster_info_yn) {
    sp_btn_monster_info = sp_game_3->add_child(Kit::button("sp_btn_monster_info", Battle_pic::btn_info_pic, 30, 30));
    // The cast is unchecked: it relies on Kit::button() having the picture as its first child.
    btn_monster_info_mc = std::static_pointer_cast<plat::Picture>(sp_btn_monster_info->child_at(0));
    btn_monster_info_mc->name = "btn_monster_info_mc";
    sp_btn_monster_info->x = Build::s_width - 85;
    sp_btn_monster_info->y = 5;
    sp_btn_monster_info->on_click([this](plat::Event&) { show_monster_info(); });
  }

  exp_text = sp_control->add_child(Kit::text("Exp:0", Text::textfo14_whi, 50, 5, 200, 20, Kit::Lay::left, true));
  exp_text->name = "exp_text";
  sexp_text = sp_control->add_child(Kit::text("SExp:0", Text::textfo14_whi, 150, 5, 200, 20, Kit::Lay::left, true));
  sexp_text->name = "sexp_text";
  battle_coin_mc = sp_control->add_child(Kit::pic(Battle_pic::battle_coin_pic, 20, 20));
  battle_coin_mc->name = "battle_coin_mc";
  battle_coin_mc->x = 300;
  battle_coin_mc->y = 5;
  coin_num_text = sp_control->add_child(Kit::text("0", Text::textfo14_whi, 330, 5, 200, 20, Kit::Lay::left, true));
  coin_num_text->name = "coin_num_text";
  battle_arms_mc = sp_control->add_child(Kit::pic(Battle_pic::battle_arms_pic, 20, 20));
  battle_arms_mc->name = "battle_arms_mc";
  battle_arms_mc->x = 370;
  battle_arms_mc->y = 5;
  arms_num_text = sp_control->add_child(Kit::text("0", Text::textfo14_whi, 400, 5, 100, 20, Kit::Lay::left, true));
  arms_num_text->name = "arms_num_text";

  for (int s = 1; s <= 4; ++s) {
    const Battle_data::Hero& h = engine->data.heroes[static_cast<std::size_t>(s)];
    if (!h.present) continue;
    auto clip = sp_control->add_child(std::make_shared<Hero_battle_mc>(h.idd, 2));
    clip->name = "hero_mc_" + std::to_string(s);
    // Formation 1 stands furthest left, nearest the monsters, 3 furthest right, and any other
    // value between them. The row depends on the slot alone, so an absent hero leaves a gap: slot
    // 3 is at 45 + 2 * 70 = 185.
    clip->x = h.formation == 1 ? 490 : h.formation == 3 ? 550 : 520;
    clip->y = 45 + (s - 1) * 70;
    hero_mc_arr[static_cast<std::size_t>(s)] = clip;
    // Bar and state are taken over at once, so the hero is drawn correctly before the first
    // sync().
    clip->refresh_hp_bar(engine->hero_hp_arr[s], engine->max_hero_hp_arr[s]);
    clip->sync(engine->hero_mc_arr[s]);
  }

  sp_btn_pause = sp_game_3->add_child(Kit::button("sp_btn_pause", Battle_pic::btn_pause_pic, 30, 30));
  btn_pause_mc = std::static_pointer_cast<plat::Picture>(sp_btn_pause->child_at(0));
  btn_pause_mc->name = "btn_pause_mc";
  sp_btn_pause->x = Build::s_width - 40;
  sp_btn_pause->y = 5;
  sp_btn_pause->on_click([this](plat::Event&) { pause_active(); });
}

// Stacks block, icon, mask, cover and star in one container. The cover is as large as the block
// and clipped by the mask, so its y alone decides how much of the icon is darkened: at bh it lies
// wholly outside the mask, at 0 it hides the full icon. sync() moves it during the cool-down.
void Game_battle_mc::make_sp_button(int s) {
  const auto i = static_cast<std::size_t>(s);
  auto b = sp_game_3->add_child(std::make_shared<plat::Container>());
  b->name = "hero_" + std::to_string(s);
  b->x = 400 + (s - 1) * 50;
  // A block 34 high in the strip of 40 leaves 3 pixels above and below.
  b->y = Build::s_height - 40 + 3;
  auto block = b->add_child(Kit::pic(Battle_pic::skill_block_pic, 34, 34));
  block->name = "sp_atk_under_mc";
  const double bw = block->width(), bh = block->height();
  // Keeps the icon index within 1 to 16, so a hero whose value is 0 shows icon 1.
  const int sp = std::clamp(engine->data.heroes[i].sp_atk, 1, 16);
  auto icon = b->add_child(Kit::pic(table_entry(Sp_atk_icon_pic::sp_atk_icon_pic_arr, sp), 34, 34));
  icon->name = "sp_atk_mc";
  auto mask = b->add_child(std::make_shared<plat::Shape>(0, 0, bw, bh, 0xFFFFFF));
  mask->name = "hero_sp_mask_mc";
  auto cover = b->add_child(std::make_shared<plat::Shape>(0, 0, bw, bh, 0x000000));
  cover->name = "hero_sp_black_cover_mc";
  cover->alpha = 0.6;
  cover->y = bh;  // nothing covered while ready
  cover->set_mask(mask);
  auto star = b->add_child(Kit::pic(Battle_pic::hero_skill_star_pic, 12, 12));
  star->name = "hero_skill_star_mc";
  star->x = bw - star->width();
  star->y = bh - star->height();
  star->visible = engine->hero_skill_star_yn_arr[i];
  b->mouse_children = false;
  b->on_click([this, s](plat::Event&) { sp_atk_active(s); });  // the slot is bound, not read from the name
  sp_sp_atk_arr[i] = b;
  sp_atk_under_mc_arr[i] = block;
  sp_atk_mc_arr[i] = icon;
  hero_sp_mask_mc_arr[i] = mask;
  hero_sp_black_cover_mc_arr[i] = cover;
  hero_skill_star_mc[i] = star;
  // This must come last: set_seal() looks up the button and its block in the arrays filled just
  // above.
  if (engine->hero_skill_seal_yn_arr[i]) set_seal(s, true);
}

// ---------------------------------------------------------------- taps

void Game_battle_mc::sp_atk_active(int k) {
  if (fun_on != Run::running || k < 1 || k > 4) return;
  // When the engine reports true, its events are shown at the tap instead of waiting for the next
  // frame; the pause and information taps work the same way.
  if (engine->sp_atk_active(k)) process_events();
}

void Game_battle_mc::pause_active() {
  if (fun_on != Run::running) return;
  if (engine->pause_active()) process_events();
}

void Game_battle_mc::forward_pause(int choice) {
  // The battle takes the choice at once and its click sounds now; it acts
  // on it in its next frame.
  if (fun_on != Run::running || forwarded_pause_) return;
  // A choice can come by two ways, on_choose at the tap and the poll in game_process(). The flag
  // lets only the first through, and pause_open clears it for the next pause.
  forwarded_pause_ = true;
  if (engine->pause_choose(choice)) process_events();
}

void Game_battle_mc::show_monster_info() {
  if (fun_on != Run::running) return;
  if (engine->show_monster_info()) process_events();
}

// ---------------------------------------------------------------- frames

void Game_battle_mc::game_process() {
  // One frame runs in this order: answers of the overlays, engine step, settlement, flying drops,
  // events, then the continuous state in sync(). Drops move before the events, so a drop started
  // in this frame takes its first step in the next.
  if (fun_on != Run::running) return;
  ++frames_;
  // Answers of the overlays, read the frame after the tap (the pause
  // choice normally reached the battle at the tap already).
  if (Loading_pause_mc && Loading_pause_mc->fun_on == Run::finished) forward_pause(Loading_pause_mc->ative_num);
  if (Loading_monster_info_mc && Loading_monster_info_mc->fun_on == Run::finished && !forwarded_info_) {
    // A closed overlay keeps reporting finished until the engine's own event removes it, so the
    // flag makes sure the answer is passed on once and not in every frame between.
    forwarded_info_ = true;
    engine->close_monster_info();
  }
  const bool end_closed = (Loading_win_mc && Loading_win_mc->fun_on == Run::finished) ||
                          (Loading_lose_mc && Loading_lose_mc->fun_on == Run::finished);
  if (end_closed && !forwarded_end_) {
    forwarded_end_ = true;
    engine->ending_back();
  }

  engine->frame();
  // Comes before process_events(), so a settlement finished in this step is applied before the
  // victory or defeat overlay is built.
  settle(*engine);
  tick_drops();
  process_events();
  // An ended event has already taken the screen down, and sync() must not work on it any more.
  if (fun_on != Run::running) return;
  sync();
}

void Game_battle_mc::settle(Battle_engine& b) {
  // Called every frame, but it acts only between the moment the settlement is done and the moment
  // it is applied, so nothing is booked twice.
  if (!b.settlement.done || b.settlement.applied) return;
  b.settlement.apply();
  // Saved right after applying, without waiting for the player to close the ending overlay.
  Data::Save_game(Data::now_data);
}

void Game_battle_mc::process_events() {
  for (const Battle_event& e : engine->take_events()) {
    show_event(e);
    // Once clear_screen() has run, the remaining events of the batch are dropped, since their
    // handlers would add to containers already emptied.
    if (fun_on != Run::running) return;
  }
  update_counts();
}

void Game_battle_mc::show_event(const Battle_event& e) {
  using Ev = Battle_event;
  // One number names all fighters: 1 to 4 are hero slots, and from 5 on it is the monster slot
  // plus 4, so 6 means monster 2. A number that fits no clip leaves both pointers null, and the
  // cases below then skip it.
  const bool hero = e.who >= 1 && e.who <= 4;
  const int m = e.who - 4;
  Hero_battle_mc* hc = hero ? hero_mc_arr[static_cast<std::size_t>(e.who)].get() : nullptr;
  Monster_battle_mc* mc = !hero && m >= 1 && static_cast<std::size_t>(m) < monster_mc_arr.size()
                              ? monster_mc_arr[static_cast<std::size_t>(m)].get()
                              : nullptr;
  Battle_combatant_clip* clip = hc ? static_cast<Battle_combatant_clip*>(hc) : mc;
  switch (e.kind) {
    case Ev::damage:
      // extra packs two values, tens and units: 23 passes 2 as the first argument and 3 as the
      // last.
      if (clip) clip->show_damage(e.extra / 10, e.value, e.extra % 10);
      break;
    case Ev::miss:
      if (clip) clip->show_miss();
      break;
    case Ev::hp_bar:
      if (hc) hc->refresh_hp_bar(engine->hero_hp_arr[e.who], engine->max_hero_hp_arr[e.who]);
      // The clips and the engine's values are separate arrays, so the slot is checked against the
      // engine's length too.
      if (mc && static_cast<std::size_t>(m) < engine->monster_hp_arr.size())
        mc->refresh_hp_bar(engine->monster_hp_arr[static_cast<std::size_t>(m)],
                           engine->max_monster_hp_arr[static_cast<std::size_t>(m)]);
      break;
    case Ev::skill_name:
      if (hc) hc->show_skill(e.value);
      break;
    case Ev::monster_label:
      if (mc) mc->show_sp_atk(e.value, e.extra);
      break;
    case Ev::stat_icon_add:
      if (hc) hc->add_stat_mc();
      break;
    case Ev::stat_icon_remove:
      if (hc) hc->remove_stat_mc();
      break;
    case Ev::stat_icon:
      if (hc) hc->refresh_stat(e.value, e.extra);
      break;
    case Ev::seal_on:
    case Ev::seal_off:
      set_seal(e.who, e.kind == Ev::seal_on);
      break;
    case Ev::star_on:
    case Ev::star_off:
      if (hero && hero_skill_star_mc[static_cast<std::size_t>(e.who)])
        hero_skill_star_mc[static_cast<std::size_t>(e.who)]->visible = e.kind == Ev::star_on;
      break;
    case Ev::death:
      if (clip) {
        plat::DisplayRef ref = hc ? plat::DisplayRef(hero_mc_arr[static_cast<std::size_t>(e.who)])
                                  : plat::DisplayRef(monster_mc_arr[static_cast<std::size_t>(m)]);
        // The clip waits in fading_ until the engine reports fade_done. The transition is kept as
        // well, so that teardown can cancel it.
        fading_.push_back(ref);
        fades_.push_back(plat::Transition::fade_out(ref, 1.5));
      }
      break;
    case Ev::fade_done:
      // The event names no clip: the one that began to fade first is taken off first, so fade_done
      // events must come in the order of the deaths.
      if (!fading_.empty()) {
        sp_control->remove_child(fading_.front());
        fading_.pop_front();
      }
      break;
    case Ev::wave_start:
      show_wave(e.extra);
      break;
    case Ev::wave_walker:
      under_bar_mc->move_man(e.value, e.extra);
      break;
    case Ev::boss_banner_on:
      // The null test keeps a repeated event from adding a second banner; boss_banner_off clears
      // the pointer so that a later one can be shown.
      if (!boss_battle_mc) {
        boss_battle_mc = sp_control->add_child(Kit::pic(Battle_pic::boss_battle_pic, 300, 80));
        boss_battle_mc->name = "boss_battle_mc";
        boss_battle_mc->mouse_enabled = false;
        boss_battle_mc->x = (Build::s_width - boss_battle_mc->width()) / 2;
        boss_battle_mc->y = 80;
      }
      break;
    case Ev::boss_banner_off:
      if (boss_battle_mc) sp_control->remove_child(boss_battle_mc);
      boss_battle_mc.reset();
      break;
    case Ev::sp_animation_start:
      Loading_sp_atk_mc = add_child(std::make_shared<Sp_atk_mc>(e.value));
      break;
    case Ev::sp_animation_end:
      if (Loading_sp_atk_mc) {
        Loading_sp_atk_mc->finish();
        remove_child(Loading_sp_atk_mc);
      }
      Loading_sp_atk_mc.reset();
      break;
    case Ev::drop:
      start_drop(e.who, e.value);
      break;
    case Ev::level_up:
      level_up(e.who);
      break;
    case Ev::tutorial:
      // The hint is shown: its saved flag says so from now on.
      if (e.value >= 0 && static_cast<std::size_t>(e.value) < Saved_flags::new_event_arr.size())
        Saved_flags::new_event_arr[static_cast<std::size_t>(e.value)] = 1;
      Message_many::global()->show_message(e.value);
      break;
    case Ev::sound:
      play(static_cast<Battle_sound>(e.value), e.extra);
      break;
    case Ev::music:
      Sud::now_bg = e.value;  // the music the game returns to after a pause or a deactivation
      Sud::start_music_id(e.value);
      sound_log.push_back(Sud::music_of(e.value));
      break;
    case Ev::pause_open:
      Loading_pause_mc = add_child(std::make_shared<Game_pause_mc>());
      // Cleared for each new pause; left set, it would make forward_pause() ignore the new choice.
      forwarded_pause_ = false;
      Loading_pause_mc->on_choose = [this](int n) { forward_pause(n); };
      break;
    case Ev::pause_close:
      // Only value 1 removes the overlay here. With another value it stays up, and clear_screen()
      // takes down one that is still there.
      if (e.value == 1 && Loading_pause_mc) {
        remove_child(Loading_pause_mc);
        Loading_pause_mc.reset();
      }
      break;
    case Ev::info_open: {
      // Row 0 is an empty filler, so that rows are numbered from 1 like the engine's; the count
      // passed on below is therefore the size less one.
      std::vector<Game_monster_info_mc::Row> rows(1);
      for (std::size_t i = 1; i < engine->info_arr.size(); ++i) {
        const auto& r = engine->info_arr[i];
        rows.push_back({r.lv, r.hp, r.max_hp, r.race, r.att, r.att_atk, r.stat_atk, r.atk_type});
      }
      Loading_monster_info_mc =
          sp_game_3->add_child(std::make_shared<Game_monster_info_mc>(static_cast<int>(rows.size()) - 1, rows));
      forwarded_info_ = false;
      break;
    }
    case Ev::info_close:
      if (Loading_monster_info_mc) sp_game_3->remove_child(Loading_monster_info_mc);
      Loading_monster_info_mc.reset();
      break;
    case Ev::victory:
      Loading_win_mc = add_child(std::make_shared<Game_battle_win_mc>(e.value));
      break;
    case Ev::defeat:
      Loading_lose_mc = add_child(std::make_shared<Game_battle_lose_mc>());
      break;
    case Ev::ending_back:
      if (Loading_win_mc) Loading_win_mc->show_back();
      if (Loading_lose_mc) {
        // The order matters, because fall() does nothing once the button is there.
        Loading_lose_mc->fall(engine->lose_pic_y);  // its last step, then the button
        Loading_lose_mc->show_back();
      }
      break;
    case Ev::ended:
      clear_screen();
      break;
    case Ev::shake:
    case Ev::action_bar:
    case Ev::slide_done:
      break;  // shown from the engine's state in sync()
  }
}

void Game_battle_mc::show_wave(int n) {
  // Clips of the last wave go, except those still fading: they stay on screen until their
  // fade_done event removes them.
  for (auto& c : monster_mc_arr)
    if (c && c->parent() && std::find(fading_.begin(), fading_.end(), c) == fading_.end()) sp_control->remove_child(c);
  // Slot 0 is filled with a blank in both arrays, so that clip, place and engine entry of a
  // monster share one index from 1.
  monster_mc_arr.assign(1, nullptr);
  place_.assign(1, {0, 0});
  const double W = Build::s_width, H = Build::s_height;
  for (int i = 1; i <= n; ++i) {
    const int id = engine->choosed_monster_arr[static_cast<std::size_t>(i)];
    auto clip = sp_control->add_child(std::make_shared<Monster_battle_mc>(id));
    clip->name = "monster_mc_" + std::to_string(i);
    const double w = clip->figure_w(), h = clip->body_h();
    double x = 0, y = 0;
    // A single monster is centred in the left half of the screen: with W = 640 and a figure 100
    // wide, x is (320 - 100) / 2 = 110.
    if (n == 1) {
      x = (W / 2 - w) / 2;
      y = 20 + (H - 20 - h) / 2;
    } else if (n == 2) {
      // Two monsters share that column, each centred in its own row of (H - 40) / 2. With H = 480
      // and a body 100 high the rows are 220 high, and y is 80 and 300.
      x = (W / 2 - w) / 2;
      y = i == 1 ? 20 + ((H - 40) / 2 - h) / 2 : 20 + (H - 40) / 2 + ((H - 40) / 2 - h) / 2;
    } else {
      // With three, the first and third stand one above the other in the left quarter and the
      // second in the next quarter at middle height. With W = 640 and figures 60 wide, x is 60 for
      // the outer two and 220 for the second.
      x = i == 2 ? 10 + W / 4 + (W / 4 - w) / 2 : 10 + (W / 4 - w) / 2;
      y = i == 1   ? 20 + ((H - 40) / 2 - h) / 2
          : i == 2 ? 20 + (H - 20 - h) / 2
                   : 20 + (H - 40) / 2 + ((H - 40) / 2 - h) / 2;
    }
    place_.push_back({x, y});
    // place_ holds the final spot. At a counter of 0 the clip is 320 pixels left of it, at 320 it
    // has arrived; sync() repeats this sum every frame.
    clip->x = x - 320 + engine->monster_location_cunter;
    clip->y = y;
    monster_mc_arr.push_back(clip);
    const auto& a = engine->monster_mc_arr[static_cast<std::size_t>(i)];
    clip->sync(a);
  }
}

void Game_battle_mc::start_drop(int m, int kind) {
  if (m < 1 || static_cast<std::size_t>(m) >= monster_mc_arr.size()) return;
  const auto& c = monster_mc_arr[static_cast<std::size_t>(m)];
  const auto& target = kind == 1 ? battle_coin_mc : battle_arms_mc;
  const double cw = c->figure_w(), ch = c->body_h();
  const double sx = c->x + (cw - 20) / 2, sy = c->y + (ch - 20) / 2;
  // The step is the way from the monster's centre to the counter's picture in 18 parts. From y 185
  // to a counter at 5 it is -10 a frame.
  auto icon = sp_control->add_child(std::make_shared<Drop_item_mc>(kind, (target->x - sx) / 18, (target->y - sy) / 18));
  // The container stays at the monster's centre; only the picture inside it moves, starting from
  // offset 0.
  icon->x = c->x + (cw - icon->width()) / 2;
  icon->y = c->y + (ch - icon->height()) / 2;
  drop_arr.push_back(icon);
}

void Game_battle_mc::tick_drops() {
  for (auto& d : drop_arr) d->tick();
  std::erase_if(drop_arr, [this](const std::shared_ptr<Drop_item_mc>& d) {
    // The container's y and the picture's offset give the height on screen. From 185 at -10 a
    // frame, the 17th step reaches 15 and the 18th reaches 5, which sets hit_yn; the next tick
    // moves once more and finishes the drop, and only then is it removed.
    if (d->y + d->drop_item_mc->y < 10) d->hit_yn = true;
    if (d->fun_on != Run::finished) return false;
    sp_control->remove_child(d);
    // The number changes when the drop lands, not at the kill. It is the engine's current total
    // rather than a count of landings, so drops lost or landing together cannot make it wrong.
    if (d->point_item == 1)
      coin_num_text->set_text(count_text(engine->coin_count()));
    else
      arms_num_text->set_text(count_text(engine->arms_count()));
    return true;
  });
}

void Game_battle_mc::update_counts() {
  // The counters show what the kills gathered; the settlement's own bonuses
  // are not counted in.
  if (engine->settlement.done) return;
  const std::string e = "Exp:" + count_text(engine->exp_count());
  const std::string s = "SExp:" + count_text(engine->sexp_count());
  // This runs after every batch of events, even an empty one, so a text is set only when it has
  // changed.
  if (exp_text->text() != e) exp_text->set_text(e);
  if (sexp_text->text() != s) sexp_text->set_text(s);
}

void Game_battle_mc::sync() {
  // The opening transition is polled here and removed once it has finished.
  if (Loading_trans_mc && Loading_trans_mc->fun_on == Run::finished) {
    remove_child(Loading_trans_mc);
    Loading_trans_mc.reset();
  }
  for (int s = 1; s <= 4; ++s) {
    const auto i = static_cast<std::size_t>(s);
    if (!hero_mc_arr[i]) continue;
    hero_mc_arr[i]->sync(engine->hero_mc_arr[i]);
    hero_mc_arr[i]->tick();
    // The cool-down cover moves only as the count runs down.
    const double cd = engine->hero_sp_cd_arr[i], full = engine->hero_sp_max_cd_arr[i];
    // The cover's top edge moves down as the count falls: with a block 34 high and 25 of 100 left,
    // y is 34 * 0.75 = 25.5 and the lowest 8.5 pixels stay dark.
    if (cd < last_cd_[i] && hero_sp_black_cover_mc_arr[i]) {
      const double h = sp_atk_under_mc_arr[i]->height();
      // A full count of 0 puts the cover wholly outside the mask instead of dividing by zero.
      hero_sp_black_cover_mc_arr[i]->y = full > 0 ? h * (1 - cd / full) : h;
    }
    // Stored on a rise as well, so that the first step down after a new cool-down is noticed.
    last_cd_[i] = cd;
  }
  for (std::size_t m = 1; m < monster_mc_arr.size(); ++m) {
    auto& c = monster_mc_arr[m];
    if (!c) continue;
    if (m < engine->monster_mc_arr.size()) c->sync(engine->monster_mc_arr[m]);
    // Worked out anew from the fixed place each frame, so the slide gathers no error.
    if (m < place_.size()) c->x = place_[m][0] - 320 + engine->monster_location_cunter;
    c->tick();
  }
  under_bar_mc->tick();
  if (Loading_sp_atk_mc && engine->sp_animation_yn) Loading_sp_atk_mc->show_pic(engine->sp_pic_i);
  // The defeat picture falls as the battle moves it, from the frame after
  // the overlay came.
  if (Loading_lose_mc && Loading_lose_mc->ending_mc->y != engine->lose_pic_y) Loading_lose_mc->fall(engine->lose_pic_y);
}

void Game_battle_mc::play(Battle_sound s, int extra) {
  // Stays null for a value without a case, and then nothing is played or logged. extra matters
  // only to sp_animation, where it is the id that picks the sound.
  const std::string* fx = nullptr;
  switch (s) {
    case Battle_sound::punch_atk_1:
      fx = &Sud::punch_atk_1_sound;
      break;
    case Battle_sound::punch_atk_2:
      fx = &Sud::punch_atk_2_sound;
      break;
    case Battle_sound::battle_miss:
      fx = &Sud::battle_miss_sound;
      break;
    case Battle_sound::monster_dead:
      fx = &Sud::monster_dead_sound;
      break;
    case Battle_sound::escape:
      fx = &Sud::escape_sound;
      break;
    case Battle_sound::skill_effect:
      fx = &Sud::skill_effect_sound;
      break;
    case Battle_sound::sp:
      fx = &Sud::sp_sound;
      break;
    case Battle_sound::sp_atk:
      fx = &Sud::sp_atk_sound;
      break;
    case Battle_sound::manyhappen:
      fx = &Sud::manyhappen_sound;
      break;
    case Battle_sound::sp_animation:
      fx = &animation_sound(extra);
      break;
    case Battle_sound::money:
      fx = &Sud::money_sound;
      break;
    case Battle_sound::system:
      fx = &Sud::system_sound;
      break;
  }
  if (!fx) return;
  Sud::play_sp_sound(*fx);
  sound_log.push_back(*fx);
}

void Game_battle_mc::set_seal(int s, bool on) {
  if (s < 1 || s > 4) return;
  const auto i = static_cast<std::size_t>(s);
  const auto& b = sp_sp_atk_arr[i];
  if (!b) return;
  // Switching to the state already shown changes nothing, so repeated events neither stack seals
  // nor remove one twice.
  if (on && !hero_skill_seal_mc_arr[i]) {
    auto seal = b->add_child(Kit::pic(Battle_pic::skill_seal_pic, 16, 16));
    seal->name = "hero_skill_seal_mc";
    const double bw = sp_atk_under_mc_arr[i]->width(), bh = sp_atk_under_mc_arr[i]->height();
    // The seal sits in the lower right corner, over the star: with a block of 34 and a seal of 16
    // both offsets are 18.
    seal->x = bw - seal->width();
    seal->y = bh - seal->height();
    hero_skill_seal_mc_arr[i] = seal;
  } else if (!on && hero_skill_seal_mc_arr[i]) {
    b->remove_child(hero_skill_seal_mc_arr[i]);
    hero_skill_seal_mc_arr[i].reset();
  }
}

void Game_battle_mc::level_up(int s) {
  if (s < 1 || s > 4 || !hero_mc_arr[static_cast<std::size_t>(s)]) return;
  const auto& c = hero_mc_arr[static_cast<std::size_t>(s)];
  // A picture without width would leave the centred text no box, so 32 stands in.
  const double w = c->hero_mc->width() > 0 ? c->hero_mc->width() : 32;
  auto t =
      sp_control->add_child(Kit::text("Lv Up", Text::textfo14_red, c->x, c->y - 10, w, 20, Kit::Lay::centred, false));
  t->set_glow(Kit::white());
  t->name = "hero_lv_up_" + std::to_string(s);
  hero_lv_up_arr.push_back(t);
}

// ---------------------------------------------------------------- teardown

void Game_battle_mc::clear_screen() {
  // Runs once; fun_on turns finished only at the end, after the content is down.
  if (fun_on != Run::running) return;
  if (sp_btn_monster_info) sp_btn_monster_info->off_all();
  if (sp_btn_pause) sp_btn_pause->off_all();
  for (auto& b : sp_sp_atk_arr)
    if (b) b->off_all();
  // The removal listener goes first, so that taking the finished battle off the stage does not
  // call leave_active_2().
  off(removed_id_);
  off(frame_id_);
  // Fades are stopped before their clips are removed below.
  for (auto& f : fades_) f->cancel();
  fades_.clear();
  fading_.clear();
  drop_arr.clear();  // drops in flight go without counting
  // These overlays are children of this container and not of sp_game, so removing sp_game would
  // leave them on screen.
  if (Loading_win_mc) remove_child(Loading_win_mc);
  if (Loading_lose_mc) remove_child(Loading_lose_mc);
  if (Loading_pause_mc) remove_child(Loading_pause_mc);
  if (Loading_sp_atk_mc) remove_child(Loading_sp_atk_mc);
  if (Loading_trans_mc) remove_child(Loading_trans_mc);
  Loading_win_mc.reset();
  Loading_lose_mc.reset();
  Loading_pause_mc.reset();
  Loading_sp_atk_mc.reset();
  Loading_trans_mc.reset();
  sp_control->remove_children();
  sp_game->remove_child(sp_control);
  sp_game->remove_children();
  remove_child(sp_game);
  fun_on = Run::finished;
}

void Game_battle_mc::leave_active_2() {
  // The parent takes a battle away that has not ended: nothing is settled.
  if (fun_on != Run::running) return;
  // This path does not pass through settle(), and the engine's closing events are shown at once
  // because no further frame is certain to come.
  engine->leave_active_2();
  process_events();
}
