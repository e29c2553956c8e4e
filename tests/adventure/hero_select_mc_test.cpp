// The new-game hero choice and the hero info block: carousel, lines of the block by host, and the team OK builds.
#include "adventure/hero_select_mc.hpp"

#include "adventure/hero_info_mc.hpp"
#include "records/run_state.hpp"
#include "screen_fixture.hpp"

namespace road_test {
namespace {

using Hero_select_test = Screen_fixture;

// Hero ids expected in the middle, left and right places, in that order: {1, 7, 2} means hero 1 in
// the centre with 7 to its left and 2 to its right.
struct Shown {
  int mid, left, right;
};

void expect_carousel(const Hero_select_mc& s, Shown w) {
  // The portraits are dereferenced below, so a null one must stop the check. ASSERT leaves only
  // this helper; the calling test goes on.
  ASSERT_TRUE(s.hero_mc && s.hero_mc_l && s.hero_mc_r);
  EXPECT_EQ(s.hero_mc->hero_idd, w.mid);
  EXPECT_EQ(s.hero_mc_l->hero_idd, w.left);
  EXPECT_EQ(s.hero_mc_r->hero_idd, w.right);
  EXPECT_EQ(s.hero_mc_l->alpha, 0.3);
  EXPECT_EQ(s.hero_mc_r->alpha, 0.3);
  EXPECT_EQ(s.hero_mc->alpha, 1);
  EXPECT_EQ(s.hero_mc_l->x, s.hero_mc->x - 100);
  EXPECT_EQ(s.hero_mc_r->x, s.hero_mc->x + 100);
  EXPECT_EQ(s.hero_info_mc->hero_idd, w.mid);
}

// Seven candidates form a ring: left from 1 gives 7, right from 7 gives 1. The neighbours wrap as
// well, so 7 in the middle stands between 6 and 1.
TEST_F(Hero_select_test, CarouselWrapsBothWaysWithItsSounds) {
  auto s = show<Hero_select_mc>();
  frames();
  expect_carousel(*s, {1, 7, 2});
  click("sp_arrow_l");
  // heard() empties both effect slots as it reads them, so the next reading can only report a
  // later click.
  EXPECT_EQ(heard(), "cancel_sound");
  expect_carousel(*s, {7, 6, 1});
  click("sp_arrow_r");
  EXPECT_EQ(heard(), "ok_sound");
  click("sp_arrow_r");
  expect_carousel(*s, {2, 1, 3});
  // Five steps right from hero 2 pass 3, 4, 5 and 6 and stop on 7; the click after them tests the
  // wrap.
  for (int i = 0; i < 5; ++i) click("sp_arrow_r");
  expect_carousel(*s, {7, 6, 1});
  click("sp_arrow_r");
  expect_carousel(*s, {1, 7, 2});
}

TEST_F(Hero_select_test, LayoutFollowsTheScreenCentre) {
  auto s = show<Hero_select_mc>();
  EXPECT_EQ(find("sp_arrow_l")->x, 250);
  EXPECT_EQ(find("sp_arrow_l")->y, 110);
  EXPECT_EQ(find("sp_arrow_r")->x, 360);
  // 140 is the width fill_pictures gives btn_black_pic, so a centred button starts at 250 on a 640
  // wide screen.
  EXPECT_EQ(find("sp_ok")->x, (640 - 140) / 2);
  EXPECT_EQ(find("sp_ok")->y, 305);
  auto* board = find("board");
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->x, 120);
  EXPECT_EQ(board->y, 150);
  EXPECT_EQ(s->hero_mc->y, 50);
  // The block's name line sits 10 right and 5 down of the board's corner.
  auto* name = find("Hero_info_mc/info_name");
  ASSERT_NE(name, nullptr);
  // The name is a child of the block, so its own x and y are not screen positions. global_bounds
  // gives those: 120 + 10 = 130 and 150 + 5 = 155.
  EXPECT_EQ(name->global_bounds().x, 130);
  EXPECT_EQ(name->global_bounds().y, 155);
  EXPECT_TRUE(shows_text("Choose your hero"));
}

// The block's lines for the worked heroes (all candidates have three stars).
struct Lines {
  int idd;
  const char* percent;
  const char* cd;
  const char* side_name;
  const char* side_amount;
  const char* side_duration;
};

// The text functions take only an id, so no block is shown here. Their results still depend on the
// catalogue and labels that SetUp fills in: "Cleanse" and "Haste" are entries 1 and 2 of the side
// names there.
TEST_F(Hero_select_test, InfoBlockLinesOfTheWorkedHeroes) {
  const Lines cases[] = {
      {1, "Damage:175%", "CD:39s", "", "", ""},
      {4, "Heal:11% MHP", "CD:49s", "Cleanse", "", ""},
      {7, "Heal:11% MHP", "CD:49s", "Haste", "+11%", "Duration:10s"},
      {19, "", "", "Haste", "+12%", "Duration:12s"},  // attack 15 has no strength: no percent, no cool-down
      {31, "", "", "Haste", "+14%", "Duration:12s"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Hero_info_mc::percent_text(c.idd), c.percent) << c.idd;
    EXPECT_EQ(Hero_info_mc::cd_text(c.idd), c.cd) << c.idd;
    EXPECT_EQ(Hero_info_mc::side_name_text(c.idd), c.side_name) << c.idd;
    EXPECT_EQ(Hero_info_mc::side_amount_text(c.idd), c.side_amount) << c.idd;
    EXPECT_EQ(Hero_info_mc::side_duration_text(c.idd), c.side_duration) << c.idd;
  }
  EXPECT_EQ(Hero_info_mc::star_text(1), "3");
  EXPECT_EQ(Hero_info_mc::gender_text(1), "\u2642");
  EXPECT_EQ(Hero_info_mc::gender_text(2), "\u2640");
  // Ids outside the 49 heroes, 0 for the placeholder and 50 just past the end, must give empty
  // text.
  EXPECT_EQ(Hero_info_mc::percent_text(0), "");
  EXPECT_EQ(Hero_info_mc::percent_text(50), "");
  EXPECT_EQ(Hero_info_mc::num_text(12.5), "12.5");
}

// Which elements each host draws, and where.
TEST_F(Hero_select_test, InfoBlockDrawsEachHostsElements) {
  // Lists the child names in display order, so the comparisons below check the stacking as well as
  // the presence of the elements.
  auto names = [](const Hero_info_mc& b) {
    std::vector<std::string> v;
    for (const auto& c : b.children()) v.push_back(c->name);
    return v;
  };
  using V = std::vector<std::string>;
  // Hero 7 has all of the lines, so what a list lacks is the host's choice: no star here, and no
  // gender, info_att or icon on the team board.
  auto choice = show<Hero_info_mc>(7, Hero_info_mc::hero_choice);
  EXPECT_EQ(names(*choice), (V{"info_name", "info_gender", "info_att", "info_sp_name", "info_sp_icon", "info_percent",
                               "info_cd", "info_side_name", "info_side_amount", "info_side_duration"}));
  auto team = show<Hero_info_mc>(7, Hero_info_mc::team_board);
  EXPECT_EQ(names(*team), (V{"info_star", "info_name", "info_sp_name", "info_percent", "info_cd", "info_side_name",
                             "info_side_amount", "info_side_duration"}));
  auto coll = show<Hero_info_mc>(19, Hero_info_mc::collection);
  EXPECT_EQ(names(*coll), (V{"info_star", "info_name", "info_gender", "info_att", "info_sp_name", "info_sp_icon",
                             "info_side_name", "info_side_amount", "info_side_duration"}));
  // Hero 1 has empty side texts, and hero 19 above has no percent or cool-down, so the absence of
  // those elements says nothing about the host.
  auto draw = show<Hero_info_mc>(1, Hero_info_mc::draw_overlay);
  EXPECT_EQ(names(*draw), (V{"info_gender", "info_att", "info_sp_name", "info_sp_icon", "info_percent", "info_cd"}));

  auto at = [](const Hero_info_mc& b, const char* n) {
    auto c = b.child_by_name(n);
    return std::pair<double, double>{c->x, c->y};
  };
  EXPECT_EQ(at(*team, "info_cd"), (std::pair<double, double>{5, 100}));
  EXPECT_EQ(at(*team, "info_side_duration"), (std::pair<double, double>{200, 130}));
  EXPECT_EQ(at(*coll, "info_side_duration"), (std::pair<double, double>{350, 95}));
  EXPECT_EQ(at(*draw, "info_gender"), (std::pair<double, double>{10, 5}));
  EXPECT_EQ(at(*choice, "info_gender"), (std::pair<double, double>{300, 2}));
  auto star = coll->child_by_name_as<plat::Container>("info_star");
  ASSERT_TRUE(star);
  auto count = star->child_by_name_as<plat::TextField>("info_star_num");
  ASSERT_TRUE(count);
  EXPECT_EQ(count->text(), "1");
  EXPECT_EQ(count->y, 3);

  auto nobody = show<Hero_info_mc>(0, Hero_info_mc::hero_choice);
  EXPECT_EQ(nobody->num_children(), 0) << "an unknown hero draws nothing";
}

TEST_F(Hero_select_test, OkMakesTheMainHeroAndTheFirstTeam) {
  auto s = show<Hero_select_mc>();
  frames();
  click("sp_arrow_r");
  click("sp_arrow_r");  // candidate 3
  click("sp_ok");
  EXPECT_EQ(heard(), "system_sound");
  EXPECT_EQ(s->fun_on, Run::finished);
  EXPECT_EQ(s->num_children(), 0) << "the screen takes itself down";
  EXPECT_EQ(Hero::main_char_idd, 3);
  // Slot 0 is a placeholder, so four heroes make a size of 5. ASSERT keeps the indexing below in
  // range.
  ASSERT_EQ(Hero::team_arr.size(), 5u);
  const int idd[] = {0, 3, 8, 9, 10};
  for (int i = 1; i <= 4; ++i) {
    const c_hero& h = Hero::team_arr[static_cast<size_t>(i)];
    EXPECT_EQ(h.idd, idd[i]);
    EXPECT_EQ(h.no, idd[i]) << "serial equal to the id";
    EXPECT_EQ(h.formation, 2);
    ASSERT_GE(h.atk_arr.size(), 5u);
    EXPECT_EQ(plain(h.atk_arr[4]), 0) << "no starting skill gives a formation effect";
    EXPECT_EQ(plain(h.def_arr[4]), 0);
  }
  EXPECT_EQ(Hero::team_arr[0].no, 0);
  EXPECT_EQ(Hero::hero_arr.size(), 1u) << "the reserve keeps its placeholder alone";
  EXPECT_EQ(Hero::hero_no, 10);
  EXPECT_FALSE(saved()) << "nothing is saved by the choice";
  // A second OK in the same frame changes nothing.
  s->ok_click();
  // Building the team again could lengthen the list or replace its first hero, so both are
  // checked.
  EXPECT_EQ(Hero::team_arr.size(), 5u);
  EXPECT_EQ(Hero::team_arr[1].idd, 3);
}

}  // namespace
}  // namespace road_test
