// The monster pictures of the stage being entered, loaded before its battle.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/bitmap.hpp"
#include "platform/container.hpp"
#include "records/run_state.hpp"

// Made by the battle loading card as it opens: the constructor reads the
// stage of Stagee::now_location and Stagee::now_stagee_num and starts one
// load per monster (normal monsters first, then the bosses, in the stage
// row's order, duplicates kept). fun_on becomes 2 when every load is in;
// a picture that is missing or cannot be decoded arrives as a placeholder,
// so the card never waits for good. Draws nothing.
class Monster_pic : public plat::Container {
public:
  // [1..k] the picture of entry k of monster_id_arr; replaced whole when
  // the last load of a stage entry completes.
  inline static std::vector<plat::BitmapRef> monster_pic_arr;
  // [0] 0, then the monster ids of the stage being entered.
  inline static std::vector<int> monster_id_arr{0};

  // Run state: 1 loading, 2 every picture stored.
  int fun_on = Run::idle;

  Monster_pic();
  // Builds monster_id_arr and pic_str_arr from the stage row.
  void set_str();
  // Starts one load per path.
  void load_pic();

  // The picture of monster id m: the first entry of monster_id_arr that is
  // m; null when the stage has no such monster.
  static plat::BitmapRef picture_of(int m);

  int loads_done() const { return pic_j; }
  int failed_count() const { return failed_; }
  const std::vector<std::string>& paths() const { return pic_str_arr; }

private:
  void loading_ok(int k, plat::BitmapRef pic, bool ok);

  std::vector<std::string> pic_str_arr{std::string()};  // [1..k] file paths
  std::vector<plat::BitmapRef> loaded_;
  std::vector<bool> arrived_;
  int pic_j = 0;
  int failed_ = 0;
  // Expires with the instance: an answer arriving later changes nothing.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
