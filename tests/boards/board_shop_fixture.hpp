// A headless app with a new game and a save store of its own, for the shop board and the draw overlay.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "boards/board_shop_mc.hpp"
#include "boards/shop_draw_mc.hpp"
#include "formats/text.hpp"
#include "localisation/lang.hpp"
#include "platform/random.hpp"
#include "save/data.hpp"
#include "save/masked_access.hpp"
#include "shell/main.hpp"
#include "support/app_fixture.hpp"
#include "support/masked_values.hpp"
#include "support/new_game.hpp"
#include "ui/sud.hpp"

namespace shop_test {

inline double V(const Masked& m) { return test_support::plain(m); }
inline Masked M(double x) { return test_support::masked(x); }

struct Shop_fixture : test_support::App_fixture {
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(open_app());
    Text::set_text();
    test_support::name_effects();
    Sud::map_sound = "map_sound";
    Sud::draw_sound = "draw_sound";
    Sud::now_bg = 2;
    Lang::which_lang = 3;
    Lang::text_effect = "Effect";
    Lang::text_skill_lv = "Lv";
    test_support::stand_in_names();
    Lang::text_shop_item_name_arr = test_support::numbered("ShopName", 18);
    Lang::text_shop_item_dsc_arr = test_support::numbered("ShopDsc", 18);
    Message_free::reset_global();
    Message_many::reset_global();
    plat::Random::seed(1);

    use_save_folder("tm_shop_");
    Data::init_vars();
    new_game();
  }

  void TearDown() override {
    close_app(test_support::Root_end::drop);
    Data::savedata_arr.clear();
    remove_save_folder();
  }

  // The new game of the catalogues, heroes 1, 8, 9 and 10 in the team and an
  // empty reserve; the tutorials count as seen.
  static void new_game() {
    test_support::init_catalogues();
    Main::new_event_arr.fill(1);
    test_support::choose_team(1);
    Hero::hero_new_yn = false;
    Item::item_skill_new_yn = false;
    for (auto& s : Item::item_skill_arr) s.new_yn = false;
  }

  static void set_balance(int coins, int gems) {
    Shop::coin_num = M(coins);
    Shop::gem_num = M(gems);
  }

  // Runs frames until pred holds, at most max; the frames run, or -1.
  template <class P>
  int frames_until(P pred, int max = 2000) {
    for (int i = 1; i <= max; ++i) {
      app->step_frame();
      if (pred()) return i;
    }
    return -1;
  }
  // The centre of a shown element, to tap it again after it may have gone.
  plat::Point centre(const std::string& name) {
    plat::DisplayObject* o = find(name);
    if (!o) return {-1, -1};
    const plat::Rect r = o->global_bounds();
    return {r.x + r.w / 2, r.y + r.h / 2};
  }
  // The board effect asked for last (board sounds and shop sounds), then forgotten.
  static std::string heard() {
    std::string s = Sud::sc_1;
    Sud::sc_1.clear();
    return s;
  }
  static std::string heard_sp() {
    std::string s = Sud::sp_sc_1;
    Sud::sp_sc_1.clear();
    return s;
  }
  static void forget_save() { Data::store()->clear(); }
  static bool saved() { return Data::store()->has("version_num_1"); }
  // A masked balance as the save store holds it, unmasked.
  static int saved_number(const std::string& key) {
    const auto* j = Data::store()->get(key);
    if (!j) return -1;
    if (!j->is_number()) return -1;
    return static_cast<int>(V(save_detail::MaskedAccess::from_raw(j->get<double>())));
  }
  static int book_count(int idd) {
    for (std::size_t i = 1; i < Item::item_skill_arr.size(); ++i)
      if (Item::item_skill_arr[i].idd == idd) return static_cast<int>(V(Item::item_skill_arr[i].num));
    return 0;
  }
  static int books_total() {
    int n = 0;
    for (std::size_t i = 1; i < Item::item_skill_arr.size(); ++i) n += static_cast<int>(V(Item::item_skill_arr[i].num));
    return n;
  }
  static int item_count(int idd) {
    for (std::size_t i = 1; i < Item::item_arr.size(); ++i)
      if (Item::item_arr[i].idd == idd) return static_cast<int>(V(Item::item_arr[i].num));
    return 0;
  }
};

}  // namespace shop_test
