// A hero walking in place: the figure shown wherever a hero stands as a person.
#include "ui/hero_mc.hpp"

#include "pictures/hero_pic.hpp"
#include "platform/app.hpp"
#include "records/run_state.hpp"

namespace {

plat::BitmapRef frame_of(int id, int dir, int step) {
  const auto& t = Hero_pic::hero_pic_arr;
  if (id < 1 || id >= static_cast<int>(t.size())) return nullptr;
  if (dir < 1 || dir >= static_cast<int>(t[id].size())) return nullptr;
  if (step < 1 || step >= static_cast<int>(t[id][dir].size())) return nullptr;
  return t[id][dir][step];
}

long app_frames() {
  plat::App* app = plat::App::current();
  return app ? app->frame_count() : -1;
}

}  // namespace

Hero_mc::Hero_mc(int idd, int dir) {
  name = "hero_mc";
  fun_on = Run::running;
  sp_game = add_child(std::make_shared<plat::Container>());
  hero_idd = idd;
  hero_dir = dir;
  count_i = 0;
  walk_i = 1;
  hero_mc = sp_game->add_child(std::make_shared<plat::Picture>(frame_of(hero_idd, hero_dir, 1)));
  hero_mc->name = "hero_frame";
  born_frame_ = app_frames();
  frame_id_ = on_frame([this] { tick(); });
  removed_id_ = on(plat::EventType::removed_from_stage, [this](plat::Event&) { take_down(); });
  added_id_ = on(plat::EventType::added_to_stage, [this](plat::Event&) { catch_up(); });
}

Hero_mc::~Hero_mc() {
  // A figure dropped without ever being shown still leaves no handler behind.
  off_all();
}

void Hero_mc::tick() {
  if (fun_on != Run::running) return;
  ++ticks_;
  ++count_i;
  if (count_i >= step_ticks) {
    count_i = 0;
    walk_i = walk_i >= 4 ? 1 : walk_i + 1;
    show_step();
  }
}

void Hero_mc::show_step() {
  if (hero_mc) hero_mc->set_bitmap(frame_of(hero_idd, hero_dir, walk_i));
}

void Hero_mc::catch_up() {
  // Frame handlers run only on the stage: the frames that passed while the
  // figure was off it are counted now, so it walks from its construction.
  if (added_id_) {
    off(added_id_);
    added_id_ = 0;
  }
  const long now = app_frames();
  if (fun_on != Run::running || born_frame_ < 0 || now < 0) return;
  // The frame of construction itself is no tick of the figure's.
  long missed = now - born_frame_ - 1 - ticks_;
  while (missed-- > 0) tick();
}

void Hero_mc::take_down() {
  if (fun_on == Run::finished) return;
  off_all();
  frame_id_ = removed_id_ = added_id_ = 0;
  if (sp_game) {
    sp_game->remove_children();
    remove_child(sp_game);
  }
  hero_mc.reset();
  sp_game.reset();
  fun_on = Run::finished;
}
