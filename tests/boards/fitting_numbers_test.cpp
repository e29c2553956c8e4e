// Numbers from the first levels to the far end of the int range, in each language: every board's number stays clear of
// its label or name and inside its row, cell, plate and panel.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "board_item_fixture.hpp"
#include "boards/board_eq_mc.hpp"
#include "boards/board_hero_mc.hpp"
#include "boards/board_item_mc.hpp"
#include "boards/board_shop_mc.hpp"
#include "heroes/func.hpp"
#include "platform/fonts.hpp"
#include "platform/xliff.hpp"
#include "world/shop.hpp"
#include "world/weapon.hpp"

namespace {

const char* const codes[] = {"zh-TW", "zh-CN", "en"};
const int counts[] = {9, 99999, 999999, 9999999, 123456789, 2147483647};

struct Fitting_numbers : Board_fixture {
  void TearDown() override {
    plat::Fonts::set_language("zh-TW");
    Board_fixture::TearDown();
  }
  // The texts of one language file, and its face.
  static void use_language(const char* code) {
    plat::Fonts::set_language(code);
    const auto file = std::filesystem::path(TOLLENMARK_RUNTIME_DIR) / plat::language_file_for_code(code);
    Lang::fill_from(plat::load_xliff(file), file.string());
  }
  plat::Rect at(const std::string& path) {
    plat::DisplayObject* o = find(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? o->global_bounds() : plat::Rect{};
  }
  static double right(const plat::Rect& r) { return r.x + r.w; }
  static constexpr double eps = 1e-6;  // a scaled text's edges may fall a rounding step off
  // b begins at or after the end of a; both are whole rectangles.
  static void expect_clear(const plat::Rect& a, const plat::Rect& b, const std::string& what) {
    EXPECT_GE(b.x + eps, right(a)) << what;
  }
  static void expect_inside(const plat::Rect& r, double left, double right_edge, const std::string& what) {
    EXPECT_GE(r.x + eps, left) << what;
    EXPECT_LE(right(r), right_edge + eps) << what;
  }
  static void set_layers(std::vector<Masked>& L, std::vector<double> v) {
    L.assign(5, M(0));
    for (std::size_t i = 0; i < v.size(); ++i) L[i + 1] = M(v[i]);
  }
};

// The basic page of the team board: stats, level, experience and skill
// experience, each row between its label and its end (the add buttons' place
// on rows 1 to 4), the second column inside the 370-pixel info panel.
TEST_F(Fitting_numbers, TeamBoardValuesStayBetweenTheirLabelAndTheirRowsEnd) {
  struct Case {
    std::vector<double> hp;
    double lv, expp, sexp;
    const char* hp_text;
    const char* exp_text;
  };
  const Case cases[] = {
      {{200, 0, 10}, 1, 3, 0, "200+(20)", "3/5"},
      {{3860, 0, 70}, 62, 123, 9, "3860+(2702)", "123/19220"},
      {{15140, 0, 100}, 250, 123456, 99999, "15140+(15140)", "123456/312500"},
      {{4990000, 0, 100}, 999, 4990004, 2147483647, "4990000+(4990000)", "4990004/4990005"},
  };
  for (const char* code : codes) {
    use_language(code);
    for (const Case& c : cases) {
      const std::string what = std::string(code) + " " + c.hp_text;
      c_hero& h = Hero::team_arr[1];
      set_layers(h.hp_arr, c.hp);
      set_layers(h.atk_arr, c.hp);
      h.lv = M(c.lv);
      h.expp = M(c.expp);
      h.sexp = M(c.sexp);
      h.ap = M(1);
      root->remove_children();
      show<Board_hero_mc>();
      frames();
      EXPECT_EQ(text_of("base_1/value"), c.hp_text) << what;
      EXPECT_EQ(text_of("base_7/value"), c.exp_text) << what;
      const plat::Rect panel{0, 0, 370, 220};  // the info area
      for (int r : {1, 2, 3, 4, 6, 7, 8}) {
        const std::string row = "base_" + std::to_string(r);
        const plat::Rect box = at(row), label = at(row + "/label"), value = at(row + "/value");
        expect_clear(label, value, what + " " + row + " " + text_of(row + "/value"));
        // Rows 1 to 4 end before their add button.
        const double end = r <= 4 ? at("abi_" + std::to_string(r)).x : right(box);
        EXPECT_LE(right(value), end) << what << " " << row;
        expect_inside(value, panel.x, right(panel), what + " " + row);
      }
    }
  }
}

// The status page: attribute powers beside their icons, inside their cells.
TEST_F(Fitting_numbers, StatusValuesStayBesideTheirIcons) {
  for (const int n : counts) {
    Hero::team_arr[1].att_arr.assign(8, M(n));
    root->remove_children();
    auto board = show<Board_hero_mc>();
    frames();
    board->change_status();
    for (int a = 1; a <= 7; ++a) {
      const std::string cell = "stat_1_" + std::to_string(a);
      const plat::Rect box = at(cell), value = at(cell + "/value");
      expect_clear(at(cell + "/icon"), value, cell + " " + std::to_string(n));
      EXPECT_LE(right(value), right(box) + eps) << cell << " " << n;
    }
  }
}

// Item board: a book's count clear of its name and before the new mark's
// place; an item's count inside its cell, clear of its neighbours.
TEST_F(Fitting_numbers, ItemCountsStayClearOfNamesAndInsideTheirCells) {
  for (const char* code : codes) {
    use_language(code);
    for (const int n : counts) {
      const std::string what = std::string(code) + " " + std::to_string(n);
      // Way of the Dagger, the longest English name of the catalogue's
      // skills, and two more; all new, so each row shows its new mark.
      Item::item_skill_arr = {c_item_skill{}};
      for (int id : {27, 1, 152}) Item::item_skill_arr.push_back(c_item_skill{id, M(n), true});
      Item::item_arr = {c_item{}};
      for (int id = 1; id <= 8; ++id) Item::item_arr.push_back(c_item{id, M(n), false});
      root->remove_children();
      auto board = show<Board_item_mc>();
      frames();
      for (int i = 1; i <= 3; ++i) {
        const std::string cell = "item_00" + std::to_string(i);
        EXPECT_EQ(text_of(cell + "/num_text"), std::to_string(n)) << what;
        const plat::Rect name = at(cell + "/name_text"), count = at(cell + "/num_text");
        expect_clear(name, count, what + " " + cell + " " + text_of(cell + "/name_text"));
        expect_clear(count, at(cell + "/new_mark"), what + " " + cell);
        EXPECT_GE(name.x, at(cell).x) << what << " " << cell;
      }
      board->change_sort();
      for (int i = 1; i <= 8; ++i) {
        const std::string cell = "item_00" + std::to_string(i);
        const plat::Rect count = at(cell + "/num_text");
        const double x0 = at(cell + "/item_pic").x - 5;  // the cell's left edge
        expect_inside(count, x0, x0 + 50, what + " " + cell);
      }
    }
  }
}

// Arms board: a piece's level inside its cell, its value and level inside the
// info panel, and what it would change inside the hero panel.
TEST_F(Fitting_numbers, ArmsValuesStayInsideTheirCellsAndPanels) {
  for (const int n : counts) {
    const std::string what = std::to_string(n);
    Weapon::weapon_arr = {c_weapon{}, c_weapon{1, ++Weapon::weapon_no, n, n, false, false, false}};
    root->remove_children();
    auto board = show<Board_eq_mc>();
    frames();
    const plat::Rect cell = at("item_001/eq_pic");
    expect_inside(at("item_001/lv_text"), cell.x - 5, cell.x - 5 + 50, what);
    click("item_001");
    frames();
    for (const char* line : {"info_value_text", "info_lv_text"}) expect_inside(at(line), 0, 370, what + " " + line);
    for (int k = 1; k <= 4; ++k) {
      const std::string slot = "hero_" + std::to_string(k);
      if (!find(slot + "/eq_text")) continue;
      expect_inside(at(slot + "/eq_text"), Board_eq_mc::team_x, Board_eq_mc::team_x + 150, what + " " + slot);
    }
  }
}

// Shop counters: each balance right of its icon and inside its plate.
TEST_F(Fitting_numbers, ShopCountersStayBetweenTheirIconAndTheirPlatesEnd) {
  for (const char* code : codes) {
    use_language(code);
    for (const int n : counts) {
      const std::string what = std::string(code) + " " + std::to_string(n);
      Shop::coin_num = M(n);
      Shop::gem_num = M(n);
      root->remove_children();
      show<Board_shop_mc>();
      frames();
      for (const auto& [counter, text, icon] :
           {std::tuple{"gem_counter", "gem_text", "gem_mc"}, std::tuple{"coin_counter", "coin_text", "coin_mc"}}) {
        const std::string c = counter;
        EXPECT_EQ(text_of(c + "/" + text), std::to_string(n)) << what;
        const plat::Rect plate = at(c + "/plate"), value = at(c + "/" + text);
        expect_clear(at(c + "/" + icon), value, what + " " + c);
        EXPECT_LE(right(value), right(plate)) << what << " " << c;
      }
    }
  }
}

}  // namespace
