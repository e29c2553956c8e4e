// The root of the application: the start-up frame by frame and the lifecycle.
#include "shell/main.hpp"

#include "formats/text.hpp"
#include "heroes/hero.hpp"
#include "heroes/hero_skill.hpp"
#include "heroes/skill.hpp"
#include "localisation/lang.hpp"
#include "pictures/animate_pic.hpp"
#include "pictures/armor_pic.hpp"
#include "pictures/att_pic.hpp"
#include "pictures/att_resi_pic.hpp"
#include "pictures/battle_pic.hpp"
#include "pictures/buff_pic.hpp"
#include "pictures/game_prepare_pic.hpp"
#include "pictures/hero_pic.hpp"
#include "pictures/item_pic.hpp"
#include "pictures/open_pic.hpp"
#include "pictures/other_pic.hpp"
#include "pictures/shop_item_pic.hpp"
#include "pictures/sp_atk_icon_pic.hpp"
#include "pictures/sp_atk_pic.hpp"
#include "pictures/stage_item_pic.hpp"
#include "pictures/stage_pic.hpp"
#include "pictures/stat_pic.hpp"
#include "pictures/stat_resi_pic.hpp"
#include "pictures/weapon_pic.hpp"
#include "platform/app.hpp"
#include "platform/random.hpp"
#include "platform/stage.hpp"
#include "records/run_state.hpp"
#include "save/data.hpp"
#include "shell/game_run.hpp"
#include "shell/open.hpp"
#include "ui/confirm_click.hpp"
#include "ui/hero_mc.hpp"
#include "ui/sud.hpp"
#include "world/armor.hpp"
#include "world/item.hpp"
#include "world/monster.hpp"
#include "world/shop.hpp"
#include "world/stagee.hpp"
#include "world/weapon.hpp"

Main::Main() {
  name = "Main";
  // The nineteen loaders exist, idle, before the start-up's own steps.
  Loading_hero_pic = std::make_shared<Hero_pic>();
  Loading_open_pic = std::make_shared<Open_pic>();
  Loading_game_prepare_pic = std::make_shared<Game_prepare_pic>();
  Loading_att_pic = std::make_shared<Att_pic>();
  Loading_att_resi_pic = std::make_shared<Att_resi_pic>();
  Loading_stat_pic = std::make_shared<Stat_pic>();
  Loading_stat_resi_pic = std::make_shared<Stat_resi_pic>();
  Loading_buff_pic = std::make_shared<Buff_pic>();
  Loading_item_pic = std::make_shared<Item_pic>();
  Loading_stage_item_pic = std::make_shared<Stage_item_pic>();
  Loading_weapon_pic = std::make_shared<Weapon_pic>();
  Loading_armor_pic = std::make_shared<Armor_pic>();
  Loading_battle_pic = std::make_shared<Battle_pic>();
  Loading_sp_atk_pic = std::make_shared<Sp_atk_pic>();
  Loading_sp_atk_icon_pic = std::make_shared<Sp_atk_icon_pic>();
  Loading_stage_pic = std::make_shared<Stage_pic>();
  Loading_shop_item_pic = std::make_shared<Shop_item_pic>();
  Loading_animate_pic = std::make_shared<Animate_pic>();
  Loading_other_pic = std::make_shared<Other_pic>();
  loader_arr = {Loading_hero_pic,      Loading_open_pic,       Loading_game_prepare_pic, Loading_att_pic,
                Loading_att_resi_pic,  Loading_stat_pic,       Loading_stat_resi_pic,    Loading_buff_pic,
                Loading_item_pic,      Loading_stage_item_pic, Loading_weapon_pic,       Loading_armor_pic,
                Loading_battle_pic,    Loading_sp_atk_pic,     Loading_sp_atk_icon_pic,  Loading_stage_pic,
                Loading_shop_item_pic, Loading_animate_pic,    Loading_other_pic};

  // 1. The language holder, which notes the device's language.
  Loading_lang = std::make_shared<Lang>();
  // 2. The two full-screen layers.
  sp_game = add_child(std::make_shared<plat::Container>());
  sp_game->name = "sp_game";
  sp_game_2 = add_child(std::make_shared<plat::Container>());
  sp_game_2->name = "sp_game_2";
  // 3. The save store, before the language choice that reads it.
  Data::init_vars();
  // 4.
  Loading_lang->fun_on = Run::idle;
  judge_on = 0;
  Catalogues::lang_wait_reset();
  // 5. Text formats before any progress text; 6. sounds before activation.
  Text::set_text();
  Sud::set_sud();
  // 7. The saved language, else the device's.
  Loading_lang->set_lang(0);
  // Every start-up picture starts decoding now, behind the language file;
  // each loader is handed its pictures on its own turn (Pic_loader::prefetch).
  Pic_loader::prefetch(loader_arr);
  // 8. Lifecycle handlers live on the stage: registered once Main is on it.
  on(plat::EventType::added_to_stage, [this](plat::Event&) { listen_stage(); });
  on(plat::EventType::removed_from_stage, [this](plat::Event&) { unlisten_stage(); });
  // 9. The start-up's frame handler; the language wait runs for the whole run.
  pre_game_id_ = on_frame([this] { pre_game_process(); });
  lang_wait_id_ = on_frame([] { lang_wait_poll(); });
}

