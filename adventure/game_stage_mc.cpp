// The stage list of one location: a button per open stage with its TP cost and treasure mark, the exit, and TP.
#include "adventure/game_stage_mc.hpp"

#include "formats/text.hpp"
#include "heroes/hero.hpp"
#include "localisation/lang.hpp"
#include "pictures/battle_pic.hpp"
#include "pictures/other_pic.hpp"
#include "platform/build.hpp"
#include "platform/glow_filter.hpp"
#include "records/run_state.hpp"
#include "save/data.hpp"
#include "ui/message_free.hpp"
#include "ui/message_gem_mc.hpp"
#include "ui/sud.hpp"
#include "ui/tap_guard.hpp"
#include "ui/trans.hpp"
#include "world/shop.hpp"
#include "world/stagee.hpp"

namespace {

const plat::GlowFilter black_outline{0x000000, 1.0, 2, 2, 10};
const plat::GlowFilter white_glow{0xFFFFFF, 1.0, 4, 4, 1};

// The x is worked out last, because the text's width is known only after auto-size and format are
// set: a text 20 wide in a width of 100 starts at 40. The field is returned so that the caller can
// name it.
plat::TextFieldRef centred_text(const std::shared_ptr<plat::Container>& parent, const plat::TextFormat& f,
                                const std::string& s, double width, double y) {
  auto t = parent->add_child(std::make_shared<plat::TextField>(f, s));
  t->set_auto_size(plat::TextField::AutoSize::left);
  t->set_format(f);
  t->set_glow(black_outline);
  t->mouse_enabled = false;
  t->x = (width - t->width()) / 2;
  t->y = y;
  return t;
}

// Gives null for a location or stage outside the table, with 0 counted as outside, so callers must
// test the result. The pointer refers into Stagee's own table and is not to be deleted.
const c_stage_stat* stat_of(int L, int s) {
  const auto& st = Stagee::stage_stat_arr;
  if (L < 1 || L >= static_cast<int>(st.size()) || s < 1 || s >= static_cast<int>(st[L].size())) return nullptr;
  return &st[L][s];
}

// The same bounds test on a separate table. The two tables are sized independently, so a stage
// found in one still has to be looked up in the other.
const c_base_stage* row_of(int L, int s) {
  const auto& t = Stagee::base_stage_arr;
  if (L < 1 || L >= static_cast<int>(t.size()) || s < 1 || s >= static_cast<int>(t[L].size())) return nullptr;
  return &t[L][s];
}

}  // namespace

// One usable hero in slots 1..4 is enough. A slot counts only when its no is positive and its idd
// leads to a hero row; the size test covers a shorter team array.
bool Game_stage_mc::team_ready() {
  const auto& team = Hero::team_arr;
  for (size_t i = 1; i < team.size() && i <= 4; ++i)
    if (team[i].no > 0 && Hero::row(team[i].idd)) return true;
  return false;
}

std::string Game_stage_mc::no_hero_text() { return Lang::text_no_team_hero; }

