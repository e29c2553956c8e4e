// The home screen: the world map behind a menu of seven parts and the one board that the open part shows.
#pragma once
#include <array>
#include <functional>
#include <memory>

#include "boards/board_mc.hpp"
#include "platform/container.hpp"
#include "platform/picture.hpp"
#include "records/run_state.hpp"

// The screen flow makes it when the map ends on the home and polls fun_on;
// BATTLE takes the screen down and sets 2, and the flow opens the map again.
// The menu stands in the right-hand 120 pixels (from x 520), its parts
// "part_1" (TEAM) to "part_7" (BATTLE) 50 pixels apart; parts 1 to 3 carry a
// "new_mark" while their badge flags are set. The open board lies above the
// menu in the same control layer, so whatever a board spreads over the whole
// stage keeps taps from the menu. The home screen changes and saves nothing;
// it only answers the open board's flags once a frame.
class Game_prepare_mc : public plat::Container {
public:
  using Board_maker = std::function<std::shared_ptr<Board_mc>()>;
  static constexpr int part_num = 7;
  static constexpr int menu_x = 520;
  static constexpr int part_pitch = 50;
  // A menu entry's label area: from 40 pixels in (right of the icon) to 10
  // pixels before the entry's right edge.
  static constexpr double label_x = 40;
  static constexpr double label_room = 70;
  // Where a label's lines must end: the entry's face lies 2 pixels inside
  // its picture behind a 2-pixel rim, so it ends 4 pixels above the next
  // entry.
  static constexpr int label_bottom = part_pitch - 4;

  Game_prepare_mc();
  ~Game_prepare_mc() override;

  int fun_on = Run::idle;                      // 1 from creation, 2 once BATTLE has taken the screen down
  int prepare_no = 1;                          // the open part, 1 to 7
  std::shared_ptr<Board_mc> Loading_board_mc;  // the board of the open part

  plat::PictureRef bg_mc;                                      // the world-map picture
  plat::ContainerRef sp_control;                               // the menu, and the open board above it
  plat::ContainerRef sp_menu;                                  // the menu, null while it is down
  std::array<plat::ContainerRef, part_num + 1> part_mc_arr{};  // [1..7] the menu entries

  // A tap on part n: 1 to 6 open that part's board (a part whose board is
  // not built leaves the open board as it is), 7 ends the screen.
  void part_click(int n);
  // The per-frame answer to the open board's flags.
  void prepare_process();

  // The menu, built from the badge flags of the moment; taken down and built
  // again whenever a mark may have changed.
  void show_menu();
  void clear_menu();

  // Whether menu part n shows the new mark now.
  static bool part_new_yn(int n);

  // The boards of parts 1 to 6, all built in. A test may put another maker
  // in a part's place (an empty maker restores the built-in one).
  static void set_board_maker(int part, Board_maker maker);
  static bool has_board(int part);

private:
  std::shared_ptr<Board_mc> make_board(int part) const;
  // Removes the open board (it takes itself down on removal).
  void remove_board();
  // Makes the board of part n and puts it above the menu.
  void open_board(int n);
  void build_control();
  void battle_click();

  plat::ListenerId frame_id_ = 0;
};
