// The card between the stage list and the battle: a walking hero, a hint, and the stage's monster pictures loading.
#pragma once
#include <memory>

#include "pictures/monster_pic.hpp"
#include "platform/container.hpp"
#include "platform/text_field.hpp"
#include "records/run_state.hpp"
#include "ui/hero_mc.hpp"

// Made by the screen flow once a stage has been paid for. Shows a random
// catalogue hero walking in place and a random hint, starts the monster
// picture loader of the stage (Stagee::now_location, now_stagee_num) at
// once, and closes (fun_on 2) on the first frame tick at which it has been
// shown for at least four seconds (4 x fps ticks) and every picture is in.
// A picture that is missing or broken arrives as a placeholder, so the card
// never waits for good. Takes no input, plays no sound.
class Battle_loading_mc : public plat::Container {
public:
  Battle_loading_mc();
  ~Battle_loading_mc() override;

  int fun_on = Run::idle;  // 1 from creation, 2 once closed
  int wait_sec = 0;        // least frame ticks shown: 4 x fps
  int count_sec = 0;       // frame ticks counted since creation

  std::shared_ptr<plat::Container> sp_game;     // the card's root layer
  std::shared_ptr<plat::Container> sp_control;  // the figure, the hint and the loader
  std::shared_ptr<Hero_mc> hero_mc;
  plat::TextFieldRef hint_text;
  std::shared_ptr<Monster_pic> Loading_monster_pic;

  int hero_idd = 0;  // the hero shown
  int hint_num = 0;  // the hint shown, 1..13

  // One frame tick: counts and closes when both conditions hold.
  void tick();

private:
  void close();
  plat::ListenerId frame_id_ = 0;
};
