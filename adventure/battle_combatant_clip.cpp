// What the hero and monster clips of a battle share: the content that shakes, rising numbers and misses, hit sparks and
// name popups.
#include "adventure/battle_combatant_clip.hpp"

#include <algorithm>
#include <string>

#include "adventure/battle_screen_kit.hpp"
#include "formats/text.hpp"
#include "pictures/battle_pic.hpp"
#include "records/run_state.hpp"

using Kit = Battle_screen_kit;

// Effects are hung on sp_game and not on the clip itself, so a shake can move them without
// disturbing the position the owner sets.
Battle_combatant_clip::Battle_combatant_clip(bool hero_side) : hero_side_(hero_side) {
  sp_game = add_child(std::make_shared<plat::Container>());
  sp_game->name = "sp_game";
}

Battle_combatant_clip::~Battle_combatant_clip() { off_all(); }

void Battle_combatant_clip::show_damage(int kind, int value, int colour) {
  const double fw = figure_w(), fh = figure_h();
  if (!(hero_side_ && colour == 1)) {
    auto spark = std::make_shared<Atk_single_mc>(kind);
    // A spark that is not running from the start is not added at all, so tick has nothing to clean
    // up for it.
    if (spark->fun_on == Run::running) {
      sp_game->add_child(spark);
      spark->x = (fw - spark->width()) / 2;
      spark->y = (fh - spark->height()) / 2;
      sparks_.push_back(spark);
    }
  }
  const plat::TextFormat& f = colour == 1 ? Text::textfo18_gre : colour == 2 ? Text::textfo18_pur : Text::textfo18_whi;
  auto t = sp_game->add_child(Kit::text(std::to_string(value), f, 0, fh - 20, fw, 25, Kit::Lay::centred, true));
  t->name = "damage_text";
  rising_.push_back({t, !hero_side_});  // a monster's number fades, a hero's does not
}

void Battle_combatant_clip::show_miss() {
  const double fw = figure_w(), fh = figure_h();
  miss_mc = sp_game->add_child(Kit::pic(Battle_pic::battle_miss_pic, 40, 16));
  miss_mc->name = "miss_mc";
  miss_mc->mouse_enabled = false;
  miss_mc->x = (fw - miss_mc->width()) / 2;
  miss_mc->y = fh - 20;
  rising_.push_back({miss_mc, hero_side_});  // a hero's miss fades, a monster's does not
}

// The offset is set, not added, so repeated calls do not make the figure drift. Heroes move right
// and monsters left.
void Battle_combatant_clip::set_shake(bool on) { sp_game->x = on ? (hero_side_ ? 5 : -5) : 0; }

// An entry already waiting is not queued again. One that is on screen has left the queue, so it
// can be queued once more. The popup starts at once only when none is rising.
void Battle_combatant_clip::queue_popup(Entry e) {
  if (std::find(waiting_.begin(), waiting_.end(), e) == waiting_.end()) waiting_.push_back(e);
  if (show_skill_num == 0) show_next_popup();
}

void Battle_combatant_clip::show_next_popup() {
  if (waiting_.empty()) return;
  const Entry e = waiting_.front();
  waiting_.pop_front();
  auto t = sp_game->add_child(
      Kit::text(popup_text(e), Text::textfo12_whi, popup_x(), figure_h() - 30, popup_w(), 25, Kit::Lay::wrapped, true));
  t->name = "popup_text";
  popups_.push_back({t});
  ++show_skill_num;
}

std::vector<std::string> Battle_combatant_clip::popup_texts() const {
  std::vector<std::string> out;
  for (const auto& p : popups_) out.push_back(p.text->text());
  return out;
}

void Battle_combatant_clip::tick() {
  const double fh = figure_h();
  for (auto& s : sparks_) s->tick();
  std::erase_if(sparks_, [this](const std::shared_ptr<Atk_single_mc>& s) {
    if (s->fun_on != Run::finished) return false;
    sp_game->remove_child(s);
    return true;
  });
  // Numbers and misses start at fh - 20 and go at fh - 40, so they live 20 frames, and those that
  // fade end at an alpha of about 0.8.
  for (auto& r : rising_) {
    r.obj->y -= 1;
    if (r.fades) r.obj->alpha = std::max(0.0, r.obj->alpha - 0.01);
  }
  std::erase_if(rising_, [&](const Rising& r) {
    if (r.obj->y > fh - 40) return false;
    sp_game->remove_child(r.obj);
    return true;
  });
  // Popups: rise and fade; the next one starts 10 frames after the last.
  const std::size_t n = popups_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Popup& p = popups_[i];
    p.text->y -= 1;
    p.text->alpha = std::max(0.0, p.text->alpha - 0.01);
    if (!p.next_checked && p.text->y <= fh - 40) {
      // Set before the call below, which may make the vector move its items and leave p dangling;
      // p must not be used after it.
      p.next_checked = true;
      if (!waiting_.empty()) show_next_popup();
    }
  }
  // Popups start at fh - 30 and leave at fh - 60, after 30 frames, so up to three can overlap.
  // show_skill_num has to drop with each one, since queue_popup starts a popup directly only at 0.
  std::erase_if(popups_, [&](const Popup& p) {
    if (p.text->y > fh - 60) return false;
    sp_game->remove_child(p.text);
    --show_skill_num;
    return true;
  });
}
