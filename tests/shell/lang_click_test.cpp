// The language chooser on the title: switching the texts, names and title pictures.
#include "shell/lang_click.hpp"
#include "game_fixture.hpp"
#include "heroes/hero.hpp"
#include "localisation/lang.hpp"
#include "pictures/open_pic.hpp"
#include "platform/picture.hpp"
#include "shell/open.hpp"

namespace {

// A row counts as ticked when it has a child named choice_square_2. A null row or one that is not
// a container gives false, so the checks for true also prove that the row exists.
bool ticked(GameTest&, plat::DisplayObject* row) {
  auto* c = dynamic_cast<plat::Container*>(row);
  return c && c->child_by_name("choice_square_2");
}

}  // namespace

class LangClickTest : public GameTest {
protected:
  // Leaves the chooser open over the title. The frame after the tap must run before the box is
  // looked for.
  void open_chooser() {
    start();
    to_title();
    click("btn_set_lang");
    frames(1);
    ASSERT_TRUE(main->Loading_op->Loading_lang_click);
  }
  // Rows are numbered like Lang::which_lang: in these tests 1 is Traditional Chinese, 2 Simplified
  // Chinese and 3 English, the language ticked at the start.
  plat::DisplayObject* row(int i) { return find("lang_" + std::to_string(i)); }
  plat::Picture* title_pic() { return dynamic_cast<plat::Picture*>(find("title")); }
};

// While the box is open only its own texts and tick are checked; the title's picture, button and
// language name are looked at after it closes.
TEST_F(LangClickTest, ChoosingALanguageRetextsTheBoxThenTheTitle) {
  open_chooser();
  EXPECT_FALSE(title_shown()) << "START cannot be tapped while the chooser is open";
  EXPECT_TRUE(shows_text("Choose a language"));
  EXPECT_TRUE(ticked(*this, row(3)));
  EXPECT_FALSE(ticked(*this, row(2)));

  // The tap only begins the change. Texts may be checked once lang_waiting() is false again, and
  // one more frame lets the box redraw with them.
  click("lang_2");
  EXPECT_TRUE(Main::lang_waiting());
  ASSERT_TRUE(until([] { return !Main::lang_waiting(); }, 50));
  frames(1);
  EXPECT_EQ(Lang::which_lang, 2);
  EXPECT_TRUE(shows_text("选择语言"));
  EXPECT_TRUE(ticked(*this, row(2)));
  EXPECT_FALSE(ticked(*this, row(3)));
  // The catalogue names follow the language.
  ASSERT_GE(Hero::base_hero_arr.size(), 2u);
  // Hero names are copied into the catalogue, so loading the language is not enough: the catalogue
  // has to be filled again.
  EXPECT_EQ(Hero::base_hero_arr[1].namee, Lang::hero_name_arr[1]);
  EXPECT_FALSE(title_shown()) << "the box stays open after a choice";

  click("cancel_x");
  frames(1);
  EXPECT_FALSE(main->Loading_op->Loading_lang_click);
  ASSERT_TRUE(title_shown());
  EXPECT_TRUE(shows_text("简体中文"));
  EXPECT_EQ(title_pic()->bitmap(), Open_pic::title_zh_cn_pic);
  auto* start_btn = dynamic_cast<plat::Container*>(find("btn_start"));
  ASSERT_TRUE(start_btn);
  // The button is a container whose first child is its picture, so a new child placed beneath it
  // would break this line.
  EXPECT_EQ(std::dynamic_pointer_cast<plat::Picture>(start_btn->child_at(0))->bitmap(), Open_pic::btn_start_zh_cn_pic);
}

TEST_F(LangClickTest, ClosingWithoutChoosingRedrawsTheSameTitle) {
  open_chooser();
  // A tap on the cover beside the board goes no further than the box.
  int heard = 0;
  // Listens on the title that holds the chooser. A tap that bubbled out of the box would raise the
  // count, and the chooser must also stay open.
  main->Loading_op->on_click([&heard](plat::Event&) { ++heard; });
  app->stage().pointer_down(5, 5);
  app->stage().pointer_up(5, 5);
  EXPECT_EQ(heard, 0);
  EXPECT_TRUE(main->Loading_op->Loading_lang_click);
  click("cancel_x");
  frames(1);
  ASSERT_TRUE(title_shown());
  EXPECT_EQ(title_pic()->bitmap(), Open_pic::title_en_pic);
  EXPECT_TRUE(shows_text("English"));
}

// The second tap comes before any frame has run, while the first load is still waiting. The result
// must be 2, the first choice, and not 1.
TEST_F(LangClickTest, ASecondRowTappedWhileLoadingIsIgnored) {
  open_chooser();
  click("lang_2");
  click("lang_1");
  ASSERT_TRUE(until([] { return !Main::lang_waiting(); }, 50));
  EXPECT_EQ(Lang::which_lang, 2);
}

// The wait must not depend on the box that began it. The title already shows the new picture and
// language name when the box closes, before the test waits for the load; the loaded texts and hero
// names are checked after the wait.
TEST_F(LangClickTest, ClosingWhileLoadingLeavesTheWaitToMain) {
  open_chooser();
  click("lang_1");
  click("cancel_x");
  frames(1);
  EXPECT_FALSE(main->Loading_op->Loading_lang_click);
  ASSERT_TRUE(title_shown());
  EXPECT_EQ(title_pic()->bitmap(), Open_pic::title_zh_tw_pic);
  EXPECT_TRUE(shows_text("繁體中文"));
  ASSERT_TRUE(until([] { return !Main::lang_waiting(); }, 50));
  EXPECT_EQ(Lang::text_choose_lang, "選擇語言");
  EXPECT_EQ(Hero::base_hero_arr[1].namee, Lang::hero_name_arr[1]);
}
