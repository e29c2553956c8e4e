// Language files: well-formed, malformed, missing, with and without a BOM,
// and hostile files beyond the loader's bounds.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/paths.hpp"
#include "platform/picture_loader.hpp"
#include "platform/xliff.hpp"
#include "support/sanitizer.hpp"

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
  struct Case {
    const char* what;
    std::string text;
  };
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

namespace {
// A language file around body, which goes between <body> and </body>.
std::string xliff_with_body(const std::string& body) {
  return std::string(kBom) +
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xliff version=\"1.0\" xml:lang=\"en\">"
         "<file datatype=\"plaintext\" original=\"build.xml\" source-language=\"EN\"><header></header><body>" +
         body + "</body></file></xliff>\n";
}

// One unit whose source holds text inside n nested <tag> elements.
std::string nested_unit(int n, const std::string& tag, const std::string& text = "x") {
  std::string body = "<trans-unit resname=\"IDS_DEEP\"><source>";
  body.reserve(body.size() + static_cast<std::size_t>(n) * (2 * tag.size() + 5) + 64);
  for (int i = 0; i < n; ++i) body += "<" + tag + ">";
  body += text;
  for (int i = 0; i < n; ++i) body += "</" + tag + ">";
  return body + "</source></trans-unit>";
}

// count units each holding a text of bytes letters.
std::string long_units(int count, std::size_t bytes) {
  std::string body;
  for (int i = 0; i < count; ++i)
    body += "<trans-unit resname=\"IDS_LONG_" + std::to_string(i) + "\"><source>" + std::string(bytes, 'a') +
            "</source></trans-unit>";
  return body;
}

// The process's high-water mark of resident memory, in KiB.
long peak_kib() {
  long kib = 0;
  if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, f))
      if (std::strncmp(line, "VmHWM:", 6) == 0) kib = std::strtol(line + 6, nullptr, 10);
    std::fclose(f);
  }
  return kib;
}
}  // namespace

// Files a broken disk, a sync tool or a hostile hand can leave in lang/:
// each is refused with its reason, quickly and without crashing (a loader
// that recursed once per nested element overflowed its thread's stack, one
// that kept every text whole grew to gigabytes).
TEST_F(XliffTest, HostileFilesAreRefusedWithTheirReason) {
  const std::size_t text_max = plat::xliff_max_text_bytes;
  const std::string half(text_max / 2 + 1, 'b');
  struct Case {
    const char* what;
    std::function<std::string()> make;
    const char* reason;  // part of the error
  };
  const Case cases[] = {
      // Both larger than any language file may be.
      {"300,000 elements nested in one source", [] { return xliff_with_body(nested_unit(300000, "ph")); },
       "larger than"},
      {"1,000,000 nested <g>", [] { return xliff_with_body(nested_unit(1000000, "g")); }, "larger than"},
      // Within the size bound, far deeper than any file of the game.
      {"140,000 nested <g> under the size bound", [] { return xliff_with_body(nested_unit(140000, "g")); },
       "nested deeper than"},
      {"100,000 <g> never closed",
       [] {
         std::string open;
         for (int i = 0; i < 100000; ++i) open += "<g>";
         return xliff_with_body("<trans-unit resname=\"IDS_OPEN\"><source>" + open);
       },
       ""},
      // Forty long texts: beyond the file bound, or each beyond the text
      // bound in a file that fits; a text is measured over all its pieces.
      {"40 texts of 100 KB", [] { return xliff_with_body(long_units(40, 100000)); }, "larger than"},
      {"40 texts just above the text bound", [&] { return xliff_with_body(long_units(40, text_max + 1)); },
       "longer than"},
      {"a text above the bound in pieces",
       [&] {
         return xliff_with_body("<trans-unit resname=\"IDS_PIECES\"><source>" + half + "<g>" + half +
                                "</g></source></trans-unit>");
       },
       "IDS_PIECES is longer than"},
  };
  const long peak_before = peak_kib();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = plat::load_xliff(write("hostile.xml", c.make()));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.strings.empty());
    EXPECT_NE(r.error.find("hostile.xml"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
  }
  // The largest of these files is 7 MB; none may cost more than a few times its bound.
  if (!test_support::address_sanitizer_on) {
    EXPECT_LT(peak_kib() - peak_before, 64 * 1024) << "KiB of resident memory more at the peak";
  }
}

TEST_F(XliffTest, FilesAtTheBoundsAreRead) {
  const std::size_t text_max = plat::xliff_max_text_bytes;
  // xliff, file, body, trans-unit and source are five levels.
  const int inline_max = plat::xliff_max_depth - 5;
  auto r = plat::load_xliff(
      write("edge.xml", xliff_with_body(nested_unit(inline_max, "g", "deep") + long_units(1, text_max))));
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.strings["IDS_DEEP"], "deep");
  EXPECT_EQ(r.strings["IDS_LONG_0"].size(), text_max);
  r = plat::load_xliff(write("edge.xml", xliff_with_body(nested_unit(inline_max + 1, "g", "deep"))));
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("nested deeper than"), std::string::npos) << r.error;

  // A file of exactly the size bound is read; one byte more is refused.
  std::string body = long_units(1, 10);
  std::string file = xliff_with_body(body);
  file.insert(file.size() - 1, std::string(plat::xliff_max_file_bytes - file.size(), ' '));
  ASSERT_EQ(file.size(), plat::xliff_max_file_bytes);
  r = plat::load_xliff(write("edge.xml", file));
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.strings["IDS_LONG_0"], std::string(10, 'a'));
  r = plat::load_xliff(write("edge.xml", file + " "));
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("larger than"), std::string::npos) << r.error;
}

TEST(XliffCodes, EachCodeHasItsFileAndEverythingElseIsEnglish) {
  struct Case {
    const char* code;
    const char* file;
  };
  for (auto c : {Case{"zh-TW", "lang/tollenmark_zh_tw.xml"}, Case{"zh-CN", "lang/tollenmark_zh_cn.xml"},
                 Case{"en", "lang/tollenmark_en.xml"}, Case{"zh-tw", "lang/tollenmark_en.xml"},
                 Case{"zh", "lang/tollenmark_en.xml"}, Case{"fr", "lang/tollenmark_en.xml"},
                 Case{"", "lang/tollenmark_en.xml"}, Case{"../../etc/passwd", "lang/tollenmark_en.xml"}})
    EXPECT_EQ(plat::language_file_for_code(c.code), c.file) << c.code;
}

}  // namespace
