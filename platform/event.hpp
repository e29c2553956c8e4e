// What a listener receives: pointer, key, lifecycle and tree events.
#pragma once
#include <cstdint>
#include <functional>

namespace plat {

class DisplayObject;

enum class EventType {
  click,  // press and release on the same element
  mouse_down,
  mouse_up,
  mouse_move,
  key_down,            // stage only
  activate,            // stage only: the window came to the front
  deactivate,          // stage only: the window lost focus or was minimised
  added_to_stage,      // the element (or an ancestor) was put into the stage's tree
  removed_from_stage,  // the element (or an ancestor) was taken out of it
  scroll,              // a text field's first visible line changed
};

enum class Key { other, back };

struct Event {
  EventType type = EventType::click;
  // The element the pointer hit (the stage when it hit nothing), and the
  // element whose listener runs now; the event bubbles from target to stage.
  DisplayObject* target = nullptr;
  DisplayObject* current_target = nullptr;
  double stage_x = 0, stage_y = 0;  // pointer in stage pixels
  double local_x = 0, local_y = 0;  // pointer in current_target's own pixels
  Key key = Key::other;
  int key_code = 0;  // SDL key code, for keys other than back

  void stop_propagation() { propagation_stopped = true; }
  // Keeps the platform's default action (the back key ending the app).
  void prevent_default() { default_prevented = true; }
  bool propagation_stopped = false;
  bool default_prevented = false;
};

using Handler = std::function<void(Event&)>;
using FrameHandler = std::function<void()>;
using ListenerId = std::uint64_t;

}  // namespace plat
