// The settings board of the home menu: language, music and effect volumes, and the about page with its outside links.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "boards/board_mc.hpp"
#include "platform/picture.hpp"
#include "platform/text_field.hpp"
#include "platform/timers.hpp"

// Hosted by the home menu beside its menu column. Three icons ("sort_1" to
// "sort_3") open the language page, the volume page and the about page in
// the panel above them; no page is open when the board is made. The board
// takes itself down (fun_on 2) when it is removed from the display tree,
// and also at the end of a language change, after which it has saved and
// raised change_lang_yn for the home menu to rebuild itself.
//
// Element names: the icons "sort_1".."sort_3" with "box" on the open one;
// the page title "page_title"; language rows "lang_1".."lang_3" with
// "choice_square_2" on the current language; "music_adj_down",
// "music_adj_up", "music_num", "sound_adj_down", "sound_adj_up",
// "sound_num"; the link areas "music_resource", "web_link",
// "hero_resource", "monster_resource", "icon_resource".
class Board_setting_mc : public Board_mc {
public:
  // The five outside addresses and the credited names. Only these compiled-in
  // https addresses are ever opened.
  // They are short, so that the about page's three credit lines fit its
  // panel below a two-line invitation and the button.
  static constexpr const char* web_url = "https://tollenmark.example/community";
  static constexpr const char* music_resource_url = "https://tm.example/music";
  static constexpr const char* hero_resource_url = "https://tm.example/heroes";
  static constexpr const char* monster_resource_url = "https://tm.example/monsters";
  static constexpr const char* icon_resource_url = "https://tm.example/icons";
  static constexpr const char* music_author = "TM sound kit";
  static constexpr const char* monster_author = "TM art kit";
  static constexpr const char* icon_author = "TM art kit";

  Board_setting_mc();
  ~Board_setting_mc() override;

  // fun_on (1 open, 2 taken down) and change_lang_yn (raised as the last
  // step of a language change) are the home screen's flags of Board_mc.
  bool show_info_yn = false;  // a page is open
  int point_order = 1;        // the page open or last opened: 1 language, 2 volume, 3 about
  int vocontrol_music_show = 0;
  int vocontrol_sound_show = 0;

  // Opens the language page as a tap on icon 1 does, less its click sound
  // (the home menu calls it on the board it builds after a language change).
  void show_info_lang() override;
  // Takes the board down once (its removal from the display tree, or the
  // end of a language change): handlers off, elements gone, fun_on 2.
  void leave_active() override;

  // ---- tap handlers ----
  void show_info_m(int k);
  void choose_lang(int n);
  void music_adj_down();
  void music_adj_up();
  void sound_adj_down();
  void sound_adj_up();
  // The five links; each opens its own compiled-in address.
  void music_resource();
  void web_link();
  void hero_resource();
  void monster_resource();
  void icon_resource();

  // ---- pages and teardown ----
  void clear_info();
  void clear_content_box();
  void clear_screen();

  // True while a language change waits for its texts (the board's controls
  // are closed meanwhile).
  static bool lang_waiting();
  // The end of that wait (Catalogues::change_lang, polled by choose_lang's
  // timer): once the language holder
  // is at 2 or more and the catalogues are built again, the board that asked
  // (if it is still up) takes itself down, the game is saved and
  // change_lang_yn is raised. The wait is not the board's, so it completes
  // also when the board has been removed meanwhile.
  static void reload_lang_ok(const std::shared_ptr<Board_setting_mc>& board);

  // Opens url in the browser through the platform's opener, only when it is
  // an https address; false when refused.
  static bool open_outside(const std::string& url);

  plat::ContainerRef sp_info;     // the page panel and the open page
  plat::ContainerRef sp_page;     // the open page's elements
  plat::ContainerRef sp_content;  // the icon strip
  plat::PictureRef info_board_mc;
  plat::PictureRef content_board_mc;
  std::vector<plat::ContainerRef> sort_arr;  // [1..3] icon cells
  plat::PictureRef box_mc;                   // selection box, on the icon of the open page
  plat::TextFieldRef music_num_text;
  plat::TextFieldRef sound_num_text;

private:
  void open_page(int k);
  void show_info_music();
  void show_info_about();
  void show_lang_page();
  void show_music_num();
  void show_sound_num();
  void open_link_guarded(const char* url);
  void leave_active_2();

  bool check_open_yn = true;
  bool torn_down_ = false;
};
