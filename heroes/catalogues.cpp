// The catalogue instances' rebuild after a change of language, and the wait for the language file.
#include "heroes/catalogues.hpp"

#include <utility>

#include "heroes/hero.hpp"
#include "heroes/hero_skill.hpp"
#include "heroes/skill.hpp"
#include "localisation/lang.hpp"
#include "records/run_state.hpp"
#include "world/armor.hpp"
#include "world/item.hpp"
#include "world/shop.hpp"
#include "world/stagee.hpp"
#include "world/weapon.hpp"

void Catalogues::init_vars_lang() {
  if (!Loading_hero) return;  // nothing is built before start-up has run
  Loading_hero->set_base_hero();
  Loading_item->set_base_item();
  Loading_stage->set_base_stage_item();
  Loading_weapon->set_base_weapon();
  Loading_armor->set_base_armor();
  Loading_skill->set_base_skill();
  Loading_stage->set_base_stage();
  Loading_hero_skill->set_base_skill();
  Loading_shop->set_base_shop_item();
}

void Catalogues::change_lang(int n) {
  if (!Loading_lang) return;
  Loading_lang->set_lang(n);  // sets which_lang (any other number: English)
  lang_wait_on_ = true;
  ++lang_asked_no_;
  if (lang_timer_) plat::Timers::cancel(lang_timer_);
  lang_timer_ = plat::Timers::repeat(10, [] { lang_wait_poll(); });
}

void Catalogues::lang_wait_poll() {
  if (!lang_wait_on_ || !Loading_lang || Loading_lang->fun_on < Run::finished) return;
  lang_wait_on_ = false;
  plat::Timers::cancel(lang_timer_);
  lang_timer_ = 0;
  init_vars_lang();
  lang_done_no_ = lang_asked_no_;
}

void Catalogues::lang_wait_reset() {
  lang_wait_on_ = false;
  if (lang_timer_) plat::Timers::cancel(lang_timer_);
  lang_timer_ = 0;
}
