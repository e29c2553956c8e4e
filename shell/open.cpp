// The title screen: background, title and START in the current language,
// the version, and the language button that opens the chooser.
#include "shell/open.hpp"

#include "formats/text.hpp"
#include "localisation/lang.hpp"
#include "pictures/open_pic.hpp"
#include "records/run_state.hpp"
#include "shell/lang_click.hpp"
#include "shell/main.hpp"
#include "ui/sud.hpp"

namespace {

// Pads only 0 to 9: 1 becomes "01" and 38 stays "38". Negative numbers and those of three digits
// or more pass through unpadded.
std::string two_digits(int n) { return (n >= 0 && n < 10 ? "0" : "") + std::to_string(n); }

// A saved language outside 1..3 is shown as English.
int shown_lang() { return Lang::which_lang >= 1 && Lang::which_lang <= 3 ? Lang::which_lang : 3; }

}  // namespace

Open::Open() { name = "Open"; }

// The frame poll set up in lang_click captures this, so the listeners are dropped before the
// object goes.
Open::~Open() { off_all(); }

std::string Open::version_text(int major, int minor, int patch) {
  return std::to_string(major) + "." + two_digits(minor) + "." + two_digits(patch);
}

// Must run before show_board can draw, since it makes sp_game. The background goes straight on
// sp_game, beside the control layer and not in it, so clear_screen can drop the controls and leave
// the picture standing.
void Open::stage_start() {
  fun_on = Run::running;
  // Nothing plays before the title; start_music stops the channel first all
  // the same, so a title started twice never leaves two loops.
  Sud::start_music(Sud::op_sound, 1);
  sp_game = add_child(std::make_shared<plat::Container>());
  auto bg = sp_game->add_child(std::make_shared<plat::Picture>(Open_pic::open_bg_pic, true));
  bg->name = "open_bg";
  // start_click ignores START until this is set.
  check_open_yn = true;
  show_board();
}

// Draws nothing before stage_start or after START, when sp_game is empty. The old layer is cleared
// first, so calling it again after a language change replaces the controls and doesn't stack a
// second set.
void Open::show_board() {
  if (!sp_game) return;
  clear_screen();
  const int lang = shown_lang();
  // shown_lang gives only 1, 2 or 3, so the last branch is exactly 3: a saved 0 or 7 ends up with
  // the English pictures.
  const auto& title_pic = lang == 1   ? Open_pic::title_zh_tw_pic
                          : lang == 2 ? Open_pic::title_zh_cn_pic
                                      : Open_pic::title_en_pic;
  const auto& start_pic = lang == 1   ? Open_pic::btn_start_zh_tw_pic
                          : lang == 2 ? Open_pic::btn_start_zh_cn_pic
                                      : Open_pic::btn_start_en_pic;
  sp_control = sp_game->add_child(std::make_shared<plat::Container>());
  sp_control->name = "sp_control";

  // The title's lower edge on the middle line.
  auto title = sp_control->add_child(std::make_shared<plat::Picture>(title_pic, true));
  title->name = "title";
  title->x = (Main::s_width - title->width()) / 2;
  title->y = Main::s_height / 2.0 - title->height();

  auto start = sp_control->add_child(std::make_shared<plat::Container>());
  start->name = "btn_start";
  start->mouse_children = false;
  auto start_face = start->add_child(std::make_shared<plat::Picture>(start_pic, true));
  start->x = (Main::s_width - start_face->width()) / 2;
  // The title's y plus its height is the middle line, so START sits 20 pixels below the middle
  // whatever the title's height.
  start->y = title->y + title->height() + 20;
  start->on_click([this](plat::Event&) { start_click(); });

  auto version = sp_control->add_child(std::make_shared<plat::TextField>(
      Text::textfo24_whi, version_text(Main::version_num_1, Main::version_num_2, Main::version_num_3)));
  version->name = "version_text";
  version->set_auto_size(plat::TextField::AutoSize::left);
  version->x = Main::s_width - 100;
  version->y = Main::s_height - 35;
  version->mouse_enabled = false;
  version->set_format(Text::textfo24_whi);

  auto lang_btn = sp_control->add_child(std::make_shared<plat::Container>());
  lang_btn->name = "btn_set_lang";
  lang_btn->mouse_children = false;
  auto lang_face = lang_btn->add_child(std::make_shared<plat::Picture>(Open_pic::btn_set_lang_pic, true));
  lang_btn->x = 10;
  lang_btn->y = Main::s_height - 40;
  // The language number is the index itself, so entry 0 is not used here. The size check covers a
  // list too short to hold the entry.
  const std::string lang_name = lang < static_cast<int>(Lang::lang_arr.size())
                                    ? Lang::lang_arr[static_cast<size_t>(lang)]
                                    : std::string("English");
  auto name_text = lang_btn->add_child(std::make_shared<plat::TextField>(Text::textfo20_whi, lang_name));
  name_text->name = "lang_name";
  // From 30 pixels inside the left edge to the right edge, centred.
  name_text->x = 30;
  name_text->y = 2;
  // Starting at x 30, a face 150 wide leaves a field of 120 that ends at its right edge.
  name_text->set_width(lang_face->width() - 30);
  name_text->set_auto_size(plat::TextField::AutoSize::center);
  name_text->mouse_enabled = false;
  name_text->set_format(Text::textfo20_whi);
  lang_btn->on_click([this](plat::Event&) { lang_click(); });
}

// Resetting sp_control at the end makes a second call return at once, and lets show_board build a
// new layer.
void Open::clear_screen() {
  if (!sp_control) return;
  for (const auto& child : sp_control->children()) child->off_all();
  sp_control->remove_children();
  if (sp_game) sp_game->remove_child(sp_control);
  sp_control.reset();
}

// The controls come down first, so START can't be pressed while the chooser is open. The chooser
// is added to Open itself, over the background, and the id check keeps a single frame poll
// running.
void Open::lang_click() {
  clear_screen();
  Sud::play_sound(Sud::system_sound);
  Loading_lang_click = add_child(std::make_shared<Lang_click>());
  if (!chooser_poll_id_) chooser_poll_id_ = on_frame([this] { lang_click_active(); });
}

// Runs each frame until the chooser reports finished. Zeroing the id lets the next click start a
// new poll, and show_board then reads which_lang afresh.
void Open::lang_click_active() {
  if (!Loading_lang_click || Loading_lang_click->fun_on != Run::finished) return;
  remove_child(Loading_lang_click);
  Loading_lang_click.reset();
  off(chooser_poll_id_);
  chooser_poll_id_ = 0;
  show_board();
}

void Open::start_click() {
  if (!check_open_yn) return;
  check_open_yn = false;
  Sud::play_sound(Sud::system_sound);
  check_open_yn = true;
  clear_screen();
  if (sp_game) {
    sp_game->remove_children();
    remove_child(sp_game);
    sp_game.reset();
  }
  // Set last, so a caller polling fun_on finds the screen layer already gone.
  fun_on = Run::finished;
}
