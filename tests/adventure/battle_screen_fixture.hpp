// A headless app under the fake clock with the game's pictures, texts and a new game, for the battle screen: frames,
// taps on named elements, what was shown and heard.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "adventure/game_battle_mc.hpp"
#include "formats/text.hpp"
#include "game_fixture.hpp"
#include "localisation/lang.hpp"
#include "pictures/att_pic.hpp"
#include "pictures/battle_pic.hpp"
#include "pictures/buff_pic.hpp"
#include "pictures/hero_pic.hpp"
#include "pictures/monster_pic.hpp"
#include "pictures/other_pic.hpp"
#include "pictures/sp_atk_icon_pic.hpp"
#include "pictures/sp_atk_pic.hpp"
#include "pictures/stage_pic.hpp"
#include "pictures/stat_pic.hpp"
#include "platform/app.hpp"
#include "platform/picture_loader.hpp"
#include "platform/script.hpp"
#include "platform/stage.hpp"
#include "platform/timers.hpp"
#include "platform/transition.hpp"
#include "records/run_state.hpp"
#include "support/app_fixture.hpp"
#include "ui/message_many.hpp"
#include "ui/sud.hpp"

namespace battle_screen_test {

// Runs a start-up picture loader to its end (workers included).
template <class L>
void load(plat::Container& host) {
  auto l = host.add_child(std::make_shared<L>());
  l->stage_start();
  l->set_str();
  l->load_pic();
  for (int i = 0; i < 2000 && l->fun_on != Run::finished; ++i) plat::deliver_picture_loads(true);
  host.remove_child(l);
}

class Screen : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    // One app for the suite: the pictures and texts stay loaded.
    plat::AppOptions o;
    o.headless = true;
    o.fake_clock = true;
    app_ = new plat::App(o);
    ASSERT_TRUE(app_->init());
    Text::set_text();
    Sud::set_sud();
    auto host = std::make_shared<plat::Container>();
    load<Hero_pic>(*host);
    load<Att_pic>(*host);
    load<Stat_pic>(*host);
    load<Buff_pic>(*host);
    load<Battle_pic>(*host);
    load<Sp_atk_pic>(*host);
    load<Sp_atk_icon_pic>(*host);
    load<Stage_pic>(*host);
    load<Other_pic>(*host);
    Lang lang;
    lang.set_lang(3);
    for (int i = 0; i < 2000 && lang.fun_on < Run::finished; ++i) plat::deliver_picture_loads(true);
  }
  static void TearDownTestSuite() {
    delete app_;
    app_ = nullptr;
  }

  void SetUp() override {
    plat::Clock::use_fake();
    plat::Random::seed(1);
    Battle_dice::reset_hooks();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() / (std::string("tm_bscreen_") + info->name());
    std::filesystem::remove_all(dir_);
    plat::Store::set_folder(dir_);
    Data::init_vars();
    battle_test::new_game();
    Message_many::reset_global();
    root_ = std::make_shared<plat::Container>();
    root_->name = "root";
    app_->set_root(root_);
  }
  void TearDown() override {
    if (battle) root_->remove_child(battle);
    battle.reset();
    root_.reset();
    app_->set_root(std::make_shared<plat::Container>());
    plat::Timers::clear();
    plat::Transition::cancel_all();
    Battle_dice::reset_hooks();
    Data::savedata_arr.clear();
    std::filesystem::remove_all(dir_);
  }

  // The battle of stage s of location L, its monster pictures loaded first
  // as the loading card does.
  void open(int L, int s) {
    Stagee::now_location = L;
    Stagee::now_stagee_num = s;
    auto pics = std::make_shared<Monster_pic>();
    for (int i = 0; i < 2000 && pics->fun_on != Run::finished; ++i) plat::deliver_picture_loads(true);
    battle = root_->add_child(std::make_shared<Game_battle_mc>(s));
  }

  // n frames of the app (input, timers, transitions, frame handlers, drawing).
  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) { app_->step_frame(); }
  }
  template <class Pred>
  int frames_until(Pred pred, int limit = 24 * 60 * 10) {
    for (int i = 1; i <= limit; ++i) {
      frames();
      if (pred()) return i;
    }
    return -1;
  }
  // Frames until the first wave has slid in and the battle runs.
  void until_fighting() {
    ASSERT_GT(frames_until([&] { return battle->engine->running(); }, 200), 0);
  }

  plat::Stage& stage() { return app_->stage(); }
  plat::DisplayObject* find(const std::string& name) { return test_support::find(stage(), name); }
  // A press and release at the centre of the top-most shown element of that
  // name, checked to land on it.
  void click(const std::string& name) {
    plat::Point at;
    const std::string miss = test_support::tap_point(stage(), name, at);
    ASSERT_TRUE(miss.empty()) << miss;
    tap(at.x, at.y);
  }
  // A press and release at a stage point.
  void tap(double x, double y) { test_support::tap(stage(), x, y); }
  // Whether the battle started that effect or music.
  bool heard(const std::string& s) const {
    for (const auto& h : battle->sound_log)
      if (h == s) return true;
    return false;
  }

  std::shared_ptr<Game_battle_mc> battle;

private:
  inline static plat::App* app_ = nullptr;
  plat::ContainerRef root_;
  std::filesystem::path dir_;
};

}  // namespace battle_screen_test
