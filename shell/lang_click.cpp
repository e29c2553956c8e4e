// The language chooser of the title screen: three rows, the current one ticked.
#include "shell/lang_click.hpp"

#include "formats/text.hpp"
#include "localisation/lang.hpp"
#include "pictures/other_pic.hpp"
#include "records/run_state.hpp"
#include "shell/main.hpp"
#include "ui/box_kit.hpp"
#include "ui/sud.hpp"
#include "ui/tap_guard.hpp"

// Shows the language rows and carries a tap through to a redrawn board: choose hands the language
// to Main and keeps the rows shut, wait_lang checks each frame until Main has finished, then opens
// them and calls show_board again. The flag check_open_yn is what shuts the rows; the close button
// does not look at it. The owner learns of the end from fun_on.
Lang_click::Lang_click() {
  name = "Lang_click";
  fun_on = Run::running;
  sp_game = add_child(std::make_shared<plat::Container>());
  cover_mc = sp_game->add_child(Box_kit::cover(0.1));
  cover_mc->name = "cover_mc";
  check_open_yn = true;
  show_board();
}

// The frame handler captures this, so it must not outlive the box.
Lang_click::~Lang_click() { off_all(); }

void Lang_click::show_board() {
  // Removes the former board first, so the same method serves the first drawing and each redraw.
  clear_screen();
  sp_board = sp_game->add_child(std::make_shared<plat::Container>());
  sp_board->name = "sp_board";
  auto board = sp_board->add_child(std::make_shared<plat::Picture>(Other_pic::big_board_pic, true));
  board->name = "big_board";
  const double bw = board->width(), bh = board->height();
  const double bx = (Main::s_width - bw) / 2, by = (Main::s_height - bh) / 2;
  board->x = bx;
  board->y = by;

  auto heading = sp_board->add_child(std::make_shared<plat::TextField>(Text::textfo20_whi, Lang::text_choose_lang));
  heading->name = "lang_heading";
  heading->set_word_wrap(true);
  heading->set_width(bw - 20);
  heading->set_auto_size(plat::TextField::AutoSize::left);
  heading->x = bx + 10;
  heading->y = by + 10;
  heading->mouse_enabled = false;
  heading->set_format(Text::textfo20_whi);

  // Slot 0 stays null so that a row has the same index here as in Lang::lang_arr and in its name.
  lang_btn_arr.assign(1, nullptr);
  lang_square_arr.assign(1, nullptr);
  lang_text_arr.assign(1, nullptr);
  for (int i = 1; i < static_cast<int>(Lang::lang_arr.size()); ++i) {
    auto row = sp_board->add_child(std::make_shared<plat::Container>());
    row->name = "lang_" + std::to_string(i);
    row->mouse_children = false;
    row->x = bx + 10;
    // Rows are 40 apart below the heading: row 1 at by + 40, row 3 at by + 120.
    row->y = by + 40.0 * i;
    // The tick is chosen while the board is built, so a new language gets its tick when wait_lang
    // redraws.
    auto square = row->add_child(std::make_shared<plat::Picture>(
        i == Lang::which_lang ? Other_pic::choice_square_2_pic : Other_pic::choice_square_pic, true));
    square->name = i == Lang::which_lang ? "choice_square_2" : "choice_square";
    auto text =
        row->add_child(std::make_shared<plat::TextField>(Text::textfo20_whi, Lang::lang_arr[static_cast<size_t>(i)]));
    text->x = 50;
    text->set_width((bw - 20) / 2);
    // Only as tall as its line, so that a row's tap area ends above the next.
    text->set_auto_size(plat::TextField::AutoSize::left);
    text->mouse_enabled = false;
    text->set_format(Text::textfo20_whi);
    // The handler keeps a copy of the name, not the row itself; a row held by its own handler
    // would keep itself alive.
    const std::string row_name = row->name;
    row->on_click([this, row_name](plat::Event&) { choose(row_name); });
    lang_btn_arr.push_back(row);
    lang_square_arr.push_back(square);
    lang_text_arr.push_back(text);
  }

  auto cancel = sp_board->add_child(std::make_shared<plat::Container>());
  cancel->name = "cancel_x";
  cancel->mouse_children = false;
  cancel->add_child(std::make_shared<plat::Picture>(Other_pic::cancel_x_pic, true));
  cancel->x = bx + bw - 25;
  cancel->y = by - 15;
  cancel->on_click([this](plat::Event&) { close(); });
}

// Does nothing without a board, so it may be called twice. The lists go back to their null slot 0
// and no longer hold the removed rows.
void Lang_click::clear_screen() {
  if (!sp_board) return;
  for (const auto& child : sp_board->children()) child->off_all();
  sp_board->remove_children();
  if (sp_game) sp_game->remove_child(sp_board);
  sp_board.reset();
  lang_btn_arr.assign(1, nullptr);
  lang_square_arr.assign(1, nullptr);
  lang_text_arr.assign(1, nullptr);
}

void Lang_click::choose(const std::string& row_name) {
  Tap_guard guard(check_open_yn);
  if (!guard) return;
  // The rows stay shut until the new language has loaded (wait_lang).
  guard.keep_closed();
  Sud::play_sound(Sud::system_sound);
  // The single digit after "lang_".
  const char digit = row_name.size() > 5 ? row_name[5] : '3';
  // "lang_2" gives 2; a name with no digit from 1 to 9 in that place gives 3. One character is
  // read, so this numbering serves rows 1 to 9.
  const int n = digit >= '1' && digit <= '9' ? digit - '0' : 3;
  Main::change_lang(n);
  if (!wait_id_) wait_id_ = on_frame([this] { wait_lang(); });
}

void Lang_click::wait_lang() {
  // Main's wait may not have run yet this frame: step it first so that the
  // rebuilt names are in before the box redraws.
  Main::lang_wait_poll();
  if (Main::lang_waiting()) return;
  off(wait_id_);
  wait_id_ = 0;
  check_open_yn = true;
  show_board();
}

void Lang_click::close() {
  Sud::play_sound(Sud::cancel_sound);
  // The wait must stop here: wait_lang would otherwise call show_board, which needs the sp_game
  // that is dropped below.
  if (wait_id_) off(wait_id_);
  wait_id_ = 0;
  clear_screen();
  if (sp_game) {
    sp_game->remove_children();
    remove_child(sp_game);
    sp_game.reset();
  }
  cover_mc.reset();
  // Set last, when the layers are gone, so that whoever polls fun_on finds the box already
  // emptied.
  fun_on = Run::finished;
}
