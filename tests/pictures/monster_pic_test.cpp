// Monster pictures of the stage being entered: order, duplicates, lookups, failures.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pictures/monster_pic.hpp"
#include "platform/paths.hpp"
#include "platform/picture_loader.hpp"
#include "records/run_state.hpp"
#include "world/stagee.hpp"

namespace {

// Replaces the global stage rows with a few known ones and puts the old ones back afterwards.
// Tests pick a row through enter() and then read the static tables of Monster_pic.
class MonsterPicTest : public ::testing::Test {
protected:
  void SetUp() override {
    plat::set_runtime_dir(TOLLENMARK_RUNTIME_DIR);
    // Copied before the rows are overwritten below.
    saved_ = Stagee::base_stage_arr;
    // Location 1 stage 1 and location 4 stage 5 as the stage rows have them,
    // and a stage that names one monster twice and an id without a file.
    Stagee::base_stage_arr.assign(5, std::vector<c_base_stage>(6));
    // The leading 0 only fills slot 0 of each list and is not a monster: {0, 1, 2, 3, 15} and {0,
    // 4} make the ids {0, 1, 2, 3, 15, 4}.
    Stagee::base_stage_arr[1][1].monster_arr = {0, 1, 2, 3, 15};
    Stagee::base_stage_arr[1][1].boss_arr = {0, 4};
    Stagee::base_stage_arr[4][5].monster_arr = {0, 75, 81, 86, 90, 88, 92, 95, 96, 100, 101};
    Stagee::base_stage_arr[4][5].boss_arr = {0, 99};
    // The second 0 stands past slot 0 and so is taken as an id, one that has no file.
    Stagee::base_stage_arr[2][2].monster_arr = {0, 7, 7, 0};
    Stagee::base_stage_arr[2][2].boss_arr = {0, 9};
  }
  void TearDown() override {
    // Comes first, so that loads still open end while the folder and the rows are still those of
    // the test.
    plat::deliver_picture_loads(true);
    Stagee::base_stage_arr = saved_;
    Stagee::now_location = 0;
    Stagee::now_stagee_num = 0;
    plat::set_runtime_dir({});
  }
  // The stage must be set before the card is made, because making it starts the loading. The loop
  // has a limit, so a card that never finishes is returned as it is; the callers check fun_on.
  std::shared_ptr<Monster_pic> enter(int location, int stage) {
    Stagee::now_location = location;
    Stagee::now_stagee_num = stage;
    auto m = std::make_shared<Monster_pic>();
    for (int n = 0; n < 100 && m->fun_on != Run::finished; ++n) plat::deliver_picture_loads(true);
    return m;
  }
  std::vector<std::vector<c_base_stage>> saved_;
};

}  // namespace

TEST_F(MonsterPicTest, NormalMonstersThenBossesInTheRowsOrder) {
  auto m = enter(1, 1);
  ASSERT_EQ(m->fun_on, Run::finished);
  EXPECT_EQ(Monster_pic::monster_id_arr, (std::vector<int>{0, 1, 2, 3, 15, 4}));
  EXPECT_EQ(m->paths(),
            (std::vector<std::string>{"", "pic/monster_001.gif", "pic/monster_002.gif", "pic/monster_003.gif",
                                      "pic/monster_015.gif", "pic/monster_004.gif"}));
  ASSERT_EQ(Monster_pic::monster_pic_arr.size(), 6u);
  // Looked up by id, not by index: monster 4 is the fifth picture of this stage.
  EXPECT_EQ(Monster_pic::picture_of(4), Monster_pic::monster_pic_arr[5]);
  const auto boss = plat::decode_picture("pic/monster_004.gif");
  ASSERT_TRUE(boss);
  EXPECT_EQ(Monster_pic::monster_pic_arr[5]->rgba, boss->rgba);
  EXPECT_EQ(m->failed_count(), 0);

  // The new card refills the same static tables. Ten monsters, one boss and slot 0 make the 12
  // entries.
  enter(4, 5);
  EXPECT_EQ(Monster_pic::monster_id_arr.back(), 99);
  EXPECT_EQ(Monster_pic::monster_pic_arr.size(), 12u);
  EXPECT_EQ(Monster_pic::picture_of(15), nullptr) << "the tables now belong to the new stage";
}

TEST_F(MonsterPicTest, DuplicatesStandTwiceAndABadIdIsAPlaceholder) {
  auto m = enter(2, 2);
  ASSERT_EQ(m->fun_on, Run::finished);
  EXPECT_EQ(Monster_pic::monster_id_arr, (std::vector<int>{0, 7, 7, 0, 9}));
  // For an id that stands twice the first entry is found.
  EXPECT_EQ(Monster_pic::picture_of(7), Monster_pic::monster_pic_arr[1]);
  EXPECT_NE(Monster_pic::monster_pic_arr[1], Monster_pic::monster_pic_arr[2]) << "loaded twice";
  // The id without a file still gets a picture, and it is the one failure counted below.
  EXPECT_TRUE(Monster_pic::monster_pic_arr[3]);
  EXPECT_EQ(m->failed_count(), 1);
}

TEST_F(MonsterPicTest, AStageThatDoesNotExistEndsAtOnceWithEmptyTables) {
  // With no row there is nothing to load; the tables shrink to slot 0.
  auto m = enter(9, 9);
  EXPECT_EQ(m->fun_on, Run::finished);
  EXPECT_EQ(Monster_pic::monster_id_arr, (std::vector<int>{0}));
  EXPECT_EQ(Monster_pic::monster_pic_arr.size(), 1u);
}

TEST_F(MonsterPicTest, AnswersArrivingAfterTheCardIsGoneChangeNothing) {
  // Cut to one entry, so that a picture stored by a late answer would change the size. The card
  // below is gone before the answers are delivered.
  Monster_pic::monster_pic_arr.assign(1, nullptr);
  Stagee::now_location = 1;
  Stagee::now_stagee_num = 1;
  { auto m = std::make_shared<Monster_pic>(); }
  plat::deliver_picture_loads(true);
  EXPECT_EQ(Monster_pic::monster_pic_arr.size(), 1u);
}
