// What the hero and monster clips of a battle share: the content that shakes, rising numbers and misses, hit sparks and
// name popups.
#pragma once
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "adventure/atk_single_mc.hpp"
#include "platform/container.hpp"
#include "platform/picture.hpp"
#include "platform/text_field.hpp"
#include "records/run_state.hpp"

// The battle drives a clip once a frame with tick(): numbers, misses, sparks
// and popups run on their own counts, also while the battle is frozen. The
// figure's position, walk frame and bars are set by the clip's owner from
// the battle's state (sync in the derived classes).
class Battle_combatant_clip : public plat::Container {
public:
  ~Battle_combatant_clip() override;

  // A hit spark of kind (0 none, 1 ordinary, 2 special) and a rising number;
  // colour 0 white, 1 green (heal: a hero shows no spark), 2 purple (poison).
  void show_damage(int kind, int value, int colour);
  // The rising miss picture.
  void show_miss();
  // One frame of numbers, misses, sparks and popups.
  void tick();
  // The hit shake: the content stands 5 pixels away from the enemy while on.
  void set_shake(bool on);

  int fun_on = Run::running;
  plat::ContainerRef sp_game;  // everything the clip draws
  plat::PictureRef miss_mc;    // the last miss picture

  // Figure size: numbers, misses and popups are laid out by it.
  virtual double figure_w() const = 0;
  virtual double figure_h() const = 0;
  // Items now on screen (tests and the frame measure).
  int rising_count() const { return static_cast<int>(rising_.size()); }
  int popup_count() const { return show_skill_num; }
  int waiting_count() const { return static_cast<int>(waiting_.size()); }
  // The texts of the popups now rising, oldest first.
  std::vector<std::string> popup_texts() const;

protected:
  explicit Battle_combatant_clip(bool hero_side);
  // A popup entry: a skill id (heroes) or an ability label (type, sort).
  struct Entry {
    int a = 0, b = 0;
    bool operator==(const Entry&) const = default;
  };
  void queue_popup(Entry e);
  virtual std::string popup_text(const Entry& e) const = 0;
  virtual double popup_x() const = 0;
  virtual double popup_w() const = 0;

  bool hero_side_;
  int show_skill_num = 0;  // popups now rising

private:
  struct Rising {
    plat::DisplayRef obj;
    bool fades;
  };
  struct Popup {
    plat::TextFieldRef text;
    bool next_checked = false;
  };
  void show_next_popup();
  std::vector<Rising> rising_;
  std::vector<std::shared_ptr<Atk_single_mc>> sparks_;
  std::deque<Entry> waiting_;
  std::vector<Popup> popups_;
};
