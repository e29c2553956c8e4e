// Every text of every language laid into the field that shows it, in its format, width and height: none runs out of its
// box or past its lines. Captions that the game sets smaller to fit are listed, not failed.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <regex>
#include <string>
#include <vector>

#include "formats/text.hpp"
#include "localisation/lang_keys.hpp"
#include "platform/fonts.hpp"
#include "platform/text_field.hpp"
#include "platform/xliff.hpp"

namespace {

// A field of the game: the keys it shows, its format, the width of its box
// and, for a wrapped field, the height its lines must stay within. A
// one-line field (height 0) never wraps; a caption set smaller to fit its
// plate (shrinks) is listed when it does, not failed. extra is what the
// screen adds to the text (a label's ":").
struct Field {
  const char* where;
  const char* keys;  // a pattern over the key after "IDS_TEXT_"
  const plat::TextFormat* format;
  double width;
  double height = 0;
  bool shrinks = false;
  const char* extra = "";
};

const std::vector<Field>& fields() {
  using T = Text;
  static const std::vector<Field> all = {
      // Boxes over the stage: notices (400 x 150 board, 10 pixels inside),
      // questions (the Yes row takes the board's last 40 pixels), the gem and
      // TP box (300 x 150), the tutorial strip (two lines) and the loading card.
      {"notice",
       "DSC_.*|NO_TEAM_HERO|SAVE_.*|GET_RELEASE_ITEM|GET_REMOVE_ITEM|NEED_SKILL_SPACE|ALREADY_HAVE_SKILL|"
       "HAVE_BETTER_SKILL",
       &T::textfo20_whi, 380, 130},
      {"question", "EXIT_YN|SELL_YN|UPGRADE_SKILL_YN|RANK_GAME", &T::textfo20_whi, 375, 100},
      {"question's Yes", "YES", &T::textfo20_whi, 380},
      {"gem and TP box", "NEED_GEM|NEED_MORE_TP", &T::textfo18_whi, 275, 100},
      {"gem and TP box's Yes", "YES", &T::textfo18_whi, 280},
      {"tutorial strip", "NEW_\\d+_\\d+", &T::textfo18_whi, 560, 57},
      {"loading card", "HINT_\\d+", &T::textfo20_whi, 400, 100},
      // The home menu's labels: at most two lines inside the entry's face
      // (4 pixels inside its 50); a label they cannot hold at 18 pixels is
      // set smaller (the home menu's tests hold where it then stands).
      {"home menu", "TEAM|ITEM|EQ|COLLECTION|SETTING|SHOP|BATTLE", &T::textfo18_whi, 74, 46, true},
      // Buttons on the 90 x 30 plate.
      {"list switch", "ITEM_NORMAL|ITEM_SKILL", &T::textfo16_whi, 86, 0, true},
      {"collection tab", "STAGE_ITEM|SKILL|HERO", &T::textfo18_whi, 86, 0, true},
      {"team board button", "ADJ_TEAM|CANCEL_ADJUST|RELEASE_HERO|CANCEL_RELEASE|RELEASE_CHECK|REMOVE", &T::textfo18_whi,
       90},
      {"arms board button", "CHANGE_WEAPON|CHANGE_ARMOR|SELL_ALL", &T::textfo16_whi, 90},
      // Battle buttons (120 pixels) and lines across the stage.
      {"battle button", "BACK|BATTLE_CONTINUE|BATTLE_LEAVE", &T::textfo18_whi, 120},
      {"treasure line", "GET_TREASURE_STAR_\\d", &T::textfo18_whi, 640},
      {"hero choice title", "CHOOSE_CHAR", &T::textfo20_whi, 640},
      {"TP line", "RECOVER_FULL", &T::textfo18_whi, 250},
      // Settings pages (370-pixel panel, 10 pixels inside).
      {"settings title", "CHOOSE_LANG|ADJ_VOLUME", &T::textfo18_whi, 350},
      {"settings page", "WEB", &T::textfo18_whi, 350, 100},
      // Labels and lines of the boards and the hero info block.
      {"team board row 5", "ATTRIBUTE", &T::textfo18_whi, 170 - 24 - 4, 0, false, ":"},
      // The hero info block on the 400-pixel board of the hero choice: its
      // lines stand 170 pixels apart.
      {"hero info line", "DAMAGE", &T::textfo18_whi, 170, 0, false, ":175%"},
      {"hero info line", "HEAL", &T::textfo18_whi, 170, 0, false, ":30% MHP"},
      {"hero info line", "CD", &T::textfo18_whi, 170, 0, false, ":39s"},
      {"hero info line", "DURATION", &T::textfo18_whi, 170, 0, false, ":10s"},
      {"effect line", "EFFECT|SKILL_LV", &T::textfo16_whi, 250, 0, false, ": +10"},
      {"collection line", "PERFECT_DEGREE", &T::textfo18_whi, 300, 0, false, "  100%"},
      // Names and descriptions.
      {"team board header", "HERO_NAME_\\d+", &T::textfo20_whi, 150},
      {"hero info block", "HERO_SKILL_NAME_\\d+", &T::textfo18_whi, 380},
      {"hero info block", "HERO_SKILL_SP_NAME_\\d+", &T::textfo18_whi, 170},
      {"item board row", "SKILL_NAME_\\d+", &T::textfo14_whi, 205 - 35 - 2 - 20, 0, true},
      {"skill board cell", "SKILL_NAME_\\d+", &T::textfo14_whi, 146},
      {"item board details", "SKILL_DSC_\\d+", &T::textfo16_whi, 350, 105},
      {"skill board details", "SKILL_DSC_\\d+", &T::textfo18_whi, 610, 76},
      {"arms board details", "WEAPON_NAME_\\d+|ARMOR_NAME_\\d+", &T::textfo20_whi, 358},
      {"item board details", "ITEM_NAME_\\d+", &T::textfo20_whi, 360},
      {"item board details", "ITEM_DSC_\\d+", &T::textfo16_whi, 350, 120},
      {"shop details", "SHOP_ITEM_NAME_\\d+", &T::textfo20_whi, 350, 32},
      {"shop details", "SHOP_ITEM_DSC_\\d+", &T::textfo20_whi, 350, 105},
      {"stage list", "LOCATION_NAME_\\d+", &T::textfo24_ori, 400},
      {"collection details", "STAGE_ITEM_\\d+", &T::textfo20_whi, 560},
      {"collection row", "STAGE_ITEM_\\d+", &T::textfo14_whi, 286},
      {"collection details", "STAGE_ITEM_DSC_\\d+", &T::textfo18_whi, 570, 100},
      // The monster information board (180 x 100): the race left of the
      // attribute icon, the attacks on the line at its foot.
      {"monster info", "RACE_.*", &T::textfo14_whi, 140},
      {"monster info", "ATT_ACCATK|MULTI_ACCATK|STAT_.*_ACCATK", &T::textfo14_whi, 170, 25},
      // The battle's skill popups on a figure: a monster's attack (100 wide)
      // and a hero's skill (90 wide), wrapped in a box of 25 pixels that
      // grows with its text; two lines at the most.
      {"monster popup", "ATT_ACCATK|MULTI_ACCATK|STAT_.*_ACCATK", &T::textfo12_whi, 100, 34},
      {"hero popup", "SKILL_NAME_\\d+", &T::textfo12_whi, 90, 34},
  };
  return all;
}

struct Laid {
  double width, height;
  int lines;
};

// The text in a field as the game makes it: its format applied after the
// text, wrapped at the field's width when it has a height, sized to itself.
Laid lay(const Field& f, const std::string& text) {
  plat::TextField t(*f.format, text + f.extra);
  if (f.height > 0) {
    t.set_word_wrap(true);
    t.set_width(f.width);
  }
  t.set_auto_size(plat::TextField::AutoSize::left);
  t.set_format(*f.format);
  // Lines are drawn 2 pixels below the box's top; the last one must end inside it.
  return {t.box_width(), t.text_height() + 2, t.num_lines()};
}

const char* const codes[] = {"zh-TW", "zh-CN", "en"};

struct TextFit : ::testing::TestWithParam<const char*> {
  void SetUp() override {
    Text::set_text();
    plat::Fonts::set_language(GetParam());
  }
  void TearDown() override { plat::Fonts::set_language("zh-TW"); }
};

TEST_P(TextFit, EveryTextStaysInsideTheFieldThatShowsIt) {
  ASSERT_TRUE(plat::Fonts::available());
  const auto file =
      plat::load_xliff(std::filesystem::path(TOLLENMARK_RUNTIME_DIR) / plat::language_file_for_code(GetParam()));
  ASSERT_TRUE(file.ok) << file.error;
  std::vector<std::regex> patterns;
  for (const Field& f : fields()) patterns.emplace_back(f.keys);
  int smaller = 0;
  for (const std::string& key : all_text_keys()) {
    auto it = file.strings.find(key);
    ASSERT_NE(it, file.strings.end()) << key;
    const std::string name = key.substr(std::string("IDS_TEXT_").size());
    bool shown = false;
    for (std::size_t i = 0; i < fields().size(); ++i) {
      if (!std::regex_match(name, patterns[i])) continue;
      shown = true;
      const Field& f = fields()[i];
      const Laid l = lay(f, it->second);
      const std::string what = key + " in the " + f.where + ": " + it->second;
      const bool over = f.height > 0 ? l.height > f.height : l.width > f.width;
      if (over && f.shrinks) {
        ++smaller;
        std::cout << "  set smaller: " << GetParam() << " " << what << " (" << l.width << " x " << l.height
                  << " px for " << f.width << " x " << f.height << ")\n";
      } else if (f.height > 0) {
        EXPECT_LE(l.height, f.height) << what << " (" << l.lines << " lines)";
      } else {
        EXPECT_LE(l.width, f.width) << what;
      }
    }
    EXPECT_TRUE(shown) << key << " has no field in the table";
  }
  RecordProperty("set_smaller", smaller);
}

INSTANTIATE_TEST_SUITE_P(AllLanguages, TextFit, ::testing::ValuesIn(codes), [](const auto& info) {
  std::string n = info.param;
  for (char& c : n)
    if (c == '-') c = '_';
  return n;
});

}  // namespace
