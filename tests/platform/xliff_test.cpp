// Language files: well-formed, malformed, missing, with and without a BOM.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/paths.hpp"
#include "platform/picture_loader.hpp"
#include "platform/xliff.hpp"

namespace fs = std::filesystem;

namespace {

const char kBom[] = "\xEF\xBB\xBF";

// A file laid out like the game's own: header, body, units with varying spacing.
const char kWellFormed[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<xliff version=\"1.0\" xml:lang=\"zh-tw\">\n"
    "  <file datatype=\"plaintext\" original=\"build.xml\" source-language=\"ZH_CN\">\n"
    "    <header></header>\n"
    "    <body>\n"
    "      <trans-unit resname=\"IDS_TEXT_EXIT_YN\"><source>Are you sure to exit?</source></trans-unit>\n"
    "\t<trans-unit  resname=\"IDS_TEXT_YES\" id=\"7\">\n\n   <source>确定</source>\n</trans-unit>\n"
    "      <trans-unit resname=\"IDS_TEXT_AMP\"><source>Fire &amp; Ice &lt;3&gt; 100%</source></trans-unit>\n"
    "      <trans-unit resname=\"IDS_TEXT_CDATA\"><source><![CDATA[a <b> c]]></source></trans-unit>\n"
    "      <trans-unit resname=\"IDS_TEXT_SPACE\"><source>  two  spaces </source></trans-unit>\n"
    "      <trans-unit resname=\"IDS_TEXT_EMPTY\"><source></source></trans-unit>\n"
    "      <trans-unit><source>no key, ignored</source></trans-unit>\n"
    "    </body>\n"
    "  </file>\n"
    "</xliff>\n";

class XliffTest : public ::testing::Test {
protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tm-xliff-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    plat::set_runtime_dir({});
    fs::remove_all(dir_);
  }
  fs::path write(const std::string& name, const std::string& text) {
    fs::create_directories((dir_ / name).parent_path());
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return dir_ / name;
  }
  fs::path dir_;
};

TEST_F(XliffTest, ReadsEveryUnitByResnameWithOrWithoutBom) {
  for (bool bom : {true, false}) {
    SCOPED_TRACE(bom ? "with BOM" : "without BOM");
    auto r = plat::load_xliff(write("f.xml", std::string(bom ? kBom : "") + kWellFormed));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.error.empty());
    EXPECT_EQ(r.strings.size(), 6u);
    EXPECT_EQ(r.strings["IDS_TEXT_EXIT_YN"], "Are you sure to exit?");
    EXPECT_EQ(r.strings["IDS_TEXT_YES"], "确定");
    EXPECT_EQ(r.strings["IDS_TEXT_AMP"], "Fire & Ice <3> 100%");
    EXPECT_EQ(r.strings["IDS_TEXT_CDATA"], "a <b> c");
    EXPECT_EQ(r.strings["IDS_TEXT_SPACE"], "  two  spaces ");
    ASSERT_EQ(r.strings.count("IDS_TEXT_EMPTY"), 1u);
    EXPECT_EQ(r.strings["IDS_TEXT_EMPTY"], "");
  }
}

TEST_F(XliffTest, MalformedFilesReportWhyAndNeverCrash) {
  struct Case { const char* what; std::string text; };
  const Case cases[] = {
      {"unclosed element", std::string(kBom) + "<xliff><file><body><trans-unit resname=\"A\"><source>x</source>"},
      {"mismatched tag", "<xliff><body></file></xliff>"},
      {"truncated in the middle", std::string(kWellFormed).substr(0, 300)},
      {"unquoted attribute", "<xliff><body><trans-unit resname=A><source>x</source></trans-unit></body></xliff>"},
      {"empty file", ""},
      {"only a BOM", kBom},
      {"binary", std::string("\x00\x01\x02\xff\xfe", 5)},
      {"another root", "<?xml version=\"1.0\"?><html><body/></html>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = plat::load_xliff(write("bad.xml", c.text));
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
    EXPECT_NE(r.error.find("bad.xml"), std::string::npos) << r.error;
  }
}

TEST_F(XliffTest, MissingFileIsAnErrorNotACrash) {
  auto r = plat::load_xliff(dir_ / "nope.xml");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("nope.xml"), std::string::npos);
  EXPECT_TRUE(r.strings.empty());
  EXPECT_FALSE(plat::load_xliff(dir_).ok);  // a folder is no file
}

TEST_F(XliffTest, AsynchronousLoadCompletesOnceThroughTheFrameDelivery) {
  plat::set_runtime_dir(dir_);
  write("lang/tollenmark_zh_cn.xml", std::string(kBom) + kWellFormed);
  int calls = 0, missing_calls = 0;
  plat::XliffResult got;
  plat::load_xliff_async(plat::language_file_for_code("zh-CN"), [&](plat::XliffResult r) {
    ++calls;
    got = std::move(r);
  });
  plat::load_xliff_async("lang/none.xml", [&](plat::XliffResult r) {
    ++missing_calls;
    EXPECT_FALSE(r.ok);
  });
  EXPECT_EQ(calls, 0);  // nothing runs before the delivery
  plat::deliver_picture_loads(true);
  plat::deliver_picture_loads(true);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(missing_calls, 1);
  EXPECT_EQ(plat::pending_picture_loads(), 0);
  ASSERT_TRUE(got.ok) << got.error;
  EXPECT_EQ(got.strings["IDS_TEXT_YES"], "确定");
}

TEST(XliffCodes, EachCodeHasItsFileAndEverythingElseIsEnglish) {
  struct Case { const char* code; const char* file; };
  for (auto c : {Case{"zh-TW", "lang/tollenmark_zh_tw.xml"}, Case{"zh-CN", "lang/tollenmark_zh_cn.xml"},
                 Case{"en", "lang/tollenmark_en.xml"}, Case{"zh-tw", "lang/tollenmark_en.xml"},
                 Case{"zh", "lang/tollenmark_en.xml"}, Case{"fr", "lang/tollenmark_en.xml"},
                 Case{"", "lang/tollenmark_en.xml"}, Case{"../../etc/passwd", "lang/tollenmark_en.xml"}})
    EXPECT_EQ(plat::language_file_for_code(c.code), c.file) << c.code;
}

}  // namespace
