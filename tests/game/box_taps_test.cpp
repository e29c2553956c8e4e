// The four questions the player meets, in the whole game started from a
// prepared save: the exit question, SELL ALL, a skill book's upgrade and the
// TP pay box. Each row: Yes acts; a tap below the board or beside it reaches
// nothing; the opening button pressed twice, in one frame or in two, leaves
// the one question open; the close button acts on nothing.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "heroes/func.hpp"
#include "heroes/hero.hpp"
#include "road_fixture.hpp"
#include "support/prepared_save.hpp"
#include "world/item.hpp"
#include "world/shop.hpp"
#include "world/stagee.hpp"
#include "world/weapon.hpp"

namespace {

struct Box_taps;

struct Box_row {
  const char* name;
  std::function<void()> prepare;  // the owners changed before the save is written
  std::string to_opener;          // script from the start to the opening button
  std::function<void(Box_taps&)> open;
  const char* box;    // the question's name
  const char* board;  // its board
  const char* close;  // its close button
  std::function<bool(Box_taps&)> acted;
  // The exit question opens with the back key, no button: a second press
  // while it is open goes to the platform, which ends the game.
  bool pressed_twice = true;
};

// Names the row in the test's listing.
void PrintTo(const Box_row& r, std::ostream* os) { *os << r.name; }

struct Box_taps : RoadTest, ::testing::WithParamInterface<Box_row> {
  Box_taps() { check_tap_areas = true; }

  bool play(const std::string& script) {
    plat::Script s;
    std::string error;
    EXPECT_TRUE(s.parse(script, "box_taps", error)) << error;
    return s.run(*app) == 0;
  }
  // Taps the centre of the element where it stands now.
  plat::Point centre(const std::string& name) {
    plat::DisplayObject* e = find(name);
    EXPECT_NE(e, nullptr) << name;
    if (!e) return {};
    const plat::Rect r = e->global_bounds();
    return {r.x + r.w / 2, r.y + r.h / 2};
  }
  void tap_at(plat::Point p) { tap(p.x, p.y); }
  void back_key() { app->back_key(); }
  bool exit_requested() { return app->exit_requested(); }
  // Starts the game from the prepared save, up to the opening button.
  void reach() {
    start();
    ASSERT_TRUE(play(GetParam().to_opener)) << GetParam().name;
  }
  bool open_now() { return shown(GetParam().box); }
};

const char* const to_home = test_support::to_home_script;

std::string home_then(const std::string& more) { return std::string(to_home) + more; }

const std::vector<Box_row>& rows() {
  static const std::vector<Box_row> r = {
      {"exit", [] {}, "until btn_start 2000\nframes 10\n", [](Box_taps& t) { t.back_key(); }, "Confirm_click",
       "control_board", "sp_cancel", [](Box_taps& t) { return t.exit_requested(); }, false},
      {"sell_all",
       [] {
         Weapon::weapon_arr = {c_weapon{}};
         for (int i = 1; i <= 3; ++i) Weapon::weapon_arr.push_back(c_weapon{1, i, i, 1, false, false, false});
         Weapon::weapon_no = 3;
       },
       home_then("click part_3\nuntil Board_eq_mc 5\nframes 2\n"),
       [](Box_taps& t) { t.tap_at(t.centre("btn_sell_all")); }, "Loading_confirm", "control_board", "sp_cancel",
       [](Box_taps&) { return Weapon::weapon_arr.size() < 4; }},
      {"upgrade",
       [] {
         Hero::temp_hero_arr = Func::clone(Hero::team_arr);
         Func::Loading_func.add_new_skill(1, 107, 5);
         Hero::team_arr = Func::clone(Hero::temp_hero_arr);
         Item::item_skill_arr = {c_item_skill{}, c_item_skill{121, test_support::masked(3), false}};
       },
       home_then("click part_2\nuntil Board_item_mc 5\nframes 2\nclick item_001\nframes 2\n"),
       [](Box_taps& t) { t.tap_at(t.centre("hero_1")); }, "Confirm_click", "control_board", "sp_cancel",
       [](Box_taps&) {
         for (const auto& s : Hero::team_arr[1].skill_arr)
           if (s.idd == 121) return true;
         return false;
       }},
      {"gem_pay",
       [] {
         Shop::gem_num = test_support::masked(100);
         Stagee::now_tp = test_support::masked(0);
         Stagee::tp_full_time = 1e14;  // TP fills up only long after the game's clock
       },
       "until btn_start 2000\nclick btn_start\nuntil location_01 48\nframes 14\nclick location_01\n"
       "until stage_1/stage_num_text 20\nframes 14\n",
       [](Box_taps& t) { t.tap_at(t.centre("stage_1")); }, "Message_gem_mc", "control_board_mc", "sp_btn_cancel",
       [](Box_taps&) { return Shop::gems() == 90; }},
  };
  return r;
}

}  // namespace

TEST_P(Box_taps, YesActsTapsBesideOrBelowAndASecondPressReachNothingAndCloseActsOnNothing) {
  const Box_row& row = GetParam();
  test_support::prepared_game();
  row.prepare();
  test_support::write_prepared_save();

  enum class Act { below, beside, twice_in_a_frame, twice_in_two_frames, close, yes };
  for (Act act : {Act::below, Act::beside, Act::twice_in_a_frame, Act::twice_in_two_frames, Act::close, Act::yes}) {
    SCOPED_TRACE(static_cast<int>(act));
    if (!row.pressed_twice && (act == Act::twice_in_a_frame || act == Act::twice_in_two_frames)) continue;
    stop();
    reach();
    row.open(*this);
    if (act == Act::twice_in_a_frame) row.open(*this);
    frames(1);
    if (act == Act::twice_in_two_frames) {
      row.open(*this);
      frames(1);
    }
    ASSERT_TRUE(open_now()) << row.name << " did not open: " << texts_joined();
    const std::string box = row.box;
    const plat::Rect board = find(box + "/" + row.board)->global_bounds();
    const plat::Point yes = centre(box + "/sp_ok");
    switch (act) {
      case Act::below:
        tap(yes.x, board.y + board.h + 25);
        break;
      case Act::beside:
        tap(board.x - 25, yes.y);
        tap(board.x + board.w + 25, yes.y);
        break;
      case Act::close:
        tap_at(centre(box + "/" + row.close));
        break;
      case Act::yes:
        tap_at(yes);
        break;
      default:
        break;
    }
    frames(2);
    EXPECT_EQ(row.acted(*this), act == Act::yes) << row.name;
    EXPECT_EQ(open_now(), act != Act::yes && act != Act::close) << row.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Questions, Box_taps, ::testing::ValuesIn(rows()),
                         [](const auto& info) { return std::string(info.param.name); });