Main::~Main() {
  Pic_loader::forget_prefetched();
  unlisten_stage();
  off_all();
}

void Main::listen_stage() {
  plat::Stage* st = stage();
  if (!st || listened_stage_ == st) return;
  unlisten_stage();
  listened_stage_ = st;
  activate_id_ = st->on(plat::EventType::activate, [this](plat::Event& e) { handleActivate(e); });
  deactivate_id_ = st->on(plat::EventType::deactivate, [this](plat::Event& e) { handleDeactivate(e); });
  // While the exit confirmation is open, the back key is not listened for.
  if (!Loading_confirm) keys_id_ = st->on(plat::EventType::key_down, [this](plat::Event& e) { handleKeys(e); });
}

void Main::unlisten_stage() {
  if (!listened_stage_) return;
  for (plat::ListenerId* id : {&activate_id_, &deactivate_id_, &keys_id_}) {
    if (*id) listened_stage_->off(*id);
    *id = 0;
  }
  listened_stage_ = nullptr;
}

void Main::init_vars_1() {
  Data::load_game_on = 0;
  for (auto& loader : loader_arr) loader->fun_on = Run::idle;
}

void Main::init_vars_2() {
  rank_yn = 0;
  // Skill first: heroes and skill books learn from its catalogue; Monster
  // before Hero: a hero's race-killer list is sized by the race count.
  Loading_skill = std::make_shared<Skill>();
  Loading_skill->init_vars();
  Loading_hero_skill = std::make_shared<Hero_skill>();
  Loading_hero_skill->init_vars();
  Loading_monster = std::make_shared<Monster>();
  Loading_monster->init_vars();
  Loading_hero = std::make_shared<Hero>();
  Loading_hero->init_vars();
  Loading_item = std::make_shared<Item>();
  Loading_item->init_vars();
  Loading_stage = std::make_shared<Stagee>();
  Loading_stage->init_vars();
  Loading_weapon = std::make_shared<Weapon>();
  Loading_weapon->init_vars();
  Loading_armor = std::make_shared<Armor>();
  Loading_armor->init_vars();
  Loading_shop = std::make_shared<Shop>();
  Loading_shop->init_vars();
  new_event_arr.fill(0);
}

void Main::start_loader(const std::shared_ptr<Pic_loader>& loader) {
  sp_game->add_child(loader);
  loader->stage_start();
  loader->set_str();
  loader->load_pic();
}

