// Start-up picture loaders: progress texts, path order, failed files, sheets and named tables.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "formats/text.hpp"
#include "pictures/animate_pic.hpp"
#include "pictures/buff_pic.hpp"
#include "pictures/hero_pic.hpp"
#include "pictures/item_pic.hpp"
#include "pictures/open_pic.hpp"
#include "pictures/other_pic.hpp"
#include "pictures/picture_manifest.hpp"
#include "pictures/sp_atk_pic.hpp"
#include "pictures/stat_pic.hpp"
#include "platform/paths.hpp"
#include "platform/picture_loader.hpp"
#include "platform/renderer.hpp"
#include "records/run_state.hpp"

namespace fs = std::filesystem;

namespace {

// A loader that notes every progress text it shows.
template <class Base>
class Recording : public Base {
public:
  // Filled together by progress_shown(), so entry i of texts and of percents belong to the same
  // step.
  std::vector<std::string> texts;
  std::vector<int> percents;
  using Base::pic_str_arr;

protected:
  // The calls go through this-> because Base is a template parameter: without it the compiler
  // would not look for the inherited names there.
  void progress_shown() override {
    texts.push_back(this->progress_text());
    percents.push_back(this->percent());
  }
};

// Drives a loader as the start-up does; its files are delivered in the order
// they finish (or, waiting for all, in the order they were asked for).
template <class L>
void run(L& loader, bool in_start_order = true) {
  loader.stage_start();
  loader.set_str();
  loader.load_pic();
  // The limit turns a loader that never ends into a failed test instead of a hang.
  for (int n = 0; n < 5000 && loader.fun_on != Run::finished; ++n) {
    plat::deliver_picture_loads(in_start_order);
    // Deliveries in finishing order do not wait, so the loop pauses to give the decoding time.
    // With the other order the call itself waits.
    if (!in_start_order) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // An ASSERT in a helper leaves the helper only; the calling test goes on after it.
  ASSERT_EQ(loader.fun_on, Run::finished) << loader.loader_name() << " never finished";
}

// Two null pictures do not count as equal, so a file that failed to decode on both sides can't
// pass.
bool same_pixels(const plat::BitmapRef& a, const plat::BitmapRef& b) {
  return a && b && a->width == b->width && a->height == b->height && a->rgba == b->rgba;
}

// Points the loaders at the real runtime folder and sets the texts before each test. The picture
// tables are static members and are not reset here, so each test runs the loaders whose tables it
// reads.
class LoaderTest : public ::testing::Test {
protected:
  void SetUp() override {
    plat::set_runtime_dir(TOLLENMARK_RUNTIME_DIR);
    Text::set_text();
  }
  void TearDown() override {
    // Loads still under way are delivered while the folder is set, so that none reaches into the
    // next test.
    plat::deliver_picture_loads(true);
    plat::set_runtime_dir({});
  }
};

}  // namespace

TEST(PicLoaderPercent, RoundsHalvesUpward) {
  struct Case {
    int j, n, percent;
  };
  // 1 of 8 is 12.5 and gives 13; 3 of 40 is 7.5 and gives 8. Values off the half go to the
  // nearest: 1 of 49 is 2.04 and gives 2, 13 of 49 is 26.5 and a little more and gives 27.
  const Case cases[] = {{0, 8, 0},  {1, 8, 13},   {2, 8, 25},  {3, 8, 38},  {4, 8, 50}, {5, 8, 63},   {6, 8, 75},
                        {7, 8, 88}, {8, 8, 100},  {2, 16, 13}, {6, 16, 38}, {1, 49, 2}, {13, 49, 27}, {1, 29, 3},
                        {1, 36, 3}, {18, 36, 50}, {1, 38, 3},  {1, 1, 100}, {1, 40, 3}, {3, 40, 8}};
  for (const Case& c : cases) EXPECT_EQ(Pic_loader::percent_of(c.j, c.n), c.percent) << c.j << " of " << c.n;
}

TEST_F(LoaderTest, EightFilesShowTheRoundedPercentAfterEachArrival) {
  auto item = std::make_shared<Recording<Item_pic>>();
  run(*item);
  // Nine steps for eight files: one at 0 before anything has arrived, then one for each arrival.
  // The odd eighths end in .5 and go up, as 5 of 8 is 62.5 and shows 63.
  EXPECT_EQ(item->percents, (std::vector<int>{0, 13, 25, 38, 50, 63, 75, 88, 100}));
  EXPECT_EQ(item->texts.front(), "Loading item...0%");
  EXPECT_EQ(item->texts[1], "Loading item...13%");
  EXPECT_EQ(item->texts.back(), "Loading item...100%");
  // The text stands centred on the stage width, at y 205.
  auto text = std::dynamic_pointer_cast<plat::TextField>(item->child_by_name("loading_text"));
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text(), "Loading item...100%");
  EXPECT_DOUBLE_EQ(text->y, 205);
  // 320 is half the stage width of 640; one pixel is allowed for the measured text width.
  EXPECT_NEAR(text->x + text->width() / 2, 320, 1.0);
  EXPECT_EQ(item->failed_count(), 0);
}

