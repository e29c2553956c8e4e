// The home screen: the world map behind a menu of seven parts and the one board that the open part shows.
#include "home/game_prepare_mc.hpp"

#include <string>

#include "boards/board_collection_mc.hpp"
#include "boards/board_eq_mc.hpp"
#include "boards/board_hero_mc.hpp"
#include "boards/board_item_mc.hpp"
#include "boards/board_setting_mc.hpp"
#include "boards/board_shop_mc.hpp"
#include "formats/text.hpp"
#include "heroes/hero.hpp"
#include "localisation/lang.hpp"
#include "pictures/game_prepare_pic.hpp"
#include "pictures/other_pic.hpp"
#include "platform/fonts.hpp"
#include "platform/text_field.hpp"
#include "platform/text_layout.hpp"
#include "records/run_state.hpp"
#include "ui/sud.hpp"
#include "world/armor.hpp"
#include "world/item.hpp"
#include "world/weapon.hpp"

namespace {

std::array<Game_prepare_mc::Board_maker, Game_prepare_mc::part_num>& registered_makers() {
  static std::array<Game_prepare_mc::Board_maker, Game_prepare_mc::part_num> m{};
  return m;
}

Game_prepare_mc::Board_maker built_in_maker(int part) {
  switch (part) {
    case 1:
      return [] { return std::make_shared<Board_hero_mc>(); };
    case 2:
      return [] { return std::make_shared<Board_item_mc>(); };
    case 3:
      return [] { return std::make_shared<Board_eq_mc>(); };
    case 4:
      return [] { return std::make_shared<Board_collection_mc>(); };
    case 5:
      return [] { return std::make_shared<Board_setting_mc>(); };
    case 6:
      return [] { return std::make_shared<Board_shop_mc>(); };
    default:
      return {};
  }
}

const plat::BitmapRef& part_pic(int n) {
  static const plat::BitmapRef none;
  switch (n) {
    case 1:
      return Game_prepare_pic::part_menu_team_pic;
    case 2:
      return Game_prepare_pic::part_menu_item_pic;
    case 3:
      return Game_prepare_pic::part_menu_eq_pic;
    case 4:
      return Game_prepare_pic::part_menu_collection_pic;
    case 5:
      return Game_prepare_pic::part_menu_setting_pic;
    case 6:
      return Game_prepare_pic::part_menu_shop_pic;
    case 7:
      return Game_prepare_pic::part_menu_battle_pic;
    default:
      return none;
  }
}

const std::string& part_label(int n) {
  static const std::string none;
  switch (n) {
    case 1:
      return Lang::text_team;
    case 2:
      return Lang::text_item;
    case 3:
      return Lang::text_eq;
    case 4:
      return Lang::text_collection;
    case 5:
      return Lang::text_setting;
    case 6:
      return Lang::text_shop;
    case 7:
      return Lang::text_battle;
    default:
      return none;
  }
}

// Whether a wrapped label shows its text on at most two lines that end
// inside the entry's face, clear of its rim, without a word broken between its letters
// ("COLLECTION" cut in two); Chinese text may break between any two
// characters.
bool fits_two_lines(const plat::TextField& t) {
  if (t.num_lines() > 2) return false;
  const double top = t.num_lines() > 1 ? 0 : 12;
  if (top + 2 + t.text_height() > Game_prepare_mc::label_bottom) return false;
  const double room = t.box_width() - 4;  // inside the field's 2-pixel gutters
  const std::string& s = t.text();
  std::string word;
  bool ok = true;
  auto end_word = [&] {
    if (!word.empty() && plat::Fonts::width(t.format(), word) > room) ok = false;
    word.clear();
  };
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t at = i;
    const char32_t c = plat::Fonts::next_char(s, i);
    if (c == U' ' || c == U'\n' || c == U'\r' || plat::is_cjk(c))
      end_word();
    else
      word.append(s, at, i - at);
  }
  end_word();
  return ok;
}

}  // namespace

void Game_prepare_mc::set_board_maker(int part, Board_maker maker) {
  if (part < 1 || part > 6) return;
  registered_makers()[static_cast<size_t>(part)] = std::move(maker);
}

bool Game_prepare_mc::has_board(int part) {
  if (part < 1 || part > 6) return false;
  return registered_makers()[static_cast<size_t>(part)] || built_in_maker(part);
}

std::shared_ptr<Board_mc> Game_prepare_mc::make_board(int part) const {
  if (part < 1 || part > 6) return nullptr;
  const Board_maker& reg = registered_makers()[static_cast<size_t>(part)];
  if (reg) return reg();
  Board_maker b = built_in_maker(part);
  return b ? b() : nullptr;
}

bool Game_prepare_mc::part_new_yn(int n) {
  switch (n) {
    case 1:
      return Hero::hero_new_yn;
    case 2:
      return Item::item_new_yn || Item::item_skill_new_yn;
    case 3:
      return Weapon::weapon_new_yn || Armor::armor_new_yn;
    default:
      return false;
  }
}

Game_prepare_mc::Game_prepare_mc() {
  name = "Game_prepare_mc";
  fun_on = Run::running;
  bg_mc = add_child(std::make_shared<plat::Picture>(Other_pic::world_map_pic, true));
  bg_mc->name = "world_map";
  prepare_no = 1;
  build_control();
  frame_id_ = on_frame([this] { prepare_process(); });
}

Game_prepare_mc::~Game_prepare_mc() { off_all(); }

void Game_prepare_mc::build_control() {
  sp_control = add_child(std::make_shared<plat::Container>());
  sp_control->name = "sp_control";
  show_menu();
  open_board(prepare_no);
}