// Copies the location once, before the stages are built, because build_stage and stage_click look
// everything up through location_. From then on the handlers and frame_process drive the screen
// until fun_on is finished; choosed_stage_num then tells a paid stage from the exit, which leaves
// 0.
Game_stage_mc::Game_stage_mc() {
  name = "Game_stage_mc";
  fun_on = Run::running;
  choosed_stage_num = 0;
  location_ = Stagee::now_location;
  sp_game = add_child(std::make_shared<plat::Container>());
  sp_game->name = "sp_game";

  stage_bg_mc = sp_game->add_child(std::make_shared<plat::Picture>(Battle_pic::stage_bg_pic, true));
  stage_bg_mc->name = "stage_bg";

  const auto& names = Lang::location_name_arr;
  location_text = sp_game->add_child(std::make_shared<plat::TextField>(
      Text::textfo24_ori,
      location_ >= 1 && location_ < static_cast<int>(names.size()) ? names[static_cast<size_t>(location_)] : ""));
  location_text->name = "location_name";
  location_text->set_auto_size(plat::TextField::AutoSize::left);
  location_text->set_format(Text::textfo24_ori);
  location_text->set_glow(white_glow);
  location_text->mouse_enabled = false;
  location_text->x = 10;
  location_text->y = 10;

  // An invalid location gets no stages, which leaves the exit and the TP display.
  const int n = Stagee::valid_location(location_) ? Stagee::stage_count_arr[static_cast<size_t>(location_)] : 0;
  // Slot 0 is a null placeholder, so stage s lands at index s as long as build_stage pushes
  // exactly once per call, in ascending order.
  stage_btn_arr.assign(1, nullptr);
  for (int s = 1; s <= n; ++s) build_stage(s);

  sp_btn_back = sp_game->add_child(std::make_shared<plat::Container>());
  sp_btn_back->name = "sp_btn_back";
  sp_btn_back->mouse_children = false;
  sp_btn_back->x = 550;
  sp_btn_back->y = 270;
  auto under = sp_btn_back->add_child(std::make_shared<plat::Picture>(Battle_pic::stage_under_pic, true));
  under->y = 20;
  auto back = sp_btn_back->add_child(std::make_shared<plat::Picture>(Battle_pic::stage_board_back_pic, true));
  back->x = (under->width() - back->width()) / 2;
  back->y = 0;
  sp_btn_back->on_click([this](plat::Event&) { back_click(); });

  Loading_tp_mc = sp_game->add_child(std::make_shared<Tp_mc>());
  Loading_tp_mc->x = (Build::s_width - Tp_mc::line_width) / 2.0 + 100;
  Loading_tp_mc->y = 10;

  // Added to the screen itself after sp_game, so it lies above the whole list until frame_process
  // takes it off.
  Loading_trans = add_child(std::make_shared<Trans>());
  check_open_yn = true;
  on_frame([this] { frame_process(); });
}

// The handlers set on this screen, the frame one among them, capture this and must go with it.
Game_stage_mc::~Game_stage_mc() { off_all(); }

void Game_stage_mc::build_stage(int s) {
  auto btn = sp_game->add_child(std::make_shared<plat::Container>());
  btn->name = "stage_" + std::to_string(s);
  btn->mouse_children = false;
  // Lays the stages out in a zigzag: stage 1 at stage_x0 on the upper row, stage 2 one stage_dx
  // further right on the lower row, stage 3 two steps right on the upper row again.
  btn->x = stage_x0 + (s - 1) * stage_dx;
  btn->y = s % 2 == 1 ? upper_y : lower_y;
  // Pushed before the early return below, so a closed stage still takes its slot and later stages
  // keep their index.
  stage_btn_arr.push_back(btn);
  const c_stage_stat* st = stat_of(location_, s);
  const c_base_stage* row = row_of(location_, s);
  // A closed stage draws nothing, so there is nothing to tap.
  if (!st || !row || !st->app_yn) return;

  auto under = btn->add_child(std::make_shared<plat::Picture>(Battle_pic::stage_under_pic, true));
  under->y = 20;
  auto board = btn->add_child(std::make_shared<plat::Picture>(Battle_pic::stage_board_pic, true));
  // The base picture's width is the measure on which the board and both texts are centred.
  const double w = under->width();
  board->x = (w - board->width()) / 2;
  board->y = 5;
  centred_text(btn, Text::textfo18_whi, std::to_string(s), w, 11)->name = "stage_num_text";
  centred_text(btn, Text::textfo16_whi, "TP:" + std::to_string(row->tp), w, 50)->name = "stage_tp_text";
  // Types other than 1..3 get no mark.
  const int t = st->get_item_type;
  if (t >= 1 && t <= 3) {
    const plat::BitmapRef& pic = t == 1   ? Other_pic::treasure_star_1_pic
                                 : t == 2 ? Other_pic::treasure_star_2_pic
                                          : Other_pic::treasure_star_3_pic;
    auto mark = btn->add_child(std::make_shared<plat::Picture>(pic, true));
    mark->name = "treasure_star_" + std::to_string(t);
    mark->x = 10;
    mark->y = -25;
    mark->scale_x = mark->scale_y = 0.7;
  }
  // The stage number is bound to the handler; the name is for finding it.
  btn->on_click([this, s](plat::Event&) { stage_click(s); });
}