TEST_F(LoaderTest, OneFileGoesStraightFromNothingToAll) {
  auto buff = std::make_shared<Recording<Buff_pic>>();
  run(*buff);
  EXPECT_EQ(buff->percents, (std::vector<int>{0, 100}));
  EXPECT_EQ(buff->texts.back(), "Loading buff...100%");
}

TEST_F(LoaderTest, EntryKIsThePictureOfPathKWhateverTheArrivalOrder) {
  auto item = std::make_shared<Item_pic>();
  // Delivered as they finish, so a table filled by simple appending could come out in the wrong
  // order.
  run(*item, /*in_start_order=*/false);
  const auto paths = Picture_manifest::paths_of("Item_pic");
  ASSERT_EQ(Item_pic::item_pic_arr.size(), paths.size());
  // Slot 0 stays empty, so the table and the path list share their index from 1 on.
  EXPECT_EQ(Item_pic::item_pic_arr[0], nullptr);
  for (size_t k = 1; k < paths.size(); ++k)
    EXPECT_TRUE(same_pixels(Item_pic::item_pic_arr[k], plat::decode_picture(paths[k]))) << paths[k];
}

TEST_F(LoaderTest, MissingAndBrokenFilesArriveAsPlaceholdersOfTheirSize) {
  // A runtime folder holding the item pictures but one missing and one broken.
  const fs::path dir = fs::temp_directory_path() / ("tm_pictures_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "pic");
  const auto paths = Picture_manifest::paths_of("Item_pic");
  // File 2 is never copied and so is missing; file 5 is left out here and written as plain text
  // below.
  for (size_t k = 1; k < paths.size(); ++k)
    if (k != 2 && k != 5) fs::copy_file(fs::path(TOLLENMARK_RUNTIME_DIR) / paths[k], dir / paths[k]);
  std::ofstream(dir / paths[5]) << "not a picture";
  // Switched only now that the folder is complete, and before the loader starts. TearDown() sets
  // it back.
  plat::set_runtime_dir(dir);

  auto item = std::make_shared<Recording<Item_pic>>();
  run(*item);
  EXPECT_EQ(item->failed_count(), 2);
  // A failed file counts as arrived; otherwise the percent would stop short and the start-up would
  // wait for ever.
  EXPECT_EQ(item->percents.back(), 100);
  // The size comes from the manifest, as neither file can tell its own. The entry of file 2 serves
  // for both, so the two must be listed with the same size.
  const Picture_file* f = Picture_manifest::find(paths[2]);
  ASSERT_TRUE(f);
  for (size_t k : {size_t{2}, size_t{5}}) {
    ASSERT_TRUE(Item_pic::item_pic_arr[k]);
    EXPECT_EQ(Item_pic::item_pic_arr[k]->width, f->width);
    EXPECT_EQ(Item_pic::item_pic_arr[k]->height, f->height);
  }
  fs::remove_all(dir);
}

TEST_F(LoaderTest, HeroSheetsGiveTwoRowsOfFourFrames) {
  auto hero = std::make_shared<Hero_pic>();
  run(*hero);
  // Indexed [hero][row][column], each from 1. That is why 49 heroes give a size of 50, two rows a
  // size of 3 and four frames a size of 5.
  const auto& t = Hero_pic::hero_pic_arr;
  ASSERT_EQ(t.size(), 50u);
  for (size_t id = 1; id < t.size(); ++id) {
    ASSERT_EQ(t[id].size(), 3u);
    for (size_t r = 1; r <= 2; ++r) {
      ASSERT_EQ(t[id][r].size(), 5u);
      for (size_t c = 1; c <= 4; ++c) {
        ASSERT_TRUE(t[id][r][c]);
        EXPECT_EQ(t[id][r][c]->width, 32);
        EXPECT_EQ(t[id][r][c]->height, 48);
      }
    }
  }
  // Frame [5][2][3] is the sheet's rectangle at column 3, row 2.
  const plat::BitmapRef& sheet = hero->hero_ori_pic_arr[5];
  const plat::BitmapRef& frame = t[5][2][3];
  // A sample of the pixels, all four channels each. Row 2 starts 48 lines down and column 3 starts
  // 2 * 32 = 64 pixels in. The frame has 32 pixels to a line, while the sheet has its own width.
  for (int y = 0; y < 48; y += 7)
    for (int x = 0; x < 32; x += 5)
      for (int ch = 0; ch < 4; ++ch)
        ASSERT_EQ(frame->rgba[(static_cast<size_t>(y) * 32 + x) * 4 + ch],
                  sheet->rgba[(static_cast<size_t>(48 + y) * sheet->width + 64 + x) * 4 + ch]);
}

// Whether two pictures of one size show the same: the same opacity in every
// pixel, and the same colour where it is not fully transparent.
bool same_visible(const plat::Bitmap& a, const plat::Bitmap& b) {
  // Equal buffer sizes are checked too, so that the loop can index both with the same i.
  if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size()) return false;
  for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
    if (a.rgba[i + 3] != b.rgba[i + 3]) return false;
    // Colour under zero opacity is never seen and may be lost in trimming: (10, 20, 30, 0) and (0,
    // 0, 0, 0) count as the same.
    if (a.rgba[i + 3] != 0 && !std::equal(&a.rgba[i], &a.rgba[i] + 3, &b.rgba[i])) return false;
  }
  return true;
}

