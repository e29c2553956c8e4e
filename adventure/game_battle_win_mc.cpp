// The victory overlay: the victory title over the nearly clear cover, the treasure found, and the back button after a
// while.
#include "adventure/game_battle_win_mc.hpp"

#include "adventure/battle_screen_kit.hpp"
#include "formats/text.hpp"
#include "localisation/lang.hpp"
#include "pictures/battle_pic.hpp"
#include "pictures/other_pic.hpp"
#include "platform/build.hpp"
#include "records/run_state.hpp"
#include "ui/box_kit.hpp"

using Kit = Battle_screen_kit;

// Puts up just the cover and the title, so the overlay opens with no way out. The back button
// arrives with a later show_back call, its tap runs close, and close sets fun_on to finished for
// the owner that polls it.
Game_battle_win_mc::Game_battle_win_mc(int t) : treasure_type(t) {
  name = "Loading_ending_battle_mc";
  sp_game = add_child(std::make_shared<plat::Container>());
  sp_game->name = "sp_game";
  cover_mc = sp_game->add_child(Box_kit::cover(0.05));
  cover_mc->name = "cover_mc";
  sp_control = sp_game->add_child(std::make_shared<plat::Container>());
  sp_control->name = "sp_control";
  ending_mc = sp_control->add_child(Kit::pic(Battle_pic::ending_victory_pic, 300, 90));
  ending_mc->name = "ending_mc";
  ending_mc->x = (Build::s_width - ending_mc->width()) / 2;
  ending_mc->y = 75;
}

// The button's handler captures this, so it is taken off before the overlay goes. The button is
// null when show_back never ran.
Game_battle_win_mc::~Game_battle_win_mc() {
  if (sp_btn_back) sp_btn_back->off_all();
}

// sp_btn_back doubles as the "already shown" flag: a second call returns early instead of adding
// the texts and button twice.
void Game_battle_win_mc::show_back() {
  if (fun_on != Run::running || sp_btn_back) return;
  // Any type outside 1..3 adds neither line nor picture, and treasure_mc then stays null.
  if (treasure_type >= 1 && treasure_type <= 3) {
    const std::string& line = treasure_type == 1   ? Lang::text_get_treasure_star_1
                              : treasure_type == 2 ? Lang::text_get_treasure_star_2
                                                   : Lang::text_get_treasure_star_3;
    get_treasure_text =
        sp_control->add_child(Kit::text(line, Text::textfo18_whi, 0, 220, Build::s_width, 25, Kit::Lay::centred, true));
    get_treasure_text->name = "get_treasure_text";
    const plat::BitmapRef& star = treasure_type == 1   ? Other_pic::treasure_star_1_pic
                                  : treasure_type == 2 ? Other_pic::treasure_star_2_pic
                                                       : Other_pic::treasure_star_3_pic;
    treasure_mc = sp_control->add_child(Kit::pic(star, 60, 20));
    treasure_mc->name = "treasure_mc";
    treasure_mc->x = (Build::s_width - treasure_mc->width()) / 2;
    treasure_mc->y = 180;
  }
  // With a treasure the button moves down to 260, clear of the picture whose top is at 180;
  // without one it sits at 200.
  sp_btn_back = sp_control->add_child(Kit::ending_back_button(treasure_mc ? 260 : 200, [this] { close(); }));
}

// Handlers go first, then the content from the inside out, and fun_on changes last, so an owner
// that sees finished finds the overlay already empty. Further calls return at once.
void Game_battle_win_mc::close() {
  if (fun_on != Run::running) return;
  if (sp_btn_back) sp_btn_back->off_all();
  sp_control->remove_children();
  sp_game->remove_children();
  remove_child(sp_game);
  fun_on = Run::finished;
}