void Main::pre_game_process() {
  if (judge_on == 0) {
    // 1. Language in: the catalogues and the new-game state.
    if (Loading_lang->fun_on == Run::finished) {
      Loading_lang->fun_on = Run::consumed;
      init_vars_1();
      init_vars_2();
    }
    // 2. The first loader.
    if (Loading_lang->fun_on == Run::consumed && Loading_hero_pic->fun_on == Run::idle) start_loader(Loading_hero_pic);
    // 3. The hero sheets are cut: the walking figure, then the second loader.
    if (Loading_hero_pic->fun_on == Run::finished && Loading_open_pic->fun_on == Run::idle) {
      int heroes = static_cast<int>(Hero::base_hero_arr.size()) - 1;
      if (heroes < 1) heroes = static_cast<int>(Hero_pic::hero_pic_arr.size()) - 1;
      hero_mc = std::make_shared<Hero_mc>(plat::Random::roll(heroes < 1 ? 1 : heroes), 1);
      const double w = hero_mc->width() > 0 ? hero_mc->width() : Hero_pic::frame_w;
      const double h = hero_mc->height() > 0 ? hero_mc->height() : Hero_pic::frame_h;
      hero_mc->x = (s_width - w) / 2;
      hero_mc->y = (s_height - h) / 2 - 30;
      sp_game_2->add_child(hero_mc);
      sp_game->remove_child(Loading_hero_pic);
      start_loader(Loading_open_pic);
    }
    // 4. Loaders 3 to 19, each once the one before it is done.
    for (size_t k = 2; k < loader_arr.size(); ++k) {
      if (loader_arr[k - 1]->fun_on == Run::finished && loader_arr[k]->fun_on == Run::idle) {
        sp_game->remove_child(loader_arr[k - 1]);
        start_loader(loader_arr[k]);
      }
    }
    // 5. End of loading.
    if (Loading_other_pic->fun_on == Run::finished) {
      Loading_other_pic->fun_on = Run::consumed;
      sp_game->remove_child(Loading_other_pic);
      judge_on = 1;
    }
  }
  if (judge_on == 1) show_title();
  if (judge_on == 2 && Loading_op && Loading_op->fun_on == Run::finished) hand_over();
}

void Main::show_title() {
  // 6. The figure goes, a saved game replaces the new-game state, and the
  // volumes are in force before the title music starts.
  if (hero_mc) sp_game_2->remove_child(hero_mc);
  if (Data::saved_game_yn(Data::now_data)) Data::Load_game(Data::now_data);
  Sud::apply_volumes();
  Loading_op = std::make_shared<Open>();
  sp_game->add_child(Loading_op);
  Loading_op->stage_start();
  plat::App::set_phase("title");
  judge_on = 2;
}

void Main::hand_over() {
  // 7. START was tapped: the screen flow takes the lower layer for good.
  sp_game->remove_child(Loading_op);
  Loading_op.reset();
  Loading_game = std::make_shared<Game_run>();
  sp_game->add_child(Loading_game);
  if (pre_game_id_) off(pre_game_id_);
  pre_game_id_ = 0;
  judge_on = 3;
}

void Main::handleActivate(plat::Event&) {
  plat::App::keep_awake();
  Sud::activate();
}

void Main::handleDeactivate(plat::Event&) { Sud::deactivate(); }

void Main::handleKeys(plat::Event& e) {
  if (e.key != plat::Key::back) return;
  // The confirmation needs the pictures of the last loader and the texts:
  // until the title is being shown, the back key does nothing at all.
  if (judge_on < 1) {
    e.prevent_default();
    return;
  }
  if (Loading_confirm) return;
  if (listened_stage_ && keys_id_) listened_stage_->off(keys_id_);
  keys_id_ = 0;
  e.prevent_default();
  Loading_confirm = std::make_shared<Confirm_click>(Lang::text_exit_yn);
  Loading_confirm->x = 0;
  Loading_confirm->y = 0;
  add_child(Loading_confirm);
  confirm_id_ = on_frame([this] { confirm_active(); });
}

void Main::confirm_active() {
  if (!Loading_confirm || Loading_confirm->fun_on != Run::finished) return;
  const int answer = Loading_confirm->check_var;
  remove_child(Loading_confirm);
  Loading_confirm.reset();
  if (confirm_id_) off(confirm_id_);
  confirm_id_ = 0;
  if (answer == 1) {
    Sud::stop_music();
    plat::App::request_exit();
    return;
  }
  if (listened_stage_ && !keys_id_)
    keys_id_ = listened_stage_->on(plat::EventType::key_down, [this](plat::Event& ev) { handleKeys(ev); });
}
