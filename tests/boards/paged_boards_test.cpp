// Every paged list of the home boards (items, books, arms, collection, team
// reserve, a hero's skills) with no entry, a full page of n and one entry
// more, turned through taps on its arrows and read from what it shows.
#include <functional>
#include <memory>
#include <string>

#include "board_item_fixture.hpp"
#include "boards/board_collection_mc.hpp"
#include "boards/board_eq_mc.hpp"
#include "boards/board_hero_mc.hpp"
#include "boards/board_item_mc.hpp"
#include "boards/board_skill_mc.hpp"
#include "heroes/hero.hpp"
#include "support/home_fixture.hpp"
#include "world/item.hpp"
#include "world/stagee.hpp"
#include "world/weapon.hpp"

namespace {

struct Paged_list {
  const char* name;
  int page_size;
  std::function<void(int)> fill;            // the owners hold this many entries
  std::function<plat::DisplayRef()> make;   // the board, not yet shown
  const char* before_turning;               // an element to tap first ("" none)
  const char *next, *prev, *page_text;      // the arrows and the page number
  const char *entry_prefix, *entry_marker;  // an entry: a cell of that prefix with that child
};

// Entries the shown board draws: cells named prefix... holding a child
// named marker (cells past the end of the list hold none).
int shown_entries(plat::DisplayObject& o, const std::string& prefix, const std::string& marker) {
  auto* c = dynamic_cast<plat::Container*>(&o);
  if (!c || !o.visible) return 0;
  int n = 0;
  if (o.name.rfind(prefix, 0) == 0 && c->child_by_name(marker)) ++n;
  for (const auto& child : c->children()) n += shown_entries(*child, prefix, marker);
  return n;
}

c_skill skill(int idd) { return c_skill{idd, M(1), M(1)}; }

std::vector<Paged_list> paged_lists() {
  return {
      {"items", Board_item_mc::item_per_page,
       [](int n) {
         Item::item_arr = {c_item{}};
         for (int i = 1; i <= n; ++i) Item::item_arr.push_back(c_item{1 + (i - 1) % 8, M(1), false});
       },
       [] { return std::make_shared<Board_item_mc>(); }, "btn_change_sort", "btn_add_page", "btn_min_page", "page_text",
       "item_", "hit_area"},
      {"books", Board_item_mc::skill_per_page,
       [](int n) {
         Item::item_skill_arr = {c_item_skill{}};
         for (int i = 1; i <= n; ++i) Item::item_skill_arr.push_back(c_item_skill{i, M(1), false});
       },
       [] { return std::make_shared<Board_item_mc>(); }, "", "btn_add_page", "btn_min_page", "page_text", "item_",
       "hit_area"},
      {"arms", 16,
       [](int n) {
         Weapon::weapon_arr = {c_weapon{}};
         for (int i = 1; i <= n; ++i) Weapon::weapon_arr.push_back(c_weapon{1 + (i - 1) % 24, 100 + i, 5, 1});
         Weapon::weapon_no = 100 + n;
       },
       [] { return std::make_shared<Board_eq_mc>(); }, "", "btn_add_page", "btn_min_page", "page_text", "item_",
       "hit_area"},
      {"collection", 10,
       [](int n) {
         const auto first = Stagee::base_stage_item_arr.at(1);
         Stagee::base_stage_item_arr.assign(1, {});
         for (int i = 1; i <= n; ++i) Stagee::base_stage_item_arr.push_back(first);
       },
       [] { return std::make_shared<Board_collection_mc>(); }, "", "btn_add_page", "btn_min_page", "page_text",
       "skill_", "hit_area"},
      {"team reserve", Board_hero_mc::per_page_num,
       [](int n) {
         const c_hero model = Hero::team_arr[2];
         Hero::hero_arr = {c_hero{}};
         for (int i = 1; i <= n; ++i) {
           c_hero h = model;
           h.idd = 2 + (i - 1) % 48;
           h.no = 100 + i;
           h.new_yn = false;
           Hero::hero_arr.push_back(h);
         }
         Hero::hero_no = 100 + n;
       },
       [] { return std::make_shared<Board_hero_mc>(); }, "", "arrow_r", "arrow_l", "page_num", "hero_2_", "hit_area"},
      {"skills", Board_skill_mc::per_skill_page_num,
       [](int n) {
         auto& list = Hero::team_arr[1].skill_arr;
         list = {c_skill{}};
         for (int i = 1; i <= n; ++i) list.push_back(skill(i));
       },
       [] { return std::make_shared<Board_skill_mc>(1, 1); }, "", "arrow_r_s", "arrow_l_s", "page_text", "skill_",
       "cell_area"},
  };
}

struct Paged_boards : Board_fixture {
  void SetUp() override {
    Board_fixture::SetUp();
    home_test::fill_pictures();
    home_test::fill_texts();
    Main::new_event_arr.fill(1);  // no first-time hint over the boards
  }
};

}  // namespace

TEST_F(Paged_boards, EveryListTurnsOnlyToPagesThatHoldEntries) {
  for (const Paged_list& list : paged_lists()) {
    const int n = list.page_size;
    for (int count : {0, n, n + 1}) {
      SCOPED_TRACE(std::string(list.name) + " with " + std::to_string(count) + " entries");
      new_game();
      Main::new_event_arr.fill(1);
      list.fill(count);
      auto board = root->add_child(list.make());
      frames();
      if (*list.before_turning) { ASSERT_NO_FATAL_FAILURE(click(list.before_turning)); }
      auto shown = [&] { return shown_entries(*board, list.entry_prefix, list.entry_marker); };
      EXPECT_EQ(text_of(list.page_text), "1");
      EXPECT_EQ(shown(), std::min(count, n));
      // Back from the first page: nothing.
      ASSERT_NO_FATAL_FAILURE(click(list.prev));
      EXPECT_EQ(text_of(list.page_text), "1");
      // On only while a page beyond holds an entry.
      ASSERT_NO_FATAL_FAILURE(click(list.next));
      if (count <= n) {
        EXPECT_EQ(text_of(list.page_text), "1") << "no page after the last entry";
        EXPECT_EQ(shown(), count);
      } else {
        EXPECT_EQ(text_of(list.page_text), "2");
        EXPECT_EQ(shown(), 1);
        ASSERT_NO_FATAL_FAILURE(click(list.next));
        EXPECT_EQ(text_of(list.page_text), "2") << "the last page holds the last entry";
        ASSERT_NO_FATAL_FAILURE(click(list.prev));
        EXPECT_EQ(text_of(list.page_text), "1");
        EXPECT_EQ(shown(), n);
      }
      root->remove_child(board);
      frames();
    }
  }
}
