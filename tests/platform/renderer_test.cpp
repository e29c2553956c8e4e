// The software renderer: colours, opacity, masks, dissolve blocks, the
// texture cache, and the frame time of a busy screen (300 pictures and 50
// text fields), printed as a figure.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/container.hpp"
#include "platform/picture.hpp"
#include "platform/renderer.hpp"
#include "platform/shape.hpp"
#include "platform/stage.hpp"
#include "platform/text_field.hpp"
#include "solid_bitmap.hpp"

using namespace plat;

namespace {
// Channels are widened to int, so a failed check prints numbers rather than characters and
// EXPECT_NEAR can take them.
struct Px {
  int r, g, b;
};

// GoogleTest builds a new fixture for each test, so the stage and the texture cache start empty
// and the tests can compare texture_count() with absolute numbers.
struct Offscreen : ::testing::Test {
  std::unique_ptr<Renderer> r = Renderer::create_offscreen(640, 360);
  StageRef stage = std::make_shared<Stage>();
  // Reads the whole frame back on each call, so it shows the last render() and must come after it.
  Px at(int x, int y) {
    const auto p = r->read_pixels();
    // Rows lie one after another, 640 pixels of 4 bytes each: (5, 5) starts at byte (5 * 640 + 5)
    // * 4 = 12820. The fourth byte is skipped.
    const std::size_t i = (static_cast<std::size_t>(y) * 640 + x) * 4;
    return Px{p[i], p[i + 1], p[i + 2]};
  }
};

using test_pictures::solid;
}  // namespace

TEST_F(Offscreen, ShapesPicturesOpacityAndVisibility) {
  ASSERT_TRUE(r);
  stage->add_child(std::make_shared<Shape>(0, 0, 100, 100, 0xFFFFFF));
  // Black at half opacity over white gives 255 * 0.5 = 127.5; the check allows 2 either way for
  // rounding.
  stage->add_child(std::make_shared<Shape>(10, 10, 20, 20, 0x000000, 0.5));
  auto pic = stage->add_child(std::make_shared<Picture>(solid(8, 8, 0, 0, 255)));
  pic->x = 50;
  pic->y = 50;
  // Red over white would leave the red channel at 255 either way, so the check below reads green,
  // which a drawn shape would turn to 0.
  auto hidden = stage->add_child(std::make_shared<Shape>(70, 70, 10, 10, 0xFF0000));
  hidden->visible = false;
  r->render(*stage);
  const Px white = at(5, 5), grey = at(15, 15), blue = at(53, 53), under_hidden = at(75, 75);
  EXPECT_EQ(white.r, 255);
  EXPECT_NEAR(grey.r, 128, 2);
  EXPECT_EQ(blue.b, 255);
  EXPECT_EQ(blue.r, 0);
  EXPECT_EQ(under_hidden.g, 255) << "a hidden shape draws nothing";
  EXPECT_EQ(at(58, 53).r, 255) << "the 8-pixel picture ends at x 57";
}

TEST_F(Offscreen, AMaskClipsTheFillLikeABar) {
  // A 32-wide gauge: red body, green fill clipped by a mask at (1, 1).
  auto bar = stage->add_child(std::make_shared<Container>());
  bar->x = 100;
  bar->y = 100;
  bar->add_child(std::make_shared<Shape>(0, 0, 32, 5, 0xDA2215));
  auto fill = bar->add_child(std::make_shared<Shape>(0, 0, 30, 4, 0x07D742));
  // With the bar's offset and its own (1, 1) the mask covers x 101 to 130 and y 101 to 104 on the
  // stage. It is white so that drawing it by mistake would show as red 255.
  auto mask = bar->add_child(std::make_shared<Shape>(0, 0, 30, 4, 0xFFFFFF));
  mask->x = 1;
  mask->y = 1;
  fill->set_mask(mask);
  // The fill starts at x -14 in the bar, so on the stage it spans 86 to 115 and the mask leaves
  // 101 to 115. That is why 116 shows the body, and why 100, which the unclipped fill would cover,
  // does too.
  fill->x = 1 - 15;  // half the fill lies left of the mask
  fill->y = 1;
  r->render(*stage);
  EXPECT_EQ(at(101, 102).g, 0xD7) << "inside the mask, the fill shows";
  EXPECT_EQ(at(116, 102).r, 0xDA) << "right of the fill, the body shows";
  EXPECT_EQ(at(100, 102).r, 0xDA) << "left of the mask, the fill is cut";
  EXPECT_NE(at(110, 102).r, 255) << "the mask itself is not drawn";
}

