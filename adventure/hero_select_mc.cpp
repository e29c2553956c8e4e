// The new-game hero choice: a carousel of the seven main-hero candidates and OK.
#include "adventure/hero_select_mc.hpp"

#include <algorithm>

#include "formats/text.hpp"
#include "heroes/func.hpp"
#include "heroes/hero.hpp"
#include "localisation/lang.hpp"
#include "pictures/game_prepare_pic.hpp"
#include "pictures/other_pic.hpp"
#include "platform/build.hpp"
#include "platform/shape.hpp"
#include "records/run_state.hpp"
#include "ui/sud.hpp"

namespace {

// Makes a picture button and adds it to parent. Its children take no mouse input, so a tap lands
// on the button as a whole; the caller sets the place and the click handler.
std::shared_ptr<plat::Container> button(const std::shared_ptr<plat::Container>& parent, const char* name,
                                        const plat::BitmapRef& pic) {
  auto b = parent->add_child(std::make_shared<plat::Container>());
  b->name = name;
  b->mouse_children = false;
  b->add_child(std::make_shared<plat::Picture>(pic, true));
  return b;
}

}  // namespace

Hero_select_mc::Hero_select_mc() {
  name = "Hero_select_mc";
  fun_on = Run::running;
  // Has to be set before show_carousel() below, which reads it to pick the three figures.
  now_choose = 0;
  sp_game = add_child(std::make_shared<plat::Container>());
  sp_game->name = "sp_game";
  auto bg = sp_game->add_child(std::make_shared<plat::Shape>(0, 0, Build::s_width, Build::s_height, 0x000000));
  bg->name = "hero_select_bg";

  auto title = sp_game->add_child(std::make_shared<plat::TextField>(Text::textfo20_whi, Lang::text_choose_char));
  title->name = "text_choose_char";
  title->set_auto_size(plat::TextField::AutoSize::left);
  title->set_format(Text::textfo20_whi);
  title->x = (Build::s_width - title->width()) / 2;
  title->y = 10;
  title->mouse_enabled = false;

  // The figures and board get a layer of their own, so an arrow tap can empty and refill it
  // without touching the buttons. Being added before the arrows, it stays beneath them.
  sp_carousel = sp_game->add_child(std::make_shared<plat::Container>());
  sp_carousel->name = "sp_carousel";
  show_carousel();

  sp_arrow_l = button(sp_game, "sp_arrow_l", Game_prepare_pic::arrow_l_pic);
  sp_arrow_l->x = Build::s_width / 2.0 - 70;
  sp_arrow_l->y = 110;
  sp_arrow_l->on_click([this](plat::Event&) { arrow_l_click(); });
  sp_arrow_r = button(sp_game, "sp_arrow_r", Game_prepare_pic::arrow_r_pic);
  sp_arrow_r->x = sp_arrow_l->x + 110;
  sp_arrow_r->y = 110;
  sp_arrow_r->on_click([this](plat::Event&) { arrow_r_click(); });

  sp_ok = button(sp_game, "sp_ok", Other_pic::btn_black_pic);
  // Taken before the label is added, so the button and the label are both centred by the picture's
  // width alone.
  const double ok_w = sp_ok->width();
  sp_ok->x = (Build::s_width - ok_w) / 2;
  sp_ok->y = 305;
  auto label = sp_ok->add_child(std::make_shared<plat::TextField>(Text::textfo20_whi, "OK"));
  label->name = "ok_text";
  label->set_auto_size(plat::TextField::AutoSize::left);
  label->set_format(Text::textfo20_whi);
  label->x = (ok_w - label->width()) / 2;
  label->y = 10;
  sp_ok->on_click([this](plat::Event&) { ok_click(); });
}

Hero_select_mc::~Hero_select_mc() { off_all(); }

