// A hero in battle: the figure in its battle pose with HP and action bars, the attack step, numbers, skill-name popups
// and the status icon.
#include "adventure/hero_battle_mc.hpp"

#include "adventure/battle/battle_actor.hpp"
#include "adventure/battle_screen_kit.hpp"
#include "heroes/skill.hpp"
#include "pictures/buff_pic.hpp"
#include "pictures/hero_pic.hpp"
#include "pictures/stat_pic.hpp"

namespace {
// Bounds-checked lookup that gives null for a negative or too large index, so nested picture
// tables can be walked a level at a time. The pointer leads into v itself and holds only as long
// as v is not resized.
template <class T>
const T* at(const std::vector<T>& v, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < v.size() ? &v[static_cast<std::size_t>(i)] : nullptr;
}
}  // namespace

Hero_battle_mc::Hero_battle_mc(int idd, int dir) : Battle_combatant_clip(true), hero_idd(idd), hero_dir(dir) {
  name = "Hero_battle_mc";
  // Frame 1 matches the starting walk_i of 1, so sync() swaps no bitmap until the actor's walk
  // frame moves on.
  hero_mc = sp_game->add_child(Battle_screen_kit::pic(frame_of(1), 32, 48));
  hero_mc->name = "hero_mc";
  hero_hp_bar = sp_game->add_child(std::make_shared<Bar_mc>(32, 1));
  hero_hp_bar->name = "hero_hp_bar";
  hero_hp_bar->x = 2;
  hero_hp_bar->y = 50;
  hero_active_bar = sp_game->add_child(std::make_shared<Bar_mc>(32, 2));
  hero_active_bar->name = "hero_active_bar";
  hero_active_bar->x = 2;
  hero_active_bar->y = 55;
}

// Goes down the table by hero, direction and walk frame. A gap at any level gives null, which
// sync() takes as a reason to keep the picture it has.
plat::BitmapRef Hero_battle_mc::frame_of(int walk) const {
  const auto* rows = at(Hero_pic::hero_pic_arr, hero_idd);
  const auto* row = rows ? at(*rows, hero_dir) : nullptr;
  const auto* f = row ? at(*row, walk) : nullptr;
  return f ? *f : nullptr;
}

void Hero_battle_mc::sync(const Battle_actor& a) {
  if (a.walk_i != walk_i && a.walk_i >= 1) {
    // Noted even when the frame has no picture, so a gap is looked up once and not again at every
    // sync.
    walk_i = a.walk_i;
    if (auto b = frame_of(walk_i)) hero_mc->set_bitmap(b);
  }
  // Set outright rather than added up, so a lunge of 0 puts the figure back at its place.
  hero_mc->x = -a.lunge();  // toward the monsters, 5 pixels a step
  set_shake(a.po_sec > 0);
  hero_active_bar->move_bar(a.active_bar_process, a.active_bar_full_num);
}

void Hero_battle_mc::refresh_hp_bar(double hp, double max) { hero_hp_bar->move_bar(hp, max); }

void Hero_battle_mc::show_skill(int skill_id) { queue_popup({skill_id, 0}); }

// e.a is the skill id queued by show_skill(); an id outside the table gives an empty text.
std::string Hero_battle_mc::popup_text(const Entry& e) const {
  const auto* row = at(Skill::base_skill_arr, e.a);
  return row ? row->namee : std::string();
}

void Hero_battle_mc::add_stat_mc() {
  if (hero_stat_mc) return;
  hero_stat_mc = sp_game->add_child(std::make_shared<plat::Picture>());
  hero_stat_mc->name = "hero_stat_mc";
  hero_stat_mc->smoothing = true;
  hero_stat_mc->mouse_enabled = false;
  hero_stat_mc->x = 35;
  hero_stat_mc->y = -10;
}

void Hero_battle_mc::refresh_stat(int status, int frame) {
  // The icon is made on demand, so a status can be shown without calling add_stat_mc() first.
  if (!hero_stat_mc) add_stat_mc();
  // Statuses up to 5 index the status table directly, higher ones the buff table from 1: status 6
  // reads buff row 6 - 5 = 1. A missing row or frame blanks the icon.
  const std::vector<plat::BitmapRef>* frames =
      status <= 5 ? at(Stat_pic::stat_pic_arr, status) : at(Buff_pic::buff_pic_arr, status - 5);
  const auto* f = frames ? at(*frames, frame) : nullptr;
  hero_stat_mc->set_bitmap(f ? *f : nullptr);
}

void Hero_battle_mc::remove_stat_mc() {
  if (!hero_stat_mc) return;
  sp_game->remove_child(hero_stat_mc);
  // Clearing the pointer as well lets the next refresh_stat() build a new icon.
  hero_stat_mc.reset();
}