TEST_F(Offscreen, ADissolveDrawsOnlyShownBlocks) {
  auto cover = stage->add_child(std::make_shared<Shape>(0, 0, 640, 360, 0xFFFFFF));
  cover->block_cover = std::make_shared<BlockCover>();
  // The 100 entries form a 10 x 10 grid over the 640 x 360 cover. The checks at (70, 10) and (10,
  // 40) fall just past the hidden block, in the next column and the next row.
  cover->block_cover->shown.assign(100, 1);
  cover->block_cover->shown[0] = 0;  // top-left block, 64 x 36
  r->render(*stage);
  EXPECT_EQ(at(10, 10).r, 0);
  EXPECT_EQ(at(70, 10).r, 255);
  EXPECT_EQ(at(10, 40).r, 255);
}

TEST_F(Offscreen, TexturesOfReleasedPicturesAreDropped) {
  auto pic = stage->add_child(std::make_shared<Picture>(solid(4, 4, 9, 9, 9)));
  r->render(*stage);
  EXPECT_EQ(r->texture_count(), 1u);
  // The test keeps no reference of its own to the first bitmap, so replacing it here lets it go.
  pic->set_bitmap(solid(4, 4, 1, 1, 1));
  for (int i = 0; i < 24; ++i) r->render(*stage);
  EXPECT_EQ(r->texture_count(), 1u) << "the first bitmap is gone, and its texture with it";
  EXPECT_EQ(at(1, 1).r, 1);
}

TEST_F(Offscreen, TexturesNotDrawnForTenSecondsAreDroppedAndMadeAgain) {
  auto kept = stage->add_child(std::make_shared<Picture>(solid(4, 4, 9, 9, 9)));
  auto once = stage->add_child(std::make_shared<Picture>(solid(4, 4, 5, 5, 5)));
  once->x = 10;
  r->render(*stage);
  EXPECT_EQ(r->texture_count(), 2u);
  // The stage and this test still hold the picture, so its texture can go only for not being
  // drawn, not because the bitmap was released.
  once->visible = false;  // still alive, no longer drawn
  // At 24 frames a second ten seconds are 240 frames; 300 go well past that.
  for (int i = 0; i < 300; ++i) r->render(*stage);
  EXPECT_EQ(r->texture_count(), 1u) << "only the picture still on screen keeps its texture";
  once->visible = true;
  r->render(*stage);
  EXPECT_EQ(r->texture_count(), 2u);
  EXPECT_EQ(at(11, 1).r, 5) << "drawn again from its own pixels";
  EXPECT_EQ(at(1, 1).r, 9);
}

TEST_F(Offscreen, LargeTexturesNotDrawnForASecondAreDroppedSmallOnesStay) {
  // A frame of an animation, trimmed, and a small icon, both shown once.
  auto big = std::make_shared<Bitmap>();
  big->width = 640;
  big->height = 360;
  // Width and height stay the full picture's size while rgba holds only the 400 x 300 rectangle.
  // Drawn at the origin, it fills x 100 to 499 and y 20 to 319, which the four edge checks below
  // probe.
  big->trimmed = true;
  big->trim_x = 100;
  big->trim_y = 20;
  big->trim_w = 400;
  big->trim_h = 300;
  big->rgba.assign(static_cast<std::size_t>(400) * 300 * 4, 200);
  // Only the alpha bytes change to 255, so the colour 200 reads back unblended.
  for (std::size_t i = 3; i < big->rgba.size(); i += 4) big->rgba[i] = 255;
  auto frame = stage->add_child(std::make_shared<Picture>(big));
  auto icon = stage->add_child(std::make_shared<Picture>(solid(4, 4, 5, 5, 5)));
  r->render(*stage);
  EXPECT_EQ(r->texture_count(), 2u);
  EXPECT_EQ(at(99, 20).r, 0) << "left of the stored rectangle nothing is drawn";
  EXPECT_EQ(at(100, 20).r, 200);
  EXPECT_EQ(at(499, 319).r, 200);
  EXPECT_EQ(at(500, 319).r, 0);
  frame->visible = false;
  icon->visible = false;
  // 60 frames are 2.5 seconds at 24 a second: enough for the large texture's limit of one second,
  // far short of the ten seconds the small one has.
  for (int i = 0; i < 60; ++i) r->render(*stage);
  EXPECT_EQ(r->texture_count(), 1u) << "the large texture is gone, the small one kept";
  frame->visible = true;
  r->render(*stage);
  EXPECT_EQ(at(100, 20).r, 200) << "made again when drawn again";
}

