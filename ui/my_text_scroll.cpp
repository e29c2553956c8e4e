// A vertical scroll bar bound to a text field beside it: dragging the thumb scrolls the text, scrolling the text moves
// the thumb.
#include "ui/my_text_scroll.hpp"

#include <algorithm>
#include <cmath>

#include "pictures/other_pic.hpp"
#include "platform/stage.hpp"
#include "ui/box_kit.hpp"

namespace {
// Keeps a thumb and a text field in step, in both directions. A press on the thumb starts a stage
// drag whose moves drag_move turns into a line number for the text; a scroll event from the text
// goes to follow_text, which places the thumb. Both convert through step(), and dragging_ holds
// follow_text back while the pointer leads. Listeners on the stage last for one drag, the one on
// the text until the bar is bound anew or destroyed.
plat::ContainerRef part(plat::Container& into, const char* name, plat::PictureRef pic, double y) {
  auto c = into.add_child(std::make_shared<plat::Container>());
  c->name = name;
  c->y = y;
  c->add_child(std::move(pic));
  return c;
}
}  // namespace

MyTextScroll::MyTextScroll() {
  name = "MyTextScroll";
  sp_control = add_child(std::make_shared<plat::Container>());
  sp_control->name = "sp_control";
  sp_control->x = 10;
  sp_control->y = -10;

  scroll_up_mc = Box_kit::copy(Other_pic::arrow_up_pic, 16, 16);
  scroll_bg_mc = Box_kit::copy(Other_pic::scroll_bg_pic, 16, 130);
  scroll_bar_mc = Box_kit::copy(Other_pic::scroll_bar_pic, 16, 24);
  scroll_down_mc = Box_kit::copy(Other_pic::arrow_down_pic, 16, 16);
  const double U = scroll_up_mc->height();
  const double T = scroll_bg_mc->height();

  sp_scroll_up = part(*sp_control, "sp_scroll_up", scroll_up_mc, 0);
  sp_scroll_bg = part(*sp_control, "sp_scroll_bg", scroll_bg_mc, U);
  sp_scroll_bar = part(*sp_control, "sp_scroll_bar", scroll_bar_mc, U);
  sp_scroll_down = part(*sp_control, "sp_scroll_down", scroll_down_mc, U + T);
  topY = U;
  // With a 16-pixel arrow and a 130-pixel track the thumb travels from 16 to 120. A thumb 24 high
  // then ends at 144, just above the down arrow at 146.
  bottomY = T - 10;

  sp_scroll_bar->on_mouse_down([this](plat::Event&) { start_scroll(); });
  on(plat::EventType::removed_from_stage, [this](plat::Event&) { drop_stage_listeners(); });
}

// The listeners capture this, and both the stage and the text field can outlive the bar, so they
// have to be taken off here.
MyTextScroll::~MyTextScroll() {
  drop_stage_listeners();
  unbind();
}

// A track shorter than the arrow's height plus 10 puts bottomY above topY; ordering the two keeps
// the clamp and the drag box valid.
double MyTextScroll::travel_low() const { return std::min(topY, bottomY); }
double MyTextScroll::travel_high() const { return std::max(topY, bottomY); }

double MyTextScroll::step() const {
  const int M = _txt ? _txt->max_scroll_v() : 1;
  if (M <= 1) return 0;
  // M lines have M - 1 gaps: a travel of 104 pixels and M = 14 give 8 pixels a line.
  return (bottomY - topY) / (M - 1);
}

void MyTextScroll::scrollTargetName(const std::string& target_name) {
  unbind();
  _scrollTargetName = target_name;
  // Without a parent only the name is kept; the call has to be repeated once the bar has been
  // added.
  if (!parent()) return;
  _txt = parent()->child_by_name_as<plat::TextField>(target_name);
  if (!_txt) return;
  scroll_id_ = _txt->on(plat::EventType::scroll, [this](plat::Event&) { follow_text(); });
  follow_text();
}

void MyTextScroll::unbind() {
  if (_txt && scroll_id_) _txt->off(scroll_id_);
  scroll_id_ = 0;
  _txt.reset();
}

void MyTextScroll::start_scroll() {
  plat::Stage* st = stage();
  // A second press during a drag would overwrite the listener ids, and the first pair could no
  // longer be removed.
  if (!st || dragging_) return;
  dragging_ = true;
  drag_stage_ = st->weak_from_this();
  up_id_ = st->on_mouse_up([this](plat::Event&) { stop_scroll(); });
  move_id_ = st->on_mouse_move([this](plat::Event&) { drag_move(); });
  // Vertical only: a zero-wide box holds x where it is.
  const double lo = travel_low(), hi = travel_high();
  st->start_drag(sp_scroll_bar, plat::Rect{sp_scroll_bar->x, lo, 0, hi - lo});
}

void MyTextScroll::drag_move() {
  if (!dragging_ || !_txt) return;
  const double s = step();
  const int M = _txt->max_scroll_v();
  int line = 1;
  if (s != 0) {
    const double q = (sp_scroll_bar->y - topY) / s;
    line = std::isfinite(q) ? 1 + static_cast<int>(std::clamp(std::trunc(q), 0.0, static_cast<double>(M))) : 1;
  }
  _txt->set_scroll_v(std::clamp(line, 1, M));
}

void MyTextScroll::stop_scroll() {
  if (dragging_) drop_stage_listeners();
}

void MyTextScroll::drop_stage_listeners() {
  auto obj = drag_stage_.lock();
  if (auto* st = dynamic_cast<plat::Stage*>(obj.get())) {
    if (up_id_) st->off(up_id_);
    if (move_id_) st->off(move_id_);
    // The stage may be dragging something else by now, so the drag is stopped only if it is still
    // this thumb's.
    if (dragging_ && st->dragged() == sp_scroll_bar.get()) st->stop_drag();
  }
  up_id_ = move_id_ = 0;
  dragging_ = false;
  drag_stage_.reset();
}

void MyTextScroll::follow_text() {
  // Setting the line in drag_move can raise a scroll event; following it would snap the thumb to
  // whole lines under the pointer.
  if (dragging_ || !_txt) return;
  const double s = step();
  const double y = s == 0 ? topY : topY + s * (_txt->scroll_v() - 1);
  sp_scroll_bar->y = std::clamp(y, travel_low(), travel_high());
}
