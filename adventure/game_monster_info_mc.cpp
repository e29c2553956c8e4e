// The monster-information overlay: one board per monster of the wave with its race, attribute, level, HP and attack
// abilities.
#include "adventure/game_monster_info_mc.hpp"

#include <string>

#include "adventure/battle_screen_kit.hpp"
#include "formats/text.hpp"
#include "localisation/lang.hpp"
#include "pictures/att_pic.hpp"
#include "pictures/battle_pic.hpp"
#include "platform/build.hpp"
#include "records/run_state.hpp"
#include "ui/box_kit.hpp"

using Kit = Battle_screen_kit;

namespace {
// Returns a reference, so the fallback is a static string that outlives the call. Slot 0 counts as
// missing: index 0, a negative one or one past the end gives the empty text.
const std::string& entry(const std::vector<std::string>& t, int i) {
  static const std::string none;
  return i >= 1 && static_cast<std::size_t>(i) < t.size() ? t[static_cast<std::size_t>(i)] : none;
}
}  // namespace

// att_atk and atk_type only switch a fixed text on, while stat_atk also picks its name from the
// table. For example, att_atk 3, stat_atk 0 and atk_type 2 give the attribute text, ", " and the
// attack-on-all text. A monster with none of them gives an empty string.
std::string Game_monster_info_mc::abilities(const Row& r) {
  std::string s;
  auto add = [&](const std::string& name) {
    // The separator goes in before the second and later names, so the first name has none in
    // front.
    if (!s.empty()) s += ", ";
    s += name;
  };
  if (r.att_atk > 0) add(Lang::text_att_accatk);
  if (r.stat_atk > 0) add(entry(Lang::text_stat_accatk_arr, r.stat_atk));
  if (r.atk_type == 2) add(Lang::text_multi_accatk);
  return s;
}

// Builds one set of clips for each monster, then the back button above them. Nothing is updated
// afterwards: the overlay waits for the button, whose tap runs close and sets fun_on to finished.
Game_monster_info_mc::Game_monster_info_mc(int n, const std::vector<Row>& rows) {
  name = "Loading_monster_info_mc";
  sp_game = add_child(std::make_shared<plat::Container>());
  sp_game->name = "sp_game";
  cover_mc = sp_game->add_child(Box_kit::cover(0.3));
  cover_mc->name = "cover_mc";
  sp_control = sp_game->add_child(std::make_shared<plat::Container>());
  sp_control->name = "sp_control";

  // Indexed by the number of boards, then by monster, then x and y; the empty entries stand for
  // the unused 0. One board sits at (70, 120), two are stacked at y 30 and 200, and three
  // alternate left, right, left.
  static const double place[4][4][2] = {
      {}, {{}, {70, 120}}, {{}, {70, 30}, {70, 200}}, {{}, {30, 30}, {220, 120}, {30, 210}}};
  // Limited to the three boards the place table can lay out and to the rows really given, less the
  // unused row 0. With n = 3 and rows.size() = 3 the count is 2; empty rows give -1, and the loop
  // below never runs.
  const int count = std::min(n, std::min(3, static_cast<int>(rows.size()) - 1));
  // Each array starts with a null in slot 0, so the push_back calls in the loop put monster m at
  // index m.
  info_board_mc_arr.assign(1, nullptr);
  race_text_arr.assign(1, nullptr);
  att_mc_arr.assign(1, nullptr);
  hp_text_arr.assign(1, nullptr);
  sp_atk_content_text_arr.assign(1, nullptr);
  for (int m = 1; m <= count; ++m) {
    const Row& r = rows[static_cast<std::size_t>(m)];
    const double bx = place[count][m][0], by = place[count][m][1];
    auto board = sp_control->add_child(Kit::pic(Battle_pic::board_monster_info_pic, 240, 140));
    board->name = "info_board_mc_" + std::to_string(m);
    board->x = bx;
    board->y = by;
    const double bw = board->width();
    auto race = sp_control->add_child(Kit::text(entry(Lang::text_race_arr, r.race), Text::textfo14_whi, bx + 5, by + 5,
                                                bw, 20, Kit::Lay::left, false));
    race->name = "race_text_" + std::to_string(m);
    // An attribute outside the table yields a null bitmap, but its clip is still made and pushed,
    // which keeps the five arrays in step.
    const plat::BitmapRef att_bmp = r.att >= 1 && static_cast<std::size_t>(r.att) < Att_pic::att_pic_arr.size()
                                        ? Att_pic::att_pic_arr[static_cast<std::size_t>(r.att)]
                                        : nullptr;
    auto att = sp_control->add_child(Kit::pic(att_bmp, 30, 30));
    att->name = "att_mc_" + std::to_string(m);
    // Measured from the board's right edge: on a board 240 wide the 30-wide icon starts at bx +
    // 205 and leaves a margin of 5.
    att->x = bx + bw - 35;
    att->y = by;
    const std::string hp_line =
        "Lv:" + std::to_string(r.lv) + "    " + std::to_string(r.hp) + "/" + std::to_string(r.max_hp);
    auto hp = sp_control->add_child(
        Kit::text(hp_line, Text::textfo14_whi, bx + 5, by + 30, bw - 10, 20, Kit::Lay::left, false));
    hp->name = "hp_text_" + std::to_string(m);
    auto sp = sp_control->add_child(
        Kit::text(abilities(r), Text::textfo14_whi, bx + 5, by + 75, bw - 10, 20, Kit::Lay::wrapped, false));
    sp->name = "sp_atk_content_text_" + std::to_string(m);
    info_board_mc_arr.push_back(board);
    race_text_arr.push_back(race);
    att_mc_arr.push_back(att);
    hp_text_arr.push_back(hp);
    sp_atk_content_text_arr.push_back(sp);
  }

  sp_btn_back = sp_control->add_child(Kit::button("sp_btn_back", Battle_pic::btn_info_pic, 30, 30));
  sp_btn_back->x = Build::s_width - 85;
  sp_btn_back->y = 5;
  sp_btn_back->on_click([this](plat::Event& e) {
    // Keeps the tap from travelling on to handlers of the containers around the overlay.
    e.stop_propagation();
    close();
  });
}

// The handler captures this and must not outlive the overlay.
Game_monster_info_mc::~Game_monster_info_mc() {
  if (sp_btn_back) sp_btn_back->off_all();
}

// The fun_on test makes a second call harmless to the emptied containers. The button needs no null
// test, since the constructor always creates it, and finished is set only once the content is
// down.
void Game_monster_info_mc::close() {
  if (fun_on != Run::running) return;
  sp_btn_back->off_all();
  sp_control->remove_children();
  sp_game->remove_children();
  remove_child(sp_game);
  fun_on = Run::finished;
}