// A tap ends in one of four ways: a closed stage does nothing, an empty team gets a message, a
// successful payment ends the screen, and a failed one opens the gem box. Only the payment sets
// fun_on, so the list stays usable after the others.
void Game_stage_mc::stage_click(int s) {
  Tap_guard guard(check_open_yn);
  // While the gem box is open, taps on the stages are ignored, so a second box cannot replace the
  // first.
  if (!guard || fun_on != Run::running || Loading_message_gem_mc) return;
  const c_stage_stat* st = stat_of(location_, s);
  const c_base_stage* row = row_of(location_, s);
  choosed_stage_num = s;
  Stagee::now_stagee_num = s;
  if (!st || !row || !st->app_yn) return;
  // A team with nobody in it could never win nor lose: refuse before paying.
  if (!team_ready()) {
    // Back to 0, the value for "no stage chosen", because the list stays open.
    choosed_stage_num = 0;
    Sud::play_sp_sound(Sud::forbid_sound);
    Message_free::global()->show_message(no_hero_text());
    return;
  }
  if (Stagee::pay_tp(row->tp)) {
    // The list is done: its buttons answer no more.
    guard.keep_closed();
    // Saved after pay_tp has succeeded and before the screen reports finished, so the payment is
    // on record before the owner can move on.
    Data::Save_game(Data::now_data);
    clear_screen();
    fun_on = Run::finished;
    return;
  }
  Sud::play_sp_sound(Sud::hint_sound);
  // A child of the screen rather than of sp_game, so it lies above the list. The click ends here;
  // frame_process picks up the answer on a later frame.
  Loading_message_gem_mc = add_child(std::make_shared<Message_gem_mc>(1));
}

// Works while the gem box is open too: clear_screen takes the box down unanswered, and nothing is
// paid.
void Game_stage_mc::back_click() {
  if (fun_on != Run::running) return;
  Sud::play_sp_sound(Sud::system_sound);
  choosed_stage_num = 0;
  clear_screen();
  fun_on = Run::finished;
}

// Polls the two held components, since neither calls back. Once the screen is finished there is
// nothing left to poll.
void Game_stage_mc::frame_process() {
  if (fun_on != Run::running) return;
  if (Loading_trans && Loading_trans->fun_on == Run::finished) {
    remove_child(Loading_trans);
    // Nulled so that the removal happens once and clear_screen does not repeat it.
    Loading_trans = nullptr;
  }
  if (Loading_message_gem_mc && Loading_message_gem_mc->fun_on == Run::finished) gem_answer();
}

void Game_stage_mc::gem_answer() {
  // The box is dropped before anything is paid: its answer is read once.
  auto box = std::move(Loading_message_gem_mc);
  Loading_message_gem_mc = nullptr;
  // The local box keeps the object alive after it leaves the screen, so check_var can still be
  // read below.
  remove_child(box);
  // Only the answer 1 buys; any other just closes the box, and the player can tap a stage again.
  if (box->check_var != 1) return;
  Sud::play_sp_sound(Sud::manyhappen_sound);
  Stagee::tp_full_time = 0;
  // The negative amount charges the price through the same call that grants gems.
  Shop::add_gems(-Message_gem_mc::gem_price);
  // TP is full from this moment, so a stage tapped before the display's next
  // recount meets the full TP instead of asking for gems again.
  Stagee::now_tp = Stagee::max_tp;
  // Brings the display in line with the new TP at once instead of at its next recount.
  if (Loading_tp_mc) Loading_tp_mc->refresh();
}

// Handlers go first, while the arrays still reach the buttons. The box and the transition are
// nulled as they are removed, so the checks on them see nothing left, and the array shrinks to its
// null slot 0. Setting fun_on is left to the callers, which do it right after.
void Game_stage_mc::clear_screen() {
  for (auto& b : stage_btn_arr)
    if (b) b->off_all();
  if (sp_btn_back) sp_btn_back->off_all();
  if (Loading_message_gem_mc) {
    remove_child(Loading_message_gem_mc);
    Loading_message_gem_mc = nullptr;
  }
  if (Loading_trans) {
    remove_child(Loading_trans);
    Loading_trans = nullptr;
  }
  if (sp_game) sp_game->remove_children();
  remove_children();
  stage_btn_arr.assign(1, nullptr);
}
