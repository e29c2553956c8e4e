// The notice stack shown above every screen: each notice is one more panel with a scrollable text and a close button.
#include "ui/message_free.hpp"

#include "formats/text.hpp"
#include "pictures/other_pic.hpp"
#include "platform/build.hpp"
#include "ui/box_kit.hpp"
#include "ui/sud.hpp"

namespace {
std::shared_ptr<Message_free>& global_slot() {
  // Never destroyed: the stack lives for the whole run and must not be torn
  // down after the display tree's own statics at exit.
  static auto* slot = new std::shared_ptr<Message_free>();
  return *slot;
}
}  // namespace

Message_free::Message_free() { name = "Msg_free"; }

// The returned reference is to the slot itself: after reset_global it names the new stack, while a
// copied pointer still holds the old one.
const std::shared_ptr<Message_free>& Message_free::global() {
  auto& s = global_slot();
  if (!s) s = std::make_shared<Message_free>();
  return s;
}

void Message_free::reset_global() {
  auto& s = global_slot();
  if (s && s->parent()) s->parent()->remove_child(s.get());
  s = std::make_shared<Message_free>();
}

// Stores value at index i, first growing the list to i + 1 entries if it is too short. A list
// holding just its index 0 filler grows to two entries for i = 1; an index used before is
// overwritten, which releases what a closed panel left there.
template <class T>
void Message_free::put(std::vector<T>& v, int i, T value) {
  if (static_cast<int>(v.size()) <= i) v.resize(static_cast<std::size_t>(i) + 1);
  v[static_cast<std::size_t>(i)] = std::move(value);
}

void Message_free::show_message(const std::string& text) {
  // In states 1 and 2 msg_on stays as it is and the panel just joins the stack. A push that
  // arrives before state 3 has been handled turns it straight back into a show request.
  if (msg_on == 0 || msg_on == 3) {
    msg_on = 1;
    msg_num = 1;
  } else {
    ++msg_num;
  }
  if (msg_num == 1) Sud::play_sound(Sud::system_sound);
  const int i = msg_num;

  auto layer = add_child(std::make_shared<plat::Container>());
  layer->name = "sp_message";
  auto cover = layer->add_child(Box_kit::cover(0.1));
  cover->name = "cover_mc";
  auto board = layer->add_child(Box_kit::copy(Other_pic::board_1_pic, 400, 150));
  board->name = "board_mc";
  const double bw = board->width(), bh = board->height();
  board->x = (Build::s_width - bw) / 2;
  board->y = (Build::s_height - bh) / 2;

  auto txt = layer->add_child(std::make_shared<plat::TextField>(Text::textfo20_whi, text));
  txt->name = "message_text";
  txt->set_word_wrap(true);
  txt->set_selectable(false);
  txt->set_width(bw - 20);
  txt->set_height(bh - 20);
  txt->x = board->x + 10;
  txt->y = board->y + 10;

  auto scroll = layer->add_child(std::make_shared<MyTextScroll>());
  scroll->x = txt->x + txt->box_width();
  scroll->y = txt->y;
  scroll->scrollTargetName(txt->name);

  auto ok = layer->add_child(std::make_shared<plat::Container>());
  ok->name = "sp_ok";
  ok->x = board->x + bw - 25;
  ok->y = board->y - 15;
  auto ok_pic = ok->add_child(Box_kit::copy(Other_pic::cancel_x_pic, 30, 30));
  Box_kit::as_button(ok);
  // The handler closes whichever panel is on top, not its own by identity. The two agree because a
  // newer panel's cover swallows taps meant for older buttons.
  ok->on_click([this](plat::Event& e) {
    e.stop_propagation();
    dis_message();
  });

  // All the lists take the same index, since dis_message finds both the layer and its button
  // through msg_num alone.
  put(sp_message_arr, i, layer);
  put(cover_mc_arr, i, cover);
  put(board_mc_arr, i, board);
  put(message_content_arr, i, text);
  put(message_text_arr, i, txt);
  put(text_scroll_arr, i, scroll);
  put(sp_ok_arr, i, ok);
  put(btn_ok_mc_arr, i, ok_pic);
}

void Message_free::dis_message() {
  if (msg_num < 1) return;
  Sud::play_sound(Sud::ok_sound);
  // Taken before the decrement: with three panels open, entry 3 is closed and msg_num becomes 2,
  // the index of the panel now on top.
  const auto i = static_cast<std::size_t>(msg_num);
  if (i < sp_ok_arr.size() && sp_ok_arr[i]) sp_ok_arr[i]->off_all();
  if (i < sp_message_arr.size() && sp_message_arr[i]) {
    auto layer = sp_message_arr[i];
    layer->remove_children();
    remove_child(layer.get());
  }
  --msg_num;
  // This does not depend on the box having been shown: a notice closed while still only requested
  // goes from 1 to 3 directly.
  if (msg_num == 0) msg_on = 3;
}
