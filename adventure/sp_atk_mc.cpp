// The full-screen animation of a special attack: a nearly clear cover that takes every tap and the animation's
// pictures.
#include "adventure/sp_atk_mc.hpp"

#include "adventure/battle/battle_data.hpp"
#include "pictures/sp_atk_pic.hpp"
#include "platform/build.hpp"
#include "records/run_state.hpp"
#include "ui/box_kit.hpp"

namespace {
// Both levels of the table count from 1, so index 0 is refused like one past the end, and the
// result is null.
plat::BitmapRef frame(int id, int i) {
  const auto& t = Sp_atk_pic::sp_atk_pic_arr;
  if (id < 1 || static_cast<std::size_t>(id) >= t.size()) return nullptr;
  const auto& row = t[static_cast<std::size_t>(id)];
  if (i < 1 || static_cast<std::size_t>(i) >= row.size()) return nullptr;
  return row[static_cast<std::size_t>(i)];
}
}  // namespace

// Leaves out the unused entry 0: a row of 9 entries holds 8 pictures, and an empty row or one with
// only entry 0 gives 0.
int Sp_atk_mc::picture_count(int id) {
  const auto& t = Sp_atk_pic::sp_atk_pic_arr;
  if (id < 1 || static_cast<std::size_t>(id) >= t.size()) return 0;
  const std::size_t n = t[static_cast<std::size_t>(id)].size();
  return n > 1 ? static_cast<int>(n - 1) : 0;
}

Sp_atk_mc::Sp_atk_mc(int type) : sp_atk_type(type) {
  name = "Loading_sp_atk_mc";
  sp_game = add_child(std::make_shared<plat::Container>());
  sp_game->name = "sp_game";
  // Added before the picture, so it lies beneath it. The picture ignores the mouse, which leaves
  // the taps to the cover.
  cover_mc = sp_game->add_child(Box_kit::cover(0.01));
  cover_mc->name = "cover_mc";
  sp_atk_mc = sp_game->add_child(std::make_shared<plat::Picture>());
  sp_atk_mc->name = "sp_atk_mc";
  sp_atk_mc->smoothing = true;
  sp_atk_mc->mouse_enabled = false;
  show_pic(1);
}

void Sp_atk_mc::show_pic(int i) {
  if (fun_on != Run::running || i == pic_i) return;
  pic_i = i;
  // A missing picture leaves the last one standing, though pic_i has already moved on.
  if (auto b = frame(sp_atk_type, i)) sp_atk_mc->set_bitmap(b);
  // Centred anew at each change, since the pictures of a row may differ in size.
  sp_atk_mc->x = (Build::s_width - sp_atk_mc->width()) / 2;
  sp_atk_mc->y = (Build::s_height - sp_atk_mc->height()) / 2;
}

void Sp_atk_mc::finish() {
  // A repeated call stops here, so the layer is taken down only once.
  if (fun_on != Run::running) return;
  sp_game->remove_children();
  remove_child(sp_game);
  fun_on = Run::finished;
}
