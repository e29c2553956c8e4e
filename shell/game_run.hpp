// The screen flow after the title: one screen at a time by a fixed road, the rate prompt, and the two global message
// boxes above every screen.
#pragma once
#include <array>
#include <functional>
#include <memory>

#include "platform/container.hpp"
#include "records/run_state.hpp"
#include "shell/rank_game.hpp"
#include "ui/message_free.hpp"
#include "ui/message_many.hpp"
#include "ui/trans.hpp"

// Main makes one Game_run when START is tapped and puts it on its lower
// layer; the constructor builds the layers and starts the road at once
// (stage_start; a second call does nothing). Game_run never finishes.
//
// The road: no saved game -> hero choice -> world map; saved game -> world
// map. On the map the home opens the home menu and locations 1 to 10 their
// stage list; the home menu's BATTLE returns to the map (and may show the
// rate prompt); the stage list's exit returns to the map, a stage entered
// leads to the loading card, the battle, and the same stage list again.
//
// Each kind of screen is made at one factory point (make_screen and the six
// make_ functions in game_run.cpp); tests may put their own makers in its
// place (set_screen_maker).
class Game_run : public plat::Container {
public:
  // The screens of the road.
  enum class Road { hero_select, game_map, game_prepare, game_stage, battle_loading, game_battle };
  static constexpr int road_count = 6;

  // One screen as the flow holds it: its display (put in sp_control at
  // (0, 0)), its run state fun_on, and its answer (the stage list's
  // choosed_stage_num; 0 for the others).
  struct Road_screen {
    plat::ContainerRef view;
    std::function<int()> run_state;
    std::function<int()> answer;
    explicit operator bool() const { return view != nullptr; }

    // Any screen class with a public int fun_on.
    template <class T>
    static Road_screen of(std::shared_ptr<T> s) {
      Road_screen r;
      r.view = s;
      r.run_state = [s] { return s->fun_on; };
      r.answer = [] { return 0; };
      return r;
    }
    // The same, with the int field that holds its answer.
    template <class T>
    static Road_screen of(std::shared_ptr<T> s, int T::*answer_field) {
      Road_screen r = of(s);
      r.answer = [s, answer_field] { return (*s).*answer_field; };
      return r;
    }
  };

  // The two global boxes, reached as Game_run::Msg_free->show_message(text)
  // and Game_run::Msg_many->show_message(series); the flow puts them up and
  // takes them down (game_process).
  template <class Box>
  struct Global_box {
    Box* operator->() const { return Box::global().get(); }
    Box& operator*() const { return *Box::global(); }
    const std::shared_ptr<Box>& get() const { return Box::global(); }
  };
  static constexpr Global_box<Message_free> Msg_free{};
  static constexpr Global_box<Message_many> Msg_many{};

  Game_run();
  ~Game_run() override;

  // Starts the road: the first screen and the box step (once).
  void stage_start();

  // The factory point: a new screen of that kind; stage_num is the stage
  // for the battle, unused by the others.
  static Road_screen make_screen(Road kind, int stage_num = 0);
  // Tests: screens of a kind are made by maker instead (an empty function
  // restores the factory).
  static void set_screen_maker(Road kind, std::function<Road_screen(int)> maker);

  int fun_on = Run::running;      // 1 from construction, never changed
  plat::ContainerRef sp_game;     // lower layer: holds sp_control
  plat::ContainerRef sp_game_2;   // upper layer, empty
  plat::ContainerRef sp_control;  // the current screen, and the rate prompt above the map
  Road_screen Loading_hero_select_mc;
  Road_screen Loading_game_map_mc;
  Road_screen Loading_game_prepare_mc;
  Road_screen Loading_game_stage_mc;  // kept after it is taken off: its answer leads to the battle
  Road_screen Loading_game_battle_mc;
  Road_screen Loading_battle_loading_mc;
  std::shared_ptr<Rank_game> Loading_rank_game;
  std::shared_ptr<Trans> Loading_trans_mc;

  // The screen shown now (the one whose poller runs), null before the start.
  plat::ContainerRef current_screen() const { return current_; }

private:
  static Road_screen make_hero_select();
  static Road_screen make_game_map();
  static Road_screen make_game_prepare();
  static Road_screen make_game_stage();
  static Road_screen make_battle_loading();
  static Road_screen make_game_battle(int stage_num);

  // Puts a new screen of that kind in sp_control, into its field, and polls
  // it with done, which runs on the frame its run state reaches 2.
  void show(Road kind, Road_screen& field, void (Game_run::*done)(), int stage_num = 0);
  void take_off(Road_screen& field);

  void hero_select_process();
  void map_process();
  void prepare_process();
  void stage_process();
  void battle_loading_process();
  void battle_process();
  void rank_process();
  void trans_process();
  void game_process();
  void rank_test();

  bool started_ = false;
  // The save-failure notice was shown and no save has succeeded since.
  bool save_failed_told_ = false;
  plat::ContainerRef current_;
  plat::ListenerId game_process_id_ = 0;
  plat::ListenerId rank_id_ = 0;
  plat::ListenerId trans_id_ = 0;
  std::array<plat::ListenerId, road_count> poll_id_{};
};