// The width of a loader's k-th file as the generated picture has it.
int sheet_width(const char* loader, std::size_t k) {
  const auto paths = Picture_manifest::paths_of(loader);
  const plat::BitmapRef sheet = plat::decode_picture(paths.at(k));
  // A sheet that does not decode gives 0, for which the callers then expect a single frame.
  return sheet ? sheet->width : 0;
}

TEST_F(LoaderTest, CountedSheetsGiveTheWholeFramesTheirWidthHolds) {
  auto sp = std::make_shared<Sp_atk_pic>();
  run(*sp);
  ASSERT_EQ(Sp_atk_pic::sp_atk_pic_arr.size(), 17u);
  ASSERT_EQ(Sp_atk_pic::sp_atk_pic_scale_arr.size(), 17u);
  for (size_t k = 1; k <= 16; ++k) {
    const int fw = Sp_atk_pic::frame_size_arr[k][0], fh = Sp_atk_pic::frame_size_arr[k][1];
    EXPECT_EQ(Sp_atk_pic::sp_atk_pic_scale_arr[k], (std::vector<int>{0, fw, fh}));
    // The division drops a part frame at the right edge, and a sheet narrower than one frame still
    // gives one.
    const int expected = std::max(1, sheet_width("Sp_atk_pic", k) / fw);
    EXPECT_FALSE(sp->sp_atk_ori_pic_arr[k]) << "the sheet is let go once cut";
    // Slot 0 is unused, so the frame count is the size less one.
    ASSERT_EQ(static_cast<int>(Sp_atk_pic::sp_atk_pic_arr[k].size()) - 1, expected) << "sheet " << k;
    EXPECT_EQ(Sp_atk_pic::sp_atk_pic_arr[k][1]->width, fw);
    EXPECT_EQ(Sp_atk_pic::sp_atk_pic_arr[k][1]->height, fh);
  }
  auto circle = std::make_shared<Animate_pic>();
  run(*circle);
  // Makes sure that frame 1 exists before it is read below.
  ASSERT_GE(Animate_pic::magic_circle_pic.size(), 2u);
  EXPECT_EQ(static_cast<int>(Animate_pic::magic_circle_pic.size()) - 1,
            std::max(1, sheet_width("Animate_pic", 1) / 640));
  EXPECT_TRUE(circle->ori_pic_arr[1]) << "the sheet stays, held whole by Other_pic too";
  EXPECT_EQ(Animate_pic::magic_circle_pic[1]->width, 640);
}