// A picture made of parts (a trimmed one among them, and one made of parts
// itself) draws the pixels of the whole picture that untrimmed() gives, plain,
// mirrored, flipped and see-through; its pieces' textures go as a large
// picture's do.
TEST_F(Offscreen, APictureMadeOfPartsDrawsAsItsWholePicture) {
  // Makes a pattern that differs by position and seed, so a shifted or swapped part shows. Every
  // fifth pixel is fully transparent and the rest have alpha 128 to 255, which puts blending to
  // the test too.
  auto piece = [](int w, int h, std::uint8_t seed) {
    auto b = std::make_shared<Bitmap>();
    b->width = w;
    b->height = h;
    b->rgba.resize(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < b->rgba.size(); i += 4) {
      b->rgba[i] = static_cast<std::uint8_t>(seed + i);
      b->rgba[i + 1] = static_cast<std::uint8_t>(seed * 3 + i / 7);
      b->rgba[i + 2] = 90;
      b->rgba[i + 3] = static_cast<std::uint8_t>((i / 4) % 5 == 0 ? 0 : 128 + (i / 4) % 128);
    }
    return b;
  };
  auto trimmed = std::make_shared<Bitmap>(*piece(30, 20, 40));
  trimmed->trimmed = true;
  trimmed->trim_x = 50;
  trimmed->trim_y = 70;
  trimmed->trim_w = 30;
  trimmed->trim_h = 20;
  // The copied pixels remain 30 x 20; only the outer size grows, so they now sit at (50, 70) in a
  // 100 x 100 picture.
  trimmed->width = 100;
  trimmed->height = 100;
  auto inner = std::make_shared<Bitmap>();
  inner->width = 60;
  inner->height = 50;
  inner->parts = {{piece(20, 10, 7), 0, 0}, {piece(10, 30, 9), 45, 15}};
  auto whole = std::make_shared<Bitmap>();
  whole->width = 400;
  whole->height = 300;
  // No two parts' pixels overlap. The trimmed one lands at 200 + 50 and 150 + 70, so its first
  // pixel is (250, 220) in the whole.
  whole->parts = {{piece(380, 180, 1), 10, 5}, {trimmed, 200, 150}, {inner, 330, 240}};
  ASSERT_TRUE(whole->complete());
  const BitmapRef flat = untrimmed(whole);
  ASSERT_EQ(flat->rgba.size(), static_cast<std::size_t>(400) * 300 * 4);
  // That first pixel has alpha 0, so this also holds untrimmed() to keeping the colour under
  // transparent pixels.
  EXPECT_EQ(flat->rgba[(static_cast<std::size_t>(220) * 400 + 250) * 4 + 2], 90) << "the trimmed part in place";
  stage->add_child(std::make_shared<Shape>(0, 0, 640, 360, 0x336699));
  auto pic = stage->add_child(std::make_shared<Picture>(whole));
  struct Case {
    const char* name;
    double sx, sy, alpha;
  };
  for (const Case& c :
       {Case{"plain", 1, 1, 1}, Case{"mirrored", -1, 1, 1}, Case{"flipped", 1, -1, 0.6}, Case{"both", -1, -1, 0.3}}) {
    SCOPED_TRACE(c.name);
    pic->scale_x = c.sx;
    pic->scale_y = c.sy;
    // A negative scale draws leftwards or upwards from the position, so the origin moves by the
    // picture's size: 520 - 400 = 120 and 330 - 300 = 30. All four cases cover the same area.
    pic->x = c.sx < 0 ? 520 : 120;
    pic->y = c.sy < 0 ? 330 : 30;
    pic->alpha = c.alpha;
    // The pass before left the flat bitmap set, so the parts must be put back first.
    pic->set_bitmap(whole);
    r->render(*stage);
    const auto parts_drawn = r->read_pixels();
    pic->set_bitmap(flat);
    r->render(*stage);
    // Compared as a bool, so a mismatch does not print two frames of 921,600 bytes.
    EXPECT_TRUE(parts_drawn == r->read_pixels());
  }
  pic->set_bitmap(whole);
  r->render(*stage);
  // Four pieces hold pixels, two directly and two inside inner, and the flat picture drawn in the
  // loop adds the fifth. The backdrop shape has no texture, or the count could not reach 0 below.
  EXPECT_GE(r->texture_count(), 5u);
  pic->visible = false;
  for (int i = 0; i < 60; ++i) r->render(*stage);
  EXPECT_EQ(r->texture_count(), 0u) << "the pieces of a large picture go after a second";
}

