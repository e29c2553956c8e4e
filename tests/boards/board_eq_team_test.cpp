// Arms board hero panel: permissions, the value change shown, equipping with mastery skills, pages and damaged
// references.
#include "board_eq_fixture.hpp"

namespace eq_test {
namespace {

// Checks the hero panel of the arms board: who may wear the selected piece, the change of value
// shown, and what a tap on a hero does. Equipping touches three places that must agree: the hero's
// serial, the piece's eq_yn and the hero's value layers. layers_of() takes a snapshot of the
// layers and serials, and tests compare snapshots from before and after. Layer 2 holds the piece's
// value with kind-3 mastery, layer 3 kind-5 mastery, and layer 4 the formation. The panel shows
// the team on page 1 and the reserve, four at a time, from page 2.
struct Layers {
  double atk2, atk3, def2, atk4;
  int weapon, armor;
  bool operator==(const Layers&) const = default;
};
// Unmasks the stored numbers first, so two snapshots compare by value.
Layers layers_of(const c_hero& h) {
  return Layers{plain(h.atk_arr[2]), plain(h.atk_arr[3]), plain(h.def_arr[2]), plain(h.atk_arr[4]), h.weapon, h.armor};
}
// Lets the test library print both snapshots in words when a comparison fails.
std::ostream& operator<<(std::ostream& o, const Layers& l) {
  return o << "{atk2 " << l.atk2 << ", atk3 " << l.atk3 << ", def2 " << l.def2 << ", atk4 " << l.atk4 << ", weapon "
           << l.weapon << ", armor " << l.armor << "}";
}

// Number of heroes of the team and the reserve that hold a weapon (or armor) serial.
int holders(int kind, int serial) {
  // Counts over both lists, since a serial may have one wearer in the team and the reserve
  // together. Kind 1 compares weapons, any other kind armor.
  int n = 0;
  for (const auto* arr : {&Hero::team_arr, &Hero::hero_arr})
    for (std::size_t i = 1; i < arr->size(); ++i)
      if ((kind == 1 ? (*arr)[i].weapon : (*arr)[i].armor) == serial) ++n;
  return n;
}

using Eq_team = Eq_fixture;

// The other tests pick rows through helpers such as weapon_permit() and mastery_3(). If a
// catalogue change moved those rows, this test would fail first and point at the cause.
TEST_F(Eq_team, TheCatalogueRowsTheBoardReliesOn) {
  // Permission and mastery skills name their category in sortt_3, in row order.
  for (int c = 1; c <= 6; ++c) {
    EXPECT_EQ(Skill::row(weapon_permit(c))->sortt_1, 1);
    EXPECT_EQ(Skill::row(weapon_permit(c))->sortt_3, c);
    EXPECT_EQ(Skill::row(mastery_3(c))->sortt_1, 3);
    EXPECT_EQ(Skill::row(mastery_4(c))->sortt_1, 4);
    EXPECT_EQ(Skill::row(mastery_5(c))->sortt_3, c);
    // The first argument chooses the list, 1 for weapons and 2 for armor; the second is the
    // catalogue row.
    EXPECT_EQ(Board_eq_mc::category_of(1, weapon_row(c)), c);
  }
  for (int c = 1; c <= 3; ++c) {
    EXPECT_EQ(Skill::row(armor_permit(c))->sortt_1, 2);
    EXPECT_EQ(Board_eq_mc::category_of(2, armor_row(c)), c);
  }
  // Category 0 means none, which rows 0 and 25 both give.
  EXPECT_EQ(Board_eq_mc::category_of(1, 0), 0);
  EXPECT_EQ(Board_eq_mc::category_of(1, 25), 0);
}

TEST_F(Eq_team, ThePanelShowsPermissionAndTheChangeOfValue) {
  // Slot 1 wears atk 9, slot 2 atk 7, slot 3 nothing, slot 4 has no permission.
  set_weapons({{weapon_row(1), 7}, {weapon_row(1), 9}, {weapon_row(1), 7}});
  // teach() takes the list (1 team, 2 reserve), the slot, and pairs of skill row and level. Slot 4
  // is left out on purpose.
  for (int j = 1; j <= 3; ++j) teach(1, j, {{weapon_permit(1), 1}});
  Hero::team_arr[1].weapon = 2;
  Weapon::weapon_arr[2].eq_yn = true;
  Hero::team_arr[2].weapon = 3;
  Weapon::weapon_arr[3].eq_yn = true;
  open();
  click("item_001");
  // The number is the selected piece's value less that of the one worn: 7 - 9 = -2 here, 7 - 7 = 0
  // for hero 2, and 7 - 0 = 7 for hero 3, who wears nothing.
  EXPECT_EQ(text_of("hero_1/eq_text"), "-2");
  EXPECT_EQ(dynamic_cast<plat::TextField*>(find("hero_1/eq_text"))->format().color, Text::textfo18_red.color);
  EXPECT_EQ(text_of("hero_2/eq_text"), "+ 0");
  EXPECT_EQ(dynamic_cast<plat::TextField*>(find("hero_2/eq_text"))->format().color, Text::textfo18_whi.color);
  EXPECT_EQ(text_of("hero_3/eq_text"), "+ 7");
  EXPECT_EQ(dynamic_cast<plat::TextField*>(find("hero_3/eq_text"))->format().color, Text::textfo18_gre.color);
  EXPECT_EQ(text_of("hero_4/eq_text"), "×");
  EXPECT_EQ(text_of("hero_1/lv_text"), "Lv 1");
  EXPECT_TRUE(shown("hero_1/box_mc"));
  click("item_002");
  // The wearer of the selected piece shows E in place of a number.
  EXPECT_EQ(text_of("hero_1/eq_text"), "E");
  EXPECT_EQ(board->eq_permit_yn_arr[1], true);
  EXPECT_EQ(board->eq_permit_yn_arr[4], false);
}

// The hero has the permission but no mastery skill, so exactly the value 6 reaches layer 2 and the
// other layers stay put.
TEST_F(Eq_team, EquippingMovesTheValueOnAndRoundTripsThroughTheSave) {
  set_weapons({{weapon_row(2), 6}});
  teach(1, 2, {{weapon_permit(2), 1}});
  const Layers before = layers_of(Hero::team_arr[2]);
  open();
  click("item_001");
  forget_save();
  click("hero_2");
  EXPECT_EQ(heard(), "happen_sound");
  const Layers after = layers_of(Hero::team_arr[2]);
  EXPECT_EQ(after.weapon, 1);
  EXPECT_DOUBLE_EQ(after.atk2, before.atk2 + 6);
  EXPECT_DOUBLE_EQ(after.atk3, before.atk3);
  EXPECT_DOUBLE_EQ(after.def2, before.def2);
  EXPECT_TRUE(Weapon::weapon_arr[1].eq_yn);
  EXPECT_TRUE(saved());
  // The marks move, the selection and the info panel stay.
  EXPECT_TRUE(shown("item_001/mark_eq"));
  EXPECT_TRUE(shown("content_box_mc"));
  EXPECT_TRUE(shown("btn_sell"));
  EXPECT_EQ(text_of("hero_2/eq_text"), "E");

  // What was saved comes back.
  close();
  new_game();
  Data::Load_game(Data::now_data);
  // Compares the whole snapshot, so a value counted twice or lost on loading would show here.
  EXPECT_EQ(layers_of(Hero::team_arr[2]), after);
  EXPECT_TRUE(Weapon::weapon_arr[1].eq_yn);
}

// A tap on the wearer takes value and mastery off and puts the same amounts back. The skills feed
// layers 2 and 3, so an uneven removal in either would show as a difference from the first
// snapshot.
TEST_F(Eq_team, ClickingTheWearerPutsThePieceOffAndOnAgain) {
  set_weapons({{weapon_row(3), 5}});
  teach(1, 1, {{weapon_permit(3), 1}, {mastery_3(3), 3}, {mastery_5(3), 1}});
  open();
  click("item_001");
  click("hero_1");
  const Layers worn = layers_of(Hero::team_arr[1]);
  // A copy of the whole list, to show that no flag on any piece differs afterwards.
  const auto weapons = Weapon::weapon_arr;
  forget_save();
  click("hero_1");
  EXPECT_EQ(heard(), "happen_sound");
  EXPECT_EQ(layers_of(Hero::team_arr[1]), worn);
  EXPECT_EQ(Weapon::weapon_arr, weapons);
  // The game is saved although nothing differs in the end.
  EXPECT_TRUE(saved());
}

TEST_F(Eq_team, MasteryFollowsTheWeaponCategory) {
  // T wears a category-2 weapon with a level-4 kind-3 skill for category 2
  // and a kind-5 skill for category 1; a category-1 weapon goes on.
  set_weapons({{weapon_row(2), 8}, {weapon_row(1), 5}});
  // The levels differ from the weapon values, so each part can be told apart in the sums below.
  teach(1, 1, {{weapon_permit(1), 1}, {weapon_permit(2), 1}, {mastery_3(2), 4}, {mastery_5(1), 1}});
  open();
  click("item_001");
  const Layers bare = layers_of(Hero::team_arr[1]);
  click("hero_1");
  const Layers old_on = layers_of(Hero::team_arr[1]);
  // The kind-3 skill gives one point a level: value 8 plus level 4 makes 12 above the bare hero.
  // The kind-5 skill is for the other category and adds nothing yet.
  EXPECT_DOUBLE_EQ(old_on.atk2, bare.atk2 + 8 + 4);
  EXPECT_DOUBLE_EQ(old_on.atk3, bare.atk3);

  click("item_002");
  click("hero_1");
  const Layers now = layers_of(Hero::team_arr[1]);
  // Both old parts must go before the new value comes: from 12 above bare, minus 4 and 8, plus 5,
  // leaves 5. The category-1 weapon gets no kind-3 bonus.
  EXPECT_DOUBLE_EQ(now.atk2, old_on.atk2 - 4 - 8 + 5);
  // The kind-5 skill at level 1 now matches the category and adds 10 to layer 3.
  EXPECT_DOUBLE_EQ(now.atk3, old_on.atk3 + 10);
  EXPECT_EQ(now.weapon, 2);
  EXPECT_FALSE(Weapon::weapon_arr[1].eq_yn);
  EXPECT_TRUE(Weapon::weapon_arr[2].eq_yn);
  EXPECT_FALSE(shown("item_001/mark_eq"));
  EXPECT_TRUE(shown("item_002/mark_eq"));
  // The kind-4 skills count like kind 3: two a level.
  EXPECT_EQ((Board_eq_mc::check_skill_eq(1, Hero::team_arr[1].skill_arr)), (std::array<double, 4>{0, 4, 0, 0}));
  // Elements 1, 2 and 3 hold the bonus of kinds 3, 4 and 5. Weapon 2 is of category 1, so only the
  // kind-5 entry is filled.
  EXPECT_EQ((Board_eq_mc::check_skill_eq(2, Hero::team_arr[1].skill_arr)), (std::array<double, 4>{0, 0, 0, 10}));
  // No weapon 99 exists, so there is no category to match and every bonus is 0.
  EXPECT_EQ((Board_eq_mc::check_skill_eq(99, Hero::team_arr[1].skill_arr)), (std::array<double, 4>{0, 0, 0, 0}));
}

// Level 3 at two points a level gives 6, placed in the kind-4 element. Nothing is worn; the bonus
// is worked out from the skills and the piece alone.
TEST_F(Eq_team, KindFourCountsTwoALevel) {
  set_weapons({{weapon_row(4), 3}});
  teach(1, 1, {{weapon_permit(4), 1}, {mastery_4(4), 3}});
  EXPECT_EQ((Board_eq_mc::check_skill_eq(1, Hero::team_arr[1].skill_arr)), (std::array<double, 4>{0, 0, 6, 0}));
}

TEST_F(Eq_team, APieceWornInTheReserveMovesToTheTeamHero) {
  set_weapons({{weapon_row(1), 6}});
  // The reserve hero has mastery and the team hero below has none, so a bonus carried along with
  // the piece would show in the team hero's layer.
  teach(2, 1, {{weapon_permit(1), 1}, {mastery_3(1), 2}});
  teach(1, 3, {{weapon_permit(1), 1}});
  // The reserve hero puts it on through the board's reserve page.
  open();
  click("item_001");
  click("btn_hero_next");
  EXPECT_EQ(board->team_page_num, 2);
  const Layers r_bare = layers_of(Hero::hero_arr[1]);
  // On panel page 2, hero_1 is the first reserve hero, not the first of the team.
  click("hero_1");
  EXPECT_EQ(Hero::hero_arr[1].weapon, 1);
  // Value 6 plus 2 for a kind-3 skill at level 2.
  EXPECT_DOUBLE_EQ(plain(Hero::hero_arr[1].atk_arr[2]), r_bare.atk2 + 6 + 2);

  click("btn_hero_pre");
  const Layers t_bare = layers_of(Hero::team_arr[3]);
  click("hero_3");
  EXPECT_EQ(layers_of(Hero::hero_arr[1]), r_bare);  // value and mastery both gone
  // Only the value arrives, as this hero has the permission but no mastery.
  EXPECT_DOUBLE_EQ(plain(Hero::team_arr[3].atk_arr[2]), t_bare.atk2 + 6);
  EXPECT_EQ(Hero::team_arr[3].weapon, 1);
  // One holder over team and reserve: the old wearer's reference is gone, not merely his values.
  EXPECT_EQ(holders(1, 1), 1);
  EXPECT_TRUE(Weapon::weapon_arr[1].eq_yn);
}

TEST_F(Eq_team, ArmorChangesOnlyDefence) {
  set_armor({{armor_row(2), 4}, {armor_row(2), 6}});
  // The weapon mastery is for category 2, the same number as the armor's category, so mixing up
  // the two kinds of category would raise the attack layers.
  teach(1, 1, {{armor_permit(2), 1}, {weapon_permit(2), 1}, {mastery_3(2), 5}});
  open();
  click("btn_change_sort");
  click("item_001");
  EXPECT_EQ(text_of("hero_1/eq_text"), "+ 4");
  const Layers bare = layers_of(Hero::team_arr[1]);
  click("hero_1");
  click("item_002");
  // The first armor is worn by now, so the change is 6 - 4.
  EXPECT_EQ(text_of("hero_1/eq_text"), "+ 2");
  click("hero_1");
  const Layers now = layers_of(Hero::team_arr[1]);
  // Measured from the bare hero the gain is 6, not 4 + 6 = 10: the first armor's value was taken
  // off before the second went on.
  EXPECT_DOUBLE_EQ(now.def2, bare.def2 + 6);
  EXPECT_DOUBLE_EQ(now.atk2, bare.atk2);
  EXPECT_DOUBLE_EQ(now.atk3, bare.atk3);
  EXPECT_EQ(now.armor, 2);
  EXPECT_EQ(now.weapon, 0);
  EXPECT_FALSE(Armor::armor_arr[1].eq_yn);
  EXPECT_TRUE(Armor::armor_arr[2].eq_yn);
  // Weapons are untouched by armor.
  for (std::size_t i = 1; i < Weapon::weapon_arr.size(); ++i) EXPECT_FALSE(Weapon::weapon_arr[i].eq_yn);
}

TEST_F(Eq_team, AHeroWithoutPermissionIsRefusedAndNothingChanges) {
  set_weapons({{weapon_row(5), 6}});
  // A permission for category 4 while the weapon is of category 5, so having some permission is
  // not enough.
  teach(1, 1, {{weapon_permit(4), 1}});
  // Copies the whole team, so a change to any hero would be noticed.
  const auto team = Hero::team_arr;
  open();
  click("item_001");
  forget_save();
  click("hero_1");
  EXPECT_EQ(heard(), "forbid_sound");
  EXPECT_EQ(Hero::team_arr, team);
  EXPECT_FALSE(Weapon::weapon_arr[1].eq_yn);
  EXPECT_FALSE(saved());
}

TEST_F(Eq_team, AWearerWhoLostThePermissionShowsCrossYetLosesThePiece) {
  set_weapons({{weapon_row(1), 6}});
  teach(1, 2, {{weapon_permit(1), 1}});
  // Hero 1 wears it without the skill (as after removing the permission).
  Hero::team_arr[1].weapon = 1;
  // The layer is raised by the same 6 that taking the piece off will subtract; without this the
  // check on hero 1 below would not describe a real wearer.
  Hero::team_arr[1].atk_arr[2] = masked(plain(Hero::team_arr[1].atk_arr[2]) + 6);
  Weapon::weapon_arr[1].eq_yn = true;
  const Layers h1 = layers_of(Hero::team_arr[1]);
  open();
  click("item_001");
  // A missing permission wins over being the wearer, so the cross appears and not E.
  EXPECT_EQ(text_of("hero_1/eq_text"), "×");
  click("hero_1");
  EXPECT_EQ(heard(), "forbid_sound");
  // Equipping hero 2 strips hero 1 without asking for hero 1's permission; otherwise the piece
  // would have two holders.
  click("hero_2");
  EXPECT_EQ(Hero::team_arr[1].weapon, 0);
  EXPECT_DOUBLE_EQ(plain(Hero::team_arr[1].atk_arr[2]), h1.atk2 - 6);
  EXPECT_EQ(Hero::team_arr[2].weapon, 1);
  EXPECT_EQ(holders(1, 1), 1);
}

TEST_F(Eq_team, EmptyTeamSlotsShowNothingAndTakeNoTaps) {
  set_weapons({{weapon_row(1), 6}});
  // A default hero stands for an empty slot.
  Hero::team_arr[3] = c_hero{};
  open();
  click("item_001");
  EXPECT_TRUE(shown("hero_1/hero_mc"));
  EXPECT_FALSE(shown("hero_3/hero_mc"));
  EXPECT_FALSE(shown("hero_3/eq_text"));
  EXPECT_NE(tap_hits("hero_3"), "hero_3");
}

// Page 1 is the team, so last_page is 1 plus the reserve divided by 4, rounded up: 5 heroes give 1
// + 2 = 3, with one hero on the last page.
struct Reserve_case {
  int reserve;
  int last_page;       // the right arrow stops here
  int filled_on_last;  // slots with a hero on that page
};

class Eq_panel_pages : public Eq_fixture, public ::testing::WithParamInterface<Reserve_case> {};

TEST_P(Eq_panel_pages, TheRightArrowTurnsOnlyWhileReserveHeroesFollow) {
  const Reserve_case c = GetParam();
  // One more than the reserve, for entry 0.
  Hero::hero_arr.resize(static_cast<std::size_t>(c.reserve) + 1);
  set_weapons({{weapon_row(1), 6}});
  open();
  click("item_001");
  heard();
  // Two taps more than the number of turns, so the arrow is also tried at its end.
  for (int i = 0; i < c.last_page + 1; ++i) click("btn_hero_next");
  EXPECT_EQ(board->team_page_num, c.last_page);
  int filled = 0;
  for (int k = 1; k <= 4; ++k) filled += shown("hero_" + std::to_string(k) + "/lv_text") ? 1 : 0;
  EXPECT_EQ(filled, c.filled_on_last);
  // The refused taps at the end play nothing, so the sound of the last turn is still waiting; with
  // a single page no turn ever sounded.
  EXPECT_EQ(heard(), c.last_page > 1 ? "ok_sound" : "");
  for (int i = 1; i < c.last_page; ++i) click("btn_hero_pre");
  EXPECT_EQ(board->team_page_num, 1);
  heard();
  click("btn_hero_pre");  // refused at page 1, without a sound
  EXPECT_EQ(board->team_page_num, 1);
  EXPECT_EQ(heard(), "");
}

INSTANTIATE_TEST_SUITE_P(Reserves, Eq_panel_pages,
                         ::testing::Values(Reserve_case{0, 1, 4}, Reserve_case{4, 2, 4}, Reserve_case{5, 3, 1},
                                           Reserve_case{6, 3, 2}));

// The panel page belongs to the board, not to the selection, so the player can compare several
// pieces on the same reserve heroes.
TEST_F(Eq_team, ThePanelPageOutlivesSelectionsSwitchesAndEquips) {
  set_weapons({{weapon_row(1), 6}, {weapon_row(1), 7}});
  set_armor({{armor_row(1), 3}});
  open();
  click("item_001");
  click("btn_hero_next");
  click("item_002");
  EXPECT_EQ(board->team_page_num, 2);
  EXPECT_EQ(board->team_var, 1);
  click("btn_change_sort");
  click("item_001");
  EXPECT_EQ(board->team_page_num, 2);
  // Reserve page 2 shows reserve heroes 1 to 4.
  EXPECT_EQ(Hero::temp_hero_arr, Hero::hero_arr);
}

TEST_F(Eq_team, AHeroWearingAMissingSerialIsLeftAsHeIs) {
  // A damaged save: hero 1 refers to weapon 99, which no list holds, and
  // weapon 1 claims a wearer that does not exist.
  set_weapons({{weapon_row(1), 6}, {weapon_row(1), 4}});
  teach(1, 1, {{weapon_permit(1), 1}});
  teach(1, 2, {{weapon_permit(1), 1}});
  // Only the serial is damaged; the layers are not raised, so nothing may be subtracted for the
  // missing weapon.
  Hero::team_arr[1].weapon = 99;
  Weapon::weapon_arr[1].eq_yn = true;
  const Layers h1 = layers_of(Hero::team_arr[1]);
  open();
  click("item_001");
  // A serial that no weapon carries counts as value 0, hence 6 - 0.
  EXPECT_EQ(text_of("hero_1/eq_text"), "+ 6");
  forget_save();
  click("hero_1");
  // The hero with the missing serial neither loses nor gains anything, and keeps 99 as his weapon.
  EXPECT_EQ(layers_of(Hero::team_arr[1]), h1);
  // The tap does clear the false claim on the piece, and the save below records that.
  EXPECT_FALSE(Weapon::weapon_arr[1].eq_yn);
  EXPECT_TRUE(saved());
  // The piece still goes on a sound hero afterwards.
  click("hero_2");
  EXPECT_EQ(Hero::team_arr[2].weapon, 1);
  EXPECT_TRUE(Weapon::weapon_arr[1].eq_yn);
  EXPECT_EQ(holders(1, 1), 1);
  // And the damaged reference survives a save and a load without harm.
  close();
  new_game();
  Data::Load_game(Data::now_data);
  open();
  click("item_002");
  // The missing weapon still counts as 0 after loading, so weapon 2 shows its full value 4.
  EXPECT_EQ(text_of("hero_1/eq_text"), "+ 4");
}

// Taking a piece off must not stop at the first holder found: one is in the team and one in the
// reserve, and both references have to go.
TEST_F(Eq_team, TwoHoldersOfOneSerialBothLoseIt) {
  set_weapons({{weapon_row(1), 6}});
  teach(1, 3, {{weapon_permit(1), 1}});
  Weapon::weapon_arr[1].eq_yn = true;
  Hero::team_arr[1].weapon = 1;
  Hero::hero_arr[2].weapon = 1;
  open();
  click("item_001");
  click("hero_3");
  EXPECT_EQ(Hero::team_arr[1].weapon, 0);
  EXPECT_EQ(Hero::hero_arr[2].weapon, 0);
  EXPECT_EQ(holders(1, 1), 1);
}

TEST_F(Eq_team, AHolderOfAPieceMarkedUnwornLosesItToo) {
  set_weapons({{weapon_row(1), 6}});
  teach(1, 2, {{weapon_permit(1), 1}});
  // Only the hero's side is set and eq_yn stays false, so the search for holders cannot rely on
  // the flag.
  Hero::hero_arr[3].weapon = 1;  // the piece itself says nobody wears it
  open();
  click("item_001");
  click("hero_2");
  EXPECT_EQ(Hero::hero_arr[3].weapon, 0);
  EXPECT_EQ(Hero::team_arr[2].weapon, 1);
  EXPECT_EQ(holders(1, 1), 1);
  EXPECT_TRUE(Weapon::weapon_arr[1].eq_yn);
}

TEST_F(Eq_team, ATeamFormationLayerIsLeftAlone) {
  set_weapons({{weapon_row(1), 6}});
  teach(1, 1, {{weapon_permit(1), 1}});
  // The recount works on temp_hero_arr, so the team is copied in, recounted and copied back.
  Hero::temp_hero_arr = Func::clone(Hero::team_arr);
  Main::Loading_func.re_count_formation();
  Hero::team_arr = Func::clone(Hero::temp_hero_arr);
  const double atk4 = plain(Hero::team_arr[1].atk_arr[4]);
  open();
  click("item_001");
  click("hero_1");
  // Equipping may change layers 2 and 3 only; layer 4 belongs to the formation.
  EXPECT_DOUBLE_EQ(plain(Hero::team_arr[1].atk_arr[4]), atk4);
}

}  // namespace
}  // namespace eq_test