// Every frame of every special and of the summon circle, drawn as the screens
// draw it (centred over a battle background, whole and at 60 % opacity),
// gives the same pixels from its trimmed frame as from the whole frame that
// the sheet's rectangle makes.
TEST_F(LoaderTest, TrimmedAnimationFramesDrawTheSamePixelsAsWholeFrames) {
  auto sp = std::make_shared<Sp_atk_pic>();
  run(*sp);
  auto circle = std::make_shared<Animate_pic>();
  run(*circle);
  // As large as one summon circle frame, so that the biggest frames are compared in full.
  auto renderer = plat::Renderer::create_offscreen(640, 360);
  ASSERT_TRUE(renderer);
  // A JPEG has no transparency, so every pixel of the frame is blended over a picture with varied
  // colours, and a wrong opacity shows in the result.
  const plat::BitmapRef background = plat::decode_picture("pic/location_3.jpg");
  ASSERT_TRUE(background);
  // Mirrored too, as a picture turned to face the other side is drawn.
  auto draw = [&](const plat::BitmapRef& frame, double alpha, bool mirrored = false) {
    auto root = std::make_shared<plat::Container>();
    root->add_child(std::make_shared<plat::Picture>(background, true));
    auto pic = root->add_child(std::make_shared<plat::Picture>(frame, true));
    pic->x = (640 - pic->width()) / 2;
    pic->y = (360 - pic->height()) / 2;
    if (mirrored) {
      // A scale of -1 flips the picture about its own x and would leave it to the left of there;
      // moving x by the width brings it back over the same place.
      pic->scale_x = -1;
      pic->x += pic->width();
    }
    pic->alpha = alpha;
    renderer->render(*root);
    return renderer->read_pixels();
  };
  // One animation with its sheet, its frame size and its finished frames. The pointer leads to a
  // loader's static table, which must not be refilled while the list is in use.
  struct Animation {
    std::string path;
    int fw, fh;
    const std::vector<plat::BitmapRef>* frames;
  };
  std::vector<Animation> all;
  for (int k = 1; k <= 16; ++k)
    all.push_back({Picture_manifest::paths_of("Sp_atk_pic")[static_cast<size_t>(k)], Sp_atk_pic::frame_size_arr[k][0],
                   Sp_atk_pic::frame_size_arr[k][1], &Sp_atk_pic::sp_atk_pic_arr[static_cast<size_t>(k)]});
  all.push_back({"pic/magic_circle.png", 640, 360, &Animate_pic::magic_circle_pic});
  // Sums over all animations for the two checks at the end: a single frame may save little, the
  // whole must save much.
  std::size_t stored = 0, whole_bytes = 0, in_pieces = 0;
  for (const auto& a : all) {
    SCOPED_TRACE(a.path);
    const plat::BitmapRef sheet = plat::decode_picture(a.path);
    ASSERT_TRUE(sheet);
    // Cuts the sheet again into whole frames for comparison. This list starts at 0 and the
    // loader's table at 1, hence the + 1 in the size check and in the index below.
    const auto before = plat::cut_sheet(sheet, a.fw, a.fh, 1, -1);
    ASSERT_EQ(before.size() + 1, a.frames->size());
    for (std::size_t i = 0; i < before.size(); ++i) {
      const plat::BitmapRef& after = (*a.frames)[i + 1];
      ASSERT_TRUE(after->trimmed);
      EXPECT_EQ(after->width, before[i]->width);
      EXPECT_EQ(after->height, before[i]->height);
      stored += after->stored_bytes();
      whole_bytes += before[i]->rgba.size();
      if (!after->parts.empty()) ++in_pieces;
      // Compared inside ASSERT_TRUE so that a failure does not print two whole pixel buffers.
      for (double alpha : {1.0, 0.6})
        ASSERT_TRUE(draw(before[i], alpha) == draw(after, alpha)) << "frame " << i + 1 << " at opacity " << alpha;
      ASSERT_TRUE(draw(before[i], 1.0, true) == draw(after, 1.0, true)) << "frame " << i + 1 << " mirrored";
      // Not an exact comparison, since the colour of fully transparent pixels need not survive the
      // trimming.
      ASSERT_TRUE(same_visible(*plat::untrimmed(after), *before[i])) << "frame " << i + 1 << " made whole again";
    }
  }
  // Without this, frames that were marked as trimmed but kept all their pixels would pass the
  // drawing checks.
  EXPECT_LT(stored, whole_bytes / 4) << "the trimmed frames hold less than a quarter of the pixels";
  EXPECT_GT(in_pieces, 0u) << "the mostly clear frames are kept in opaque pieces";
}