void Game_prepare_mc::show_menu() {
  clear_menu();
  if (!sp_control) return;
  sp_menu = std::make_shared<plat::Container>();
  sp_menu->name = "sp_menu";
  sp_menu->x = menu_x;
  // The menu always lies beneath the open board.
  sp_control->add_child_at(sp_menu, 0);
  auto bar = sp_menu->add_child(std::make_shared<plat::Picture>(Game_prepare_pic::part_menu_pic, true));
  bar->name = "part_menu";

  plat::TextFormat label_format = Text::textfo18_whi;
  label_format.align = plat::Align::center;
  for (int n = 1; n <= part_num; ++n) {
    auto part = sp_menu->add_child(std::make_shared<plat::Container>());
    part->name = "part_" + std::to_string(n);
    part->y = (n - 1) * part_pitch;
    part->mouse_children = false;
    part->add_child(std::make_shared<plat::Picture>(part_pic(n), true))->name = "part_pic";
    // The label wraps, centred, in its area: a two-line label starts at the
    // entry's top, a one-line label 12 pixels below it. Only a label that
    // two lines within the entry's face cannot hold is set smaller, down to
    // 10 pixels (two lines of 18 pixels are taller than an entry in the
    // game's font, so a wrapped label is set at 15).
    auto label = part->add_child(std::make_shared<plat::TextField>(label_format, part_label(n)));
    label->name = "part_label";
    label->set_word_wrap(true);
    label->set_width(label_room + 4);  // the area inside the field's 2-pixel gutters
    label->set_auto_size(plat::TextField::AutoSize::left);
    for (int size = label_format.size; size >= 10; --size) {
      plat::TextFormat f = label_format;
      f.size = size;
      label->set_format(f);
      if (fits_two_lines(*label)) break;
    }
    label->x = label_x - 2;
    label->y = label->num_lines() > 1 ? 0 : 12;
    if (part_new_yn(n)) {
      auto mark = part->add_child(std::make_shared<plat::Picture>(Other_pic::new_pic, true));
      mark->name = "new_mark";
      const double w = Other_pic::new_pic ? mark->width() : 0;
      mark->x = 120 - w;
      mark->y = 0;
    }
    part->on_click([this, n](plat::Event&) { part_click(n); });
    part_mc_arr[static_cast<size_t>(n)] = part;
  }
}

void Game_prepare_mc::clear_menu() {
  for (auto& p : part_mc_arr) {
    if (p) p->off_all();
    p = nullptr;
  }
  if (sp_menu) {
    sp_menu->remove_children();
    if (sp_menu->parent()) sp_menu->parent()->remove_child(sp_menu.get());
  }
  sp_menu = nullptr;
}

void Game_prepare_mc::remove_board() {
  if (!Loading_board_mc) return;
  std::shared_ptr<Board_mc> board = std::move(Loading_board_mc);
  Loading_board_mc = nullptr;
  if (board->parent()) board->parent()->remove_child(board.get());
  // A board that never reached the stage hears no removal: end it here so
  // that no board outlives its place on the screen.
  if (board->fun_on != Run::finished) board->leave_active();
}

void Game_prepare_mc::open_board(int n) {
  Loading_board_mc = make_board(n);
  if (Loading_board_mc && sp_control) sp_control->add_child(Loading_board_mc);
}

void Game_prepare_mc::part_click(int n) {
  if (fun_on != Run::running) return;
  if (n == part_num) {
    battle_click();
    return;
  }
  // A part whose board is not built yet leaves everything as it is.
  if (n < 1 || n > 6 || !has_board(n)) return;
  Sud::play_sound(Sud::system_sound);
  remove_board();
  prepare_no = n;
  if (n == 4) clear_menu();
  open_board(n);
}

void Game_prepare_mc::battle_click() {
  Sud::play_sound(Sud::system_sound);
  clear_menu();
  remove_board();
  if (frame_id_) off(frame_id_);
  frame_id_ = 0;
  if (sp_control) {
    sp_control->remove_children();
    remove_child(sp_control);
  }
  sp_control = nullptr;
  if (bg_mc) remove_child(bg_mc);
  bg_mc = nullptr;
  remove_children();
  fun_on = Run::finished;
}

void Game_prepare_mc::prepare_process() {
  if (fun_on != Run::running) return;
  Board_mc* b = Loading_board_mc.get();
  if (!b) return;
  switch (prepare_no) {
    case 1:
    case 2:
    case 3:
      if (b->new_mark_yn && !b->now_have_new_yn) {
        show_menu();
        b->new_mark_yn = false;
      }
      if (prepare_no == 1) {
        if (b->release_yn) {
          b->release_yn = false;
          show_menu();
        }
        if (b->start_skill_yn && b->end_skill_yn) {
          show_menu();
          b->start_skill_yn = false;
          b->end_skill_yn = false;
        }
      }
      break;
    case 4:
      if (b->fun_on == Run::finished) {
        remove_board();
        prepare_no = 1;
        show_menu();
        open_board(1);
      }
      break;
    case 5:
      if (b->change_lang_yn) {
        // The whole control layer again: menu labels in the new language
        // and a new settings board on its language page.
        b->change_lang_yn = false;
        remove_board();
        clear_menu();
        if (sp_control) {
          sp_control->remove_children();
          remove_child(sp_control);
        }
        build_control();
        if (Loading_board_mc) Loading_board_mc->show_info_lang();
      }
      break;
    case 6:
      if (b->start_draw_yn && b->end_draw_yn) {
        show_menu();
        b->start_draw_yn = false;
        b->end_draw_yn = false;
      }
      if (b->refresh_menu_yn) {
        show_menu();
        b->refresh_menu_yn = false;
      }
      break;
    default:
      break;
  }
}
