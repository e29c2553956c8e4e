// The three generated language files: well-formed, complete, and the fixed texts exact.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "localisation/lang_keys.hpp"

namespace {

// One generated language file with the values its xliff and file elements must carry. The tests
// take these expectations from the table below instead of deriving them from the file name.
struct Lang_file {
  const char* name;
  const char* xml_lang;
  const char* source_language;
};

// The order counts: the plain tests further down take files[0] as Traditional Chinese, files[1] as
// Simplified Chinese and files[2] as English, so a new language belongs at the end.
const Lang_file files[] = {
    {"tollenmark_zh_tw.xml", "zh-tw", "ZH_TW"},
    {"tollenmark_zh_cn.xml", "zh-tw", "ZH_CN"},
    {"tollenmark_en.xml", "en", "EN"},
};

// GoogleTest finds this by argument-dependent lookup and prints the file name for a parameter;
// without it a failure would show the raw bytes of three pointers.
void PrintTo(const Lang_file& f, std::ostream* os) { *os << f.name; }

// Binary mode keeps the bytes as stored, which the byte order mark check depends on. A file that
// cannot be opened gives an empty string, not an exception, so the caller has to test for that.
std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string path_of(const Lang_file& f) { return std::string(TOLLENMARK_RUNTIME_DIR) + "/lang/" + f.name; }

// resname -> source text, in file order; duplicates reported.
std::map<std::string, std::string> units(const Lang_file& f, std::vector<std::string>* dups = nullptr) {
  // The map iterates in key order, whatever order the units have in the file.
  std::map<std::string, std::string> out;
  pugi::xml_document doc;
  // A file that cannot be loaded looks the same as one without units: an empty map. Tests that
  // look up expected keys then fail on each of them, while a test that only walks the map has
  // nothing to check.
  if (!doc.load_file(path_of(f).c_str())) return out;
  // pugixml answers a missing child with a null node whose children are an empty range, so a wrong
  // structure also ends in an empty map and needs no checks on the way.
  for (pugi::xml_node u : doc.child("xliff").child("file").child("body").children("trans-unit")) {
    std::string key = u.attribute("resname").value();
    // emplace leaves an existing entry alone, so the first text of a repeated key wins. Every
    // further occurrence is reported: a key that stands three times appears twice in dups.
    if (!out.emplace(key, u.child("source").child_value()).second && dups) dups->push_back(key);
  }
  return out;
}

// The text of key in a file's units, "<missing>" when it has none.
std::string text(const std::map<std::string, std::string>& m, const std::string& key) {
  auto it = m.find(key);
  return it == m.end() ? std::string("<missing>") : it->second;
}

// Each TEST_P on this class runs once per language file, under the suite name
// AllLanguages/LangFiles. The plain TEST cases named LangFiles do not use the class and run once,
// comparing the files with each other or with fixed tables.
class LangFiles : public ::testing::TestWithParam<Lang_file> {};

TEST_P(LangFiles, WellFormedXliffWithByteOrderMark) {
  const Lang_file& f = GetParam();
  const std::string bytes = read_all(path_of(f));
  ASSERT_FALSE(bytes.empty()) << path_of(f) << " is missing";
  // The compare further down starts at offset 3 and would throw std::out_of_range on a shorter
  // string, so this has to end the test.
  ASSERT_GE(bytes.size(), 3u);
  EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
  // 38 is the length of the declaration, which must follow the three mark bytes at once, with no
  // blank or line break between.
  EXPECT_EQ(bytes.compare(3, 38, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), 0);

  pugi::xml_document doc;
  // The mark is skipped by hand because it was checked above. parse_declaration keeps the XML
  // declaration as a node of its own, which is why the root is then fetched with document_element
  // and not as the first child.
  pugi::xml_parse_result r = doc.load_string(bytes.c_str() + 3, pugi::parse_default | pugi::parse_declaration);
  ASSERT_TRUE(r) << r.description() << " at " << r.offset;
  pugi::xml_node root = doc.document_element();
  EXPECT_STREQ(root.name(), "xliff");
  EXPECT_STREQ(root.attribute("version").value(), "1.0");
  EXPECT_STREQ(root.attribute("xml:lang").value(), f.xml_lang);
  pugi::xml_node file = root.child("file");
  ASSERT_TRUE(file);
  EXPECT_STREQ(file.attribute("datatype").value(), "plaintext");
  EXPECT_STRNE(file.attribute("original").value(), "");
  EXPECT_STREQ(file.attribute("source-language").value(), f.source_language);
  EXPECT_TRUE(file.child("header"));
  // The header has to be there and has to be empty, as in <header/>.
  EXPECT_FALSE(file.child("header").first_child());
  ASSERT_TRUE(file.child("body"));
  // The default parse flags drop comments and whitespace between elements, so what is left here is
  // the elements themselves, and one that is not a trans-unit fails.
  for (pugi::xml_node u : file.child("body").children()) {
    EXPECT_STREQ(u.name(), "trans-unit");
    EXPECT_STRNE(u.attribute("resname").value(), "");
    // the text is plain characters, one source element, no markup
    pugi::xml_node src = u.child("source");
    ASSERT_TRUE(src) << u.attribute("resname").value();
    // Inline tags fail here, and so does a CDATA section, which pugixml reports as a node type of
    // its own. A source without any text passes; EveryKeyHasAText catches that.
    for (pugi::xml_node c : src.children()) EXPECT_EQ(c.type(), pugi::node_pcdata);
  }
  std::vector<std::string> dups;
  units(f, &dups);
  // The message is only evaluated when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(dups.empty()) << "duplicate unit " << dups.front();
}

// Every key the game reads has a real text. Until all name-table sources
// exist this names the keys still missing.
TEST_P(LangFiles, EveryKeyHasAText) {
  const auto texts = units(GetParam());
  // Keys without a unit and keys whose text is blank are collected apart and reported in one go,
  // so a single run shows the whole gap.
  std::vector<std::string> missing, empty;
  for (const auto& k : all_text_keys()) {
    auto it = texts.find(k);
    if (it == texts.end())
      missing.push_back(k);
    else if (it->second.find_first_not_of(" \n") == std::string::npos)
      empty.push_back(k);
  }
  // Caps the output at 40 keys: with 45 missing it prints 40 lines and then "... and 5 more".
  auto list = [](const std::vector<std::string>& keys) {
    std::ostringstream s;
    for (std::size_t i = 0; i < keys.size() && i < 40; ++i) s << "\n  " << keys[i];
    if (keys.size() > 40) s << "\n  ... and " << keys.size() - 40 << " more";
    return s.str();
  };
  EXPECT_TRUE(missing.empty()) << GetParam().name << " lacks " << missing.size() << " keys:" << list(missing);
  EXPECT_TRUE(empty.empty()) << GetParam().name << " has " << empty.size() << " empty texts:" << list(empty);
}

// The counterpart of EveryKeyHasAText: together they hold the keys of a file equal to the key
// list. A misspelled resname fails in both, as an unknown key here and as a missing one there.
TEST_P(LangFiles, NoKeyTheGameDoesNotRead) {
  for (const auto& [key, text] : units(GetParam())) EXPECT_TRUE(is_text_key(key)) << key;
}

INSTANTIATE_TEST_SUITE_P(AllLanguages, LangFiles, ::testing::ValuesIn(files), [](const auto& info) {
  std::string n = info.param.name;
  // "tollenmark_" has 11 characters and ".xml" has 4, so 15 come off in total:
  // "tollenmark_zh_tw.xml" has 20 and leaves 5, "zh_tw". A file name of another pattern would need
  // another cut, as test names must be unique and hold only letters, digits and underscores.
  return n.substr(11, n.size() - 15);  // "zh_tw", "zh_cn", "en"
});

// The texts that stand as they are in every language, spacing and spelling included.
TEST(LangFiles, FixedTextsExact) {
  struct Fixed {
    const char* key;
    const char* en;
    const char* zh_tw;
    const char* zh_cn;
  };
  const Fixed fixed[] = {
      {"IDS_TEXT_EXIT_YN", "Are you sure to exit?", "確定要離開嗎?", "确定要离开吗?"},
      {"IDS_TEXT_SELL_YN", "Are you sure to sell all?", "確定要賣出嗎?", "确定要卖出吗?"},
      {"IDS_TEXT_YES", "Yes", "是", "是"},
      {"IDS_TEXT_CHOOSE_LANG", "Choose a language", "選擇語言", "选择语言"},
      {"IDS_TEXT_NEED_GEM", "Need more gem !", "需要更多寶石", "需要更多宝石"},
      {"IDS_TEXT_RANK_GAME", "Left some good comment, you will get 10 gems rewards", "給個好評吧! 會有10個寶石獎勵哦!",
       "给个好评吧! 会有10个宝石奖厉哦!"},
      {"IDS_TEXT_WEB", "You can link to author's Facebook to discussion or report bug",
       "可透過下面按鈕連結至遊戲FB聯繫作者或回報bug", "可透过下面按钮连結至游戏FB联系作者或回報bug"},
      {"IDS_TEXT_ADJ_VOLUME", "Adjust the volume", "調整音量", "调整音量"},
      {"IDS_TEXT_TEAM", "TEAM", "隊伍", "队伍"},
      {"IDS_TEXT_ITEM", "ITEM", "道具", "道具"},
      {"IDS_TEXT_EQ", "ARMS", "裝備", "装备"},
      {"IDS_TEXT_COLLECTION", "COLLECTION", "收集", "收集"},
      {"IDS_TEXT_SETTING", "SETTING", "設定", "设定"},
      {"IDS_TEXT_SHOP", "SHOP", "商店", "商店"},
      {"IDS_TEXT_BATTLE", "BATTLE", "戰鬥", "战斗"},
      {"IDS_TEXT_ADJ_TEAM", "ADJUST", "調整隊伍", "调整队伍"},
      {"IDS_TEXT_CANCEL_ADJUST", "CANCEL", "取消調整", "取消调整"},
      {"IDS_TEXT_RELEASE_HERO", "RELEASE", "解放", "解放"},
      {"IDS_TEXT_CANCEL_RELEASE", "CANCEL", "取消解放", "取消解放"},
      {"IDS_TEXT_STAGE_ITEM", "Treasure", "關卡秘寶", "关卡秘宝"},
      {"IDS_TEXT_RELEASE_CHECK", "Release", "確定解放", "确定解放"},
  };
  // Each file is parsed once, before the loop, and every row is looked up in the maps.
  const auto tw = units(files[0]);
  const auto cn = units(files[1]);
  const auto en = units(files[2]);
  for (const Fixed& f : fixed) {
    SCOPED_TRACE(f.key);
    // text() turns an absent key into "<missing>", so the row fails with a readable value and the
    // remaining rows are still checked.
    EXPECT_EQ(text(en, f.key), f.en);
    EXPECT_EQ(text(tw, f.key), f.zh_tw);
    EXPECT_EQ(text(cn, f.key), f.zh_cn);
  }
}

// Texts of our own that a reading of all three languages mended: what each
// now says where it said something wrong.
TEST(LangFiles, MendedTextsSayWhatTheGameDoes) {
  const auto tw = units(files[0]);
  const auto cn = units(files[1]);
  const auto en = units(files[2]);
  // The item board has one list switch.
  EXPECT_EQ(text(en, "IDS_TEXT_NEW_5_1"),
            "Here are your items and skill books. Tap the switch button to change the list.");
  EXPECT_EQ(text(tw, "IDS_TEXT_NEW_5_1"), "這裡是你的道具與技能書，按切換按鈕就能切換清單。");
  EXPECT_EQ(text(cn, "IDS_TEXT_NEW_5_1"), "这里是你的道具与技能书，按切换按钮就能切换清单。");
  // An attribute's power counts against the monsters of the attribute it
  // beats, as the skill texts say.
  struct Power {
    const char* key;
    const char* en;
    const char* zh_tw;
  };
  // Water beats fire, fire earth, earth wind, wind thunder and thunder water, which closes the
  // ring; light and darkness beat each other. A change to these relations in the game has to be
  // followed here and in all three files.
  const Power powers[] = {
      {"WATER", "Water power: more damage to fire monsters.", "水屬性攻擊力：對火屬性魔物造成更多傷害。"},
      {"FIRE", "Fire power: more damage to earth monsters.", "火屬性攻擊力：對土屬性魔物造成更多傷害。"},
      {"EARTH", "Earth power: more damage to wind monsters.", "土屬性攻擊力：對風屬性魔物造成更多傷害。"},
      {"WIND", "Wind power: more damage to thunder monsters.", "風屬性攻擊力：對雷屬性魔物造成更多傷害。"},
      {"THUNDER", "Thunder power: more damage to water monsters.", "雷屬性攻擊力：對水屬性魔物造成更多傷害。"},
      {"LIGHT", "Light power: more damage to darkness monsters.", "光屬性攻擊力：對暗屬性魔物造成更多傷害。"},
      {"DARKNESS", "Darkness power: more damage to light monsters.", "暗屬性攻擊力：對光屬性魔物造成更多傷害。"},
  };
  for (const Power& p : powers) {
    // The table holds only the end of the key: "WATER" stands for IDS_TEXT_DSC_ATT_WATER.
    const std::string key = std::string("IDS_TEXT_DSC_ATT_") + p.key;
    EXPECT_EQ(text(en, key), p.en);
    EXPECT_EQ(text(tw, key), p.zh_tw);
    // For Simplified Chinese only the common ending is required, so the attribute names in front
    // of it are not pinned by this check.
    EXPECT_NE(text(cn, key).find("魔物造成更多伤害。"), std::string::npos) << key;
  }
  // Names that read as what they are.
  EXPECT_EQ(text(en, "IDS_TEXT_SKILL_NAME_152"), "Weakness Ward I");
  EXPECT_EQ(text(en, "IDS_TEXT_SHOP_ITEM_NAME_15"), "Rare Book Draw x5");
  EXPECT_EQ(text(en, "IDS_TEXT_SHOP_ITEM_NAME_18"), "Rare Hero Summon x5");
  EXPECT_EQ(text(tw, "IDS_TEXT_HERO_NAME_44"), "利維亞");
  EXPECT_EQ(text(cn, "IDS_TEXT_HERO_NAME_44"), "利维亚");
}

// A notice in Chinese is a sentence and ends as one; English keeps one
// spelling, the American one of "armor".
TEST(LangFiles, NoticesEndAsSentencesAndEnglishSpellsOneWay) {
  // regex_match has to cover the whole key, so DSC_ counts only directly after IDS_TEXT_:
  // IDS_TEXT_DSC_ATT_FIRE is a notice, IDS_TEXT_SKILL_DSC_1 is not.
  const std::regex notice(
      "IDS_TEXT_(DSC_.*|NO_TEAM_HERO|SAVE_.*|GET_RELEASE_ITEM|GET_REMOVE_ITEM|NEED_SKILL_SPACE|"
      "ALREADY_HAVE_SKILL|HAVE_BETTER_SKILL)");
  for (const Lang_file* f : {&files[0], &files[1]}) {
    for (const auto& [key, t] : units(*f)) {
      if (!std::regex_match(key, notice)) continue;
      bool ends = false;
      // Each of these full-width marks takes three bytes in UTF-8, hence the comparison of the
      // last three. The size test comes first because t.size() - 3 would wrap around on a shorter
      // text.
      for (const char* end : {"。", "！", "？"}) ends = ends || (t.size() >= 3 && t.compare(t.size() - 3, 3, end) == 0);
      EXPECT_TRUE(ends) << f->name << " " << key << ": " << t;
    }
  }
  // The open ends around the first group also catch longer words such as "armoured" or
  // "favourite"; defence and centre count as whole words only.
  const std::regex british("\\b(\\w*(colour|armour|favour|honour|behaviour)\\w*|[Dd]efence|centre|travell\\w*)\\b");
  for (const auto& [key, t] : units(files[2])) EXPECT_FALSE(std::regex_search(t, british)) << key << ": " << t;
}

// A label to which a screen adds ":" must not bring one of its own.
TEST(LangFiles, LabelsFollowedByAColonHaveNone) {
  const char* labels[] = {"IDS_TEXT_ATTRIBUTE", "IDS_TEXT_DAMAGE",   "IDS_TEXT_HEAL",
                          "IDS_TEXT_CD",        "IDS_TEXT_DURATION", "IDS_TEXT_EFFECT"};
  for (const auto& f : files) {
    const auto texts = units(f);
    for (const char* key : labels) {
      auto it = texts.find(key);
      // ASSERT because the iterator is dereferenced next; it ends the test, so later labels and
      // files are not looked at after a missing key.
      ASSERT_NE(it, texts.end()) << f.name << " " << key;
      const std::string& t = it->second;
      ASSERT_FALSE(t.empty());
      EXPECT_NE(t.back(), ':') << f.name << " " << key;
      // back() sees a single byte and cannot recognise the full-width colon, which has three, so
      // that one is searched for in the whole text.
      EXPECT_EQ(t.find("："), std::string::npos) << f.name << " " << key;
    }
  }
}

}  // namespace
