// Start-up loader "hero": the heroes' walking sheets cut into frames.
#include "pictures/hero_pic.hpp"

#include "platform/picture_loader.hpp"
#include "records/run_state.hpp"

Hero_pic::Hero_pic() : Pic_loader("Hero_pic", "hero") {}

void Hero_pic::loading_end() {
  hero_ori_pic_arr = loaded();
  std::vector<std::vector<std::vector<plat::BitmapRef>>> table(1);
  for (int k = 1; k < static_cast<int>(hero_ori_pic_arr.size()); ++k) {
    // Two rows of four from the sheet's top-left 128 x 96, row by row.
    auto frames = plat::cut_sheet(hero_ori_pic_arr[k], frame_w, frame_h, 2, 4);
    std::vector<std::vector<plat::BitmapRef>> rows(1);
    for (int r = 0; r < 2; ++r) {
      std::vector<plat::BitmapRef> row(1);
      for (int c = 0; c < 4; ++c) row.push_back(frames[static_cast<size_t>(r * 4 + c)]);
      rows.push_back(std::move(row));
    }
    table.push_back(std::move(rows));
  }
  hero_pic_arr = std::move(table);
  fun_on = Run::finished;
}
