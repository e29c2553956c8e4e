// The card between the stage list and the battle: a walking hero, a hint, and the stage's monster pictures loading.
#include "adventure/battle_loading_mc.hpp"

#include "formats/text.hpp"
#include "heroes/hero.hpp"
#include "localisation/lang.hpp"
#include "platform/build.hpp"
#include "platform/random.hpp"
#include "records/run_state.hpp"

Battle_loading_mc::Battle_loading_mc() {
  name = "Battle_loading_mc";
  fun_on = Run::running;
  sp_game = add_child(std::make_shared<plat::Container>());
  sp_game->name = "sp_game";
  wait_sec = 4 * Build::fps;
  count_sec = 0;
  sp_control = sp_game->add_child(std::make_shared<plat::Container>());
  sp_control->name = "sp_control";

  // roll never gives 0, so neither the empty catalogue row nor the empty hint.
  const int heroes = static_cast<int>(Hero::base_hero_arr.size()) - 1;
  hero_idd = plat::Random::roll(heroes > 0 ? heroes : 1);
  hero_mc = sp_control->add_child(std::make_shared<Hero_mc>(hero_idd, 1));
  // The hero frames are 32 x 48; a figure still without pixels stands there too.
  const double fw = hero_mc->width() > 0 ? hero_mc->width() : 32;
  const double fh = hero_mc->height() > 0 ? hero_mc->height() : 48;
  hero_mc->x = (Build::s_width - fw) / 2;
  hero_mc->y = (Build::s_height - fh) / 2 - 30;

  const int hints = static_cast<int>(Lang::text_hint_arr.size()) - 1;
  hint_num = plat::Random::roll(hints > 0 ? hints : 1);
  const std::string hint = hint_num < static_cast<int>(Lang::text_hint_arr.size())
                               ? Lang::text_hint_arr[static_cast<size_t>(hint_num)]
                               : std::string();
  hint_text = std::make_shared<plat::TextField>(Text::textfo20_whi, hint);
  hint_text->name = "hint_text";
  hint_text->set_width(400);
  hint_text->set_height(100);
  sp_control->add_child(hint_text);
  hint_text->y = (Build::s_height - 20) / 2.0 + 25;
  hint_text->set_word_wrap(true);
  hint_text->set_format(Text::textfo20_whi);
  hint_text->mouse_enabled = false;
  // The widest laid-out line is centred, not the 400-pixel box.
  hint_text->x = (Build::s_width - hint_text->text_width()) / 2;

  Loading_monster_pic = sp_control->add_child(std::make_shared<Monster_pic>());
  frame_id_ = on_frame([this] { tick(); });
}

Battle_loading_mc::~Battle_loading_mc() { off_all(); }

void Battle_loading_mc::tick() {
  if (fun_on != Run::running) return;
  ++count_sec;
  if (Loading_monster_pic && Loading_monster_pic->fun_on == Run::finished && count_sec >= wait_sec) close();
}

void Battle_loading_mc::close() {
  off(frame_id_);
  if (sp_control) {
    sp_control->remove_children();
    sp_game->remove_child(sp_control);
  }
  if (sp_game) {
    sp_game->remove_children();
    remove_child(sp_game);
  }
  hero_mc = nullptr;
  Loading_monster_pic = nullptr;
  fun_on = Run::finished;
}
