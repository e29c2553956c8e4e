// The tutorial strip shown above every screen: a numbered series of pages in a band along the bottom, each tap turning
// the page.
#include "ui/message_many.hpp"

#include <array>
#include <string>
#include <vector>

#include "formats/text.hpp"
#include "localisation/lang.hpp"
#include "pictures/other_pic.hpp"
#include "platform/build.hpp"
#include "platform/geometry.hpp"
#include "ui/box_kit.hpp"
#include "ui/sud.hpp"

namespace {
// Runs the tutorial strip as a small page machine. show_message clears what is left of an earlier
// series, lays a cover in a fresh sp_game and has build_page draw the first page; each tap reaches
// next_message, which swaps sp_control for the following page or, after the last, empties the
// strip and reports through msg_on. count_i and msg_num decide between the two. build_page adds to
// sp_game, so show_message has to come first.
std::shared_ptr<Message_many>& global_slot() {
  // Never destroyed, like the notice stack.
  static auto* slot = new std::shared_ptr<Message_many>();
  return *slot;
}

// Where the pointer arrows of a page stand (their top-left corners): they
// point at controls of the screen beneath.
std::vector<plat::Point> arrows_of(int series, int page) {
  if (series == 1 && page == 5) return {{356, 200}};
  if (series == 2) {
    switch (page) {
      case 2:
        return {{20, 78}};
      case 3:
        return {{64, 186}, {114, 186}};
      case 4:
        return {{373, 77}, {457, 240}};
      case 5:
        return {{457, 286}};
      default:
        break;
    }
  }
  return {};
}

// The band is 64 high, so on a 360-pixel stage 296 + 64 ends exactly at the bottom edge. The
// 60-pixel black band starts 2 lower, which leaves a white line of 2 pixels above and below it.
constexpr double band_y = 296;  // the white band, flush with the stage bottom
}  // namespace

Message_many::Message_many() { name = "Msg_many"; }

const std::shared_ptr<Message_many>& Message_many::global() {
  auto& s = global_slot();
  if (!s) s = std::make_shared<Message_many>();
  return s;
}

// global() hands out a reference to the slot, so a reference kept from earlier sees the fresh
// strip, while a copied pointer keeps the old one alive.
void Message_many::reset_global() {
  auto& s = global_slot();
  if (s && s->parent()) s->parent()->remove_child(s.get());
  s = std::make_shared<Message_many>();
}

int Message_many::page_count(int series) {
  if (series < 1 || static_cast<std::size_t>(series) >= Lang::text_new_arr.size()) return 0;
  // Entry 0 of a series is the placeholder, so a list of 6 entries has 5 pages, and an empty list
  // gives -1, which becomes 0 below.
  const auto n = static_cast<int>(Lang::text_new_arr[static_cast<std::size_t>(series)].size()) - 1;
  return n > 0 ? n : 0;
}

void Message_many::show_message(int series) {
  msg_on = 1;
  if (sp_game) {
    sp_game->remove_children();
    remove_child(sp_game.get());
  }
  sp_game = add_child(std::make_shared<plat::Container>());
  sp_game->name = "sp_game";
  cover_mc = sp_game->add_child(Box_kit::cover(0.1, false));
  cover_mc->name = "cover_mc";
  message_x = series;
  // At least 1, so that a series without texts still gets a page and the first tap on it ends the
  // strip.
  msg_num = std::max(1, page_count(series));
  // build_page counts up before it draws, so 0 here makes page 1 the first.
  count_i = 0;
  build_page();
}

void Message_many::build_page() {
  ++count_i;
  sp_control = sp_game->add_child(std::make_shared<plat::Container>());
  sp_control->name = "sp_control";
  msg_box_1_mc = sp_control->add_child(std::make_shared<plat::Shape>(0, 0, Build::s_width, 64, 0xFFFFFF));
  msg_box_1_mc->name = "msg_box_1_mc";
  msg_box_1_mc->y = band_y;
  msg_box_2_mc = sp_control->add_child(std::make_shared<plat::Shape>(0, 0, Build::s_width, 60, 0x000000));
  msg_box_2_mc->name = "msg_box_2_mc";
  msg_box_2_mc->y = band_y + 2;

  // Pages differ in their number of arrows; without the resets these fields would go on holding
  // arrows of the page before.
  sp_point_arrow.reset();
  sp_point_arrow_2.reset();
  point_arrow_mc.reset();
  point_arrow_2_mc.reset();
  const auto arrows = arrows_of(message_x, count_i);
  for (std::size_t k = 0; k < arrows.size() && k < 2; ++k) {
    auto c = sp_control->add_child(std::make_shared<plat::Container>());
    c->name = k == 0 ? "sp_point_arrow" : "sp_point_arrow_2";
    c->x = arrows[k].x;
    c->y = arrows[k].y;
    auto pic = c->add_child(Box_kit::copy(Other_pic::point_arrow_pic, 40, 40));
    (k == 0 ? sp_point_arrow : sp_point_arrow_2) = c;
    (k == 0 ? point_arrow_mc : point_arrow_2_mc) = pic;
  }

  head_mc = sp_control->add_child(Box_kit::copy(Other_pic::goddess_pic, 56, 76));
  head_mc->name = "head_mc";
  head_mc->x = msg_box_2_mc->x + 10;
  head_mc->y = msg_box_2_mc->y - 15;

  std::string page_text;
  // For a series without texts page_count is 0 and count_i is 1, so the list is not indexed and
  // the text stays empty.
  if (page_count(message_x) >= count_i)
    page_text = Lang::text_new_arr[static_cast<std::size_t>(message_x)][static_cast<std::size_t>(count_i)];
  board_text = sp_control->add_child(std::make_shared<plat::TextField>(Text::textfo18_whi, page_text));
  board_text->name = "board_text";
  board_text->set_selectable(false);
  board_text->set_word_wrap(true);
  board_text->set_width(Build::s_width - 80);
  board_text->set_height(Build::s_height - 303);
  board_text->x = 70;
  board_text->y = 303;

  // build_page runs once per page but the listener sits on the strip itself, which outlives the
  // pages. A second registration would make one tap turn two pages.
  if (!listening_) {
    listening_ = true;
    on_click([this](plat::Event& e) {
      e.stop_propagation();
      next_message();
    });
  }
}

void Message_many::next_message() {
  // Once the last page is gone sp_game is null, and a further tap neither sounds nor sets msg_on
  // again.
  if (!sp_game) return;
  Sud::play_sound(Sud::ok_sound);
  // With msg_num 3, the taps on pages 1 and 2 build pages 2 and 3, and the tap on page 3 falls
  // through to the end.
  if (count_i < msg_num) {
    if (sp_control) {
      sp_control->remove_children();
      sp_game->remove_child(sp_control.get());
    }
    build_page();
    return;
  }
  sp_game->remove_children();
  remove_child(sp_game.get());
  sp_game.reset();
  sp_control.reset();
  msg_on = 3;
}