// Throws away the old figures, board and info block and builds new ones around now_choose. At
// position 0 the middle is hero 1, the left figure wraps round to hero 7 and the right one is hero
// 2.
void Hero_select_mc::show_carousel() {
  sp_carousel->remove_children();
  const int mid = hero_idd_arr[static_cast<size_t>(now_choose)];
  hero_mc = sp_carousel->add_child(std::make_shared<Hero_mc>(mid, 1));
  hero_mc->name = "hero_mc";
  // A figure that reports no width is centred as if it were 32 wide.
  const double fig_w = hero_mc->width() > 0 ? hero_mc->width() : 32;
  hero_mc->x = (Build::s_width - fig_w) / 2;
  hero_mc->y = 50;
  hero_mc_l =
      sp_carousel->add_child(std::make_shared<Hero_mc>(hero_idd_arr[static_cast<size_t>(prev_of(now_choose))], 1));
  hero_mc_l->name = "hero_mc_l";
  hero_mc_l->x = hero_mc->x - 100;
  hero_mc_l->y = hero_mc->y;
  hero_mc_l->alpha = 0.3;
  hero_mc_r =
      sp_carousel->add_child(std::make_shared<Hero_mc>(hero_idd_arr[static_cast<size_t>(next_of(now_choose))], 1));
  hero_mc_r->name = "hero_mc_r";
  hero_mc_r->x = hero_mc->x + 100;
  hero_mc_r->y = hero_mc->y;
  hero_mc_r->alpha = 0.3;

  auto board = sp_carousel->add_child(std::make_shared<plat::Picture>(Other_pic::board_1_pic, true));
  board->name = "board";
  board->x = (Build::s_width - board->width()) / 2;
  board->y = hero_mc->y + 100;
  hero_info_mc = sp_carousel->add_child(std::make_shared<Hero_info_mc>(mid, Hero_info_mc::hero_choice));
  // The info block's offsets count from the panel's corner, so it shares the board's origin.
  hero_info_mc->x = board->x;
  hero_info_mc->y = board->y;
}

void Hero_select_mc::arrow_l_click() {
  // Once OK has ended the screen, a late tap must not rebuild the carousel that clear_screen()
  // emptied.
  if (fun_on != Run::running) return;
  Sud::play_sound(Sud::cancel_sound);
  now_choose = prev_of(now_choose);
  show_carousel();
}

void Hero_select_mc::arrow_r_click() {
  if (fun_on != Run::running) return;
  Sud::play_sound(Sud::ok_sound);
  now_choose = next_of(now_choose);
  show_carousel();
}

// Works on the shared hero lists: slot 0 of the team copies reserve entry 0, slot 1 is the main
// hero, and slots 2 to 4 are heroes 8, 9 and 10. All are cloned before the reserve is cut, since
// the erase destroys the originals.
void Hero_select_mc::make_team(int main_idd) {
  auto& reserve = Hero::hero_arr;
  // The reserve of a new game holds heroes 1 to 10 at the index of their id;
  // look each one up by id all the same, so a slot whose hero is missing
  // stays empty instead of taking a wrong hero.
  auto starting = [&](int idd) {
    // Only entries 1 to 10 are searched, and a shorter reserve ends the search early. An id that
    // is not found gives a default c_hero.
    for (size_t i = 1; i < reserve.size() && i <= 10; ++i)
      if (reserve[i].idd == idd) return Func::clone(reserve[i]);
    return c_hero{};
  };
  std::vector<c_hero> team;
  team.push_back(reserve.empty() ? c_hero{} : Func::clone(reserve[0]));
  team.push_back(starting(main_idd));
  team.push_back(starting(8));
  team.push_back(starting(9));
  team.push_back(starting(10));
  Hero::team_arr = std::move(team);
  // The ten starting heroes leave the reserve: the six not chosen are gone.
  if (reserve.size() > 1) reserve.erase(reserve.begin() + 1, reserve.begin() + std::min<size_t>(reserve.size(), 11));
  // The erase above spares entry 0 and stops at the end of a short reserve: 5 entries lose 1 to 4.
  // A reserve that was empty from the start gets one blank entry, so index 0 exists afterwards.
  if (reserve.empty()) reserve.push_back(c_hero{});
  // The recount takes no arguments, so the team is handed over through temp_hero_arr and copied
  // back afterwards. Without the copy back, changes made to the temporary list would not reach
  // team_arr.
  Hero::temp_hero_arr = Func::clone(Hero::team_arr);
  Func::Loading_func.re_count_formation();
  Hero::team_arr = Func::clone(Hero::temp_hero_arr);
}

// The finished state is set last, when the team is built and the display is empty, so whoever sees
// fun_on at 2 can rely on both. It also makes a second tap on OK return at the guard, which
// matters because make_team() uses up the reserve.
void Hero_select_mc::ok_click() {
  if (fun_on != Run::running) return;
  Hero::main_char_idd = hero_idd_arr[static_cast<size_t>(now_choose)];
  Sud::play_sound(Sud::system_sound);
  make_team(Hero::main_char_idd);
  clear_screen();
  fun_on = Run::finished;
}

void Hero_select_mc::clear_screen() {
  // Handlers are dropped before the display is emptied, because the button pointers stay set after
  // this and keep those objects alive.
  if (sp_arrow_l) sp_arrow_l->off_all();
  if (sp_arrow_r) sp_arrow_r->off_all();
  if (sp_ok) sp_ok->off_all();
  if (sp_carousel) sp_carousel->remove_children();
  if (sp_game) sp_game->remove_children();
  remove_children();
  hero_mc = hero_mc_l = hero_mc_r = nullptr;
  hero_info_mc = nullptr;
}