TEST(RenderBenchmark, ThreeHundredPicturesAndFiftyTextFields) {
  auto r = Renderer::create_offscreen(640, 360);
  ASSERT_TRUE(r);
  auto stage = std::make_shared<Stage>();
  stage->add_child(std::make_shared<Shape>(0, 0, 640, 360, 0x203040));
  std::vector<BitmapRef> sheets;
  for (int i = 0; i < 49; ++i) {
    auto b = std::make_shared<Bitmap>();
    b->width = 32;
    b->height = 48;
    b->rgba.resize(32 * 48 * 4);
    for (std::size_t k = 0; k < b->rgba.size(); k += 4) {
      b->rgba[k] = static_cast<std::uint8_t>(i * 5);
      b->rgba[k + 1] = static_cast<std::uint8_t>(k);
      b->rgba[k + 2] = 120;
      b->rgba[k + 3] = (k / 4) % 7 == 0 ? 0 : 255;  // some transparency
    }
    sheets.push_back(b);
  }
  for (int i = 0; i < 300; ++i) {
    // 300 pictures share 49 bitmaps, so each bitmap is drawn six or seven times a frame.
    auto p = stage->add_child(std::make_shared<Picture>(sheets[i % 49]));
    // The ranges keep each 32 x 48 picture whole on the screen: at most 607 + 32 = 639 and 311 +
    // 48 = 359.
    p->x = (i * 37) % 608;
    p->y = (i * 53) % 312;
    if (i % 10 == 0) p->alpha = 0.6;
  }
  std::vector<TextFieldRef> texts;
  for (int i = 0; i < 50; ++i) {
    TextFormat f;
    f.size = 12 + (i % 3) * 6;
    auto t = stage->add_child(std::make_shared<TextField>(f, "Lv " + std::to_string(i) + " 英雄 英雄"));
    t->set_width(120);
    t->set_height(30);
    t->x = (i * 71) % 520;
    t->y = (i * 29) % 330;
    if (i % 2) t->set_glow(GlowFilter{});
    texts.push_back(t);
  }
  // Returns the median, the 99th percentile and the maximum of 120 frame times, which after
  // sorting are entries 60, 118 and 119.
  auto measure = [&](int changing_texts) {
    std::vector<double> ms;
    for (int frame = 0; frame < 130; ++frame) {
      // Texts change before the clock starts, so only what render() does about them is timed. With
      // k below 7, frame * 7 + k never repeats within a run, so no earlier text can be reused.
      for (int k = 0; k < changing_texts; ++k) texts[k]->set_text(std::to_string(frame * 7 + k));
      const auto t0 = std::chrono::steady_clock::now();
      r->render(*stage);
      const auto t1 = std::chrono::steady_clock::now();
      // The first 10 frames are left out, since they include making the textures.
      if (frame >= 10) ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    return std::vector<double>{ms[ms.size() / 2], ms[ms.size() * 99 / 100], ms.back()};
  };
  const auto still = measure(0);
  const auto moving = measure(5);
  std::printf("[ figure ] 300 pictures + 50 text fields, software, 640x360: median %.2f ms, p99 %.2f ms, max %.2f ms\n",
              still[0], still[1], still[2]);
  std::printf("[ figure ] the same with 5 texts changing every frame: median %.2f ms, p99 %.2f ms, max %.2f ms\n",
              moving[0], moving[1], moving[2]);
  std::printf("[ figure ] draw calls %d, textures %zu\n", r->draw_calls(), r->texture_count());
  // The target is 5 ms; the times are figures (bench/draw.sh takes their
  // median over runs), never a pass or a fail.
}
