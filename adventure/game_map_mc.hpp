// The world map: the hub between the home and the ten locations.
#pragma once
#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "adventure/location_mc.hpp"
#include "platform/container.hpp"
#include "platform/picture.hpp"
#include "records/run_state.hpp"

// Shows the map with a marker on the home ("location_00") and on every
// location whose first stage is open ("location_01" .. "location_10"),
// shows the first-visit tutorials, and ends on a tap of a marker with the
// place in Stagee::now_location: 0 the home, 1..10 a location. Locations
// answer only once the team board has been opened (Saved_flags::new_event_arr[2]).
// The screen flow reads fun_on each frame and takes the map off at 2.
class Game_map_mc : public plat::Container {
public:
  // Top-left corner of each place's marker, [0] the home.
  static constexpr std::array<std::array<int, 2>, 11> location_xy{{{360, 194},
                                                                   {290, 195},
                                                                   {170, 168},
                                                                   {362, 314},
                                                                   {483, 311},
                                                                   {96, 265},
                                                                   {242, 314},
                                                                   {470, 206},
                                                                   {506, 98},
                                                                   {73, 96},
                                                                   {87, 316}}};

  Game_map_mc();
  ~Game_map_mc() override;

  int fun_on = Run::idle;  // 1 from creation, 2 once a tap has ended the map
  // The markers by place, [0] the home; a place with no marker holds null.
  std::vector<std::shared_ptr<Location_mc>> location_mc_arr;

  std::shared_ptr<plat::Container> sp_game;  // the map's layer
  plat::PictureRef world_map_mc;
  plat::PictureRef map_effect_mc;

  // A tap on the marker of place L (0..10).
  void location_click(int L);
  // Takes the map down (tap handlers first).
  void clear_screen();

  // The marker name of place L: "location_00" .. "location_10".
  static std::string marker_name(int L);
  // The place a marker name stands for, -1 for anything else.
  static int place_of(std::string_view marker);

private:
  void show_tutorials();
};