// A file that two loaders name is decoded once: both hold the same picture.
TEST_F(LoaderTest, AFileNamedByTwoLoadersIsDecodedOnceForBoth) {
  auto open = std::make_shared<Open_pic>();
  auto circle = std::make_shared<Animate_pic>();
  auto other = std::make_shared<Other_pic>();
  // All three loaders are named before the first one runs, so that a file they share is known as
  // shared. Without this step each would hold its own copy, as the test of the named loaders below
  // shows.
  Pic_loader::prefetch({open, circle, other});
  run(*open);
  run(*circle);
  run(*other);
  // Only after the last loader has run, as the later ones still take their pictures from what was
  // fetched.
  Pic_loader::forget_prefetched();
  ASSERT_TRUE(Open_pic::open_bg_pic);
  // Compares the references, not the pixels: both must be one object.
  EXPECT_EQ(Open_pic::open_bg_pic, Other_pic::world_map_pic);
  ASSERT_TRUE(Other_pic::magic_circle_pic);
  EXPECT_EQ(Other_pic::magic_circle_pic, circle->ori_pic_arr[1]);
  // Eight frames of 640. The picture reports the width of the whole sheet although its pixels are
  // kept in parts.
  EXPECT_EQ(Other_pic::magic_circle_pic->width, 5120);
  // Held as its frames, not as a second copy of their pixels; made whole it
  // is the file's picture.
  EXPECT_EQ(Other_pic::magic_circle_pic->parts.size(), Animate_pic::magic_circle_pic.size() - 1);
  // With no pixels of its own the picture can't be compared directly and is put together by
  // untrimmed() first.
  EXPECT_TRUE(Other_pic::magic_circle_pic->rgba.empty());
  const plat::BitmapRef sheet = plat::decode_picture("pic/magic_circle.png");
  ASSERT_TRUE(sheet);
  EXPECT_TRUE(same_visible(*plat::untrimmed(Other_pic::magic_circle_pic), *sheet));
  ASSERT_GE(Animate_pic::magic_circle_pic.size(), 2u);
  EXPECT_TRUE(Animate_pic::magic_circle_pic[1]->trimmed);
  EXPECT_EQ(other->failed_count(), 0);
}

TEST_F(LoaderTest, StatusIconsAreTwoFramesEach) {
  auto stat = std::make_shared<Stat_pic>();
  run(*stat);
  // Slot 0 is unused on both levels: five icons give a size of 6, two frames a size of 3.
  ASSERT_EQ(Stat_pic::stat_pic_arr.size(), 6u);
  for (size_t s = 1; s <= 5; ++s) {
    ASSERT_EQ(Stat_pic::stat_pic_arr[s].size(), 3u);
    EXPECT_EQ(Stat_pic::stat_pic_arr[s][2]->width, 32);
  }
}

TEST_F(LoaderTest, NamedLoadersFillEveryFieldFromItsOwnFile) {
  auto open = std::make_shared<Recording<Open_pic>>();
  run(*open);
  // texts[0] is the 0 % step, so texts[1] follows the first of eight arrivals.
  EXPECT_EQ(open->texts[1], "Loading open...13%");
  // Pairs each file with the address of its field, so that two fields swapped in the loader fail
  // with the path named. Missing pictures fail too, as same_pixels() refuses null.
  const std::pair<const char*, const plat::BitmapRef*> fields[] = {
      {"pic/btn_start_zh_tw.png", &Open_pic::btn_start_zh_tw_pic},
      {"pic/btn_start_zh_cn.png", &Open_pic::btn_start_zh_cn_pic},
      {"pic/btn_start_en.png", &Open_pic::btn_start_en_pic},
      {"pic/title_zh_tw.png", &Open_pic::title_zh_tw_pic},
      {"pic/title_zh_cn.png", &Open_pic::title_zh_cn_pic},
      {"pic/title_en.png", &Open_pic::title_en_pic},
      {"pic/btn_set_lang.png", &Open_pic::btn_set_lang_pic},
      {"pic/world_map.jpg", &Open_pic::open_bg_pic}};
  for (const auto& [path, field] : fields) EXPECT_TRUE(same_pixels(*field, plat::decode_picture(path))) << path;

  auto other = std::make_shared<Other_pic>();
  run(*other);
  // world_map.jpg is loaded twice: two pictures, the same pixels.
  EXPECT_NE(Other_pic::world_map_pic, Open_pic::open_bg_pic);
  EXPECT_TRUE(same_pixels(Other_pic::world_map_pic, Open_pic::open_bg_pic));
  for (const auto* pic : {&Other_pic::board_1_pic, &Other_pic::big_board_pic, &Other_pic::cancel_x_pic,
                          &Other_pic::choice_square_pic, &Other_pic::choice_square_2_pic, &Other_pic::goddess_pic})
    EXPECT_TRUE(*pic);
  EXPECT_TRUE(same_pixels(Other_pic::board_2_pic, plat::decode_picture("pic/board_2.png")));
}
