// A long headless session: stage after stage, won or lost, with the home visited now and then; resident memory stays
// flat.
//
// The number of battles is TOLLENMARK_SOAK_BATTLES (30 by default, the CI
// form); for the figures run it by hand, e.g.
//   TOLLENMARK_SOAK_BATTLES=300 ./test_game --gtest_filter='Soak*'
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "adventure/sp_atk_mc.hpp"
#include "platform/sound.hpp"
#include "road_fixture.hpp"
#include "support/sanitizer.hpp"
#include "ui/message_many.hpp"

namespace {

// Shadow memory and the quarantine of freed blocks: resident size says nothing
// under AddressSanitizer (gcc's or clang's).
constexpr bool sanitized = test_support::address_sanitizer_on;

// Allowed rise of resident memory from the tenth battle to the last: the
// allocator's working set settles within a few pages, a leak per battle
// (a stage's monster pictures, a screen's tree) shows well above it.
constexpr long growth_kib = 4 * 1024;

int soak_battles() {
  const char* v = std::getenv("TOLLENMARK_SOAK_BATTLES");
  const int n = v ? std::atoi(v) : 0;
  return n > 0 ? n : 30;
}

struct Soak : RoadTest {
  // Odd battles try the first open stage not yet won; even battles replay
  // the won stages in turn (experience, and every location's monsters).
  static std::pair<int, int> next_stage(int battle) {
    std::vector<std::pair<int, int>> won;
    for (int l = 1; l <= Stagee::location_num; ++l)
      for (int s = 1; s <= Stagee::stage_count_arr[static_cast<std::size_t>(l)]; ++s) {
        const auto& st = Stagee::stage_stat_arr[static_cast<std::size_t>(l)][static_cast<std::size_t>(s)];
        if (st.pass_yn)
          won.emplace_back(l, s);
        else if (st.app_yn && battle % 2 == 1)
          return {l, s};
      }
    if (won.empty()) return {1, 1};
    return won[static_cast<std::size_t>(battle / 2) % won.size()];
  }
  // A new game from the hero choice to the stage list of location 1, the
  // first-time tutorials read on the way.
  void new_game_to_location_1() {
    start();
    new_game_to_the_map();
    ASSERT_FALSE(HasFatalFailure());
    enter_location(1);
  }
  // From the stage list to the list of another location, through the map.
  void move_to(int location) {
    ASSERT_TRUE(click("Game_stage_mc/sp_btn_back"));
    frames(1);
    ASSERT_TRUE(until_shown("Game_map_mc", 5));
    settle();
    close_tutorial();
    enter_location(location);
  }
};

TEST_F(Soak, StageAfterStageMemoryStaysFlat) {
  const int battles = soak_battles();
  new_game_to_location_1();
  ASSERT_FALSE(HasFatalFailure());
  // TOLLENMARK_SOAK_CSV names a file for one line per battle.
  const char* csv_path = std::getenv("TOLLENMARK_SOAK_CSV");
  std::ofstream csv;
  if (csv_path) {
    csv.open(csv_path);
    csv << "battle,location,stage,won,frames,rss_kib,peak_kib\n";
  }

  int won = 0, lost = 0, furthest = 0;
  long frames_total = 0;
  road::Memory at_tenth{};
  std::vector<long> rss;
  for (int b = 1; b <= battles; ++b) {
    // Every fifth battle the points of the level-ups are spent at home.
    if (b % 5 == 0) {
      spend_points_at_home(b % 10 == 0 ? 1 : 2);
      ASSERT_FALSE(HasFatalFailure()) << "at battle " << b;
    }
    const auto [l, s] = next_stage(b);
    if (l != Stagee::now_location) {
      move_to(l);
      ASSERT_FALSE(HasFatalFailure()) << "at battle " << b;
    }
    // An hour passes: the list's TP display fills TP from the clock.
    plat::Clock::shift_wall(3600000);
    frames(13);
    enter_stage(s);
    ASSERT_FALSE(HasFatalFailure()) << "at battle " << b << " (location " << l << ", stage " << s << ")";
    const road::Battle_end end = fight();
    if (end.reached && !end.won && lost == 0) screenshot("14_defeat");
    if (end.reached) leave_battle();
    ASSERT_FALSE(HasFatalFailure()) << "at battle " << b << " (location " << l << ", stage " << s << ")";
    ASSERT_TRUE(end.reached) << "battle " << b << " (location " << l << ", stage " << s << ") never ended";
    (end.won ? won : lost)++;
    furthest = std::max(furthest, l * 10 + s);
    frames_total += end.frames;
    const road::Memory m = road::memory_now();
    rss.push_back(m.rss_kib);
    if (b == 10) at_tenth = m;
    if (csv.is_open())
      csv << b << ',' << l << ',' << s << ',' << end.won << ',' << end.frames << ',' << m.rss_kib << ',' << m.peak_kib
          << std::endl;
  }
  const road::Memory last = road::memory_now();

  std::printf("soak: %d battles (%d won, %d lost), furthest location %d stage %d, %ld battle frames\n", battles, won,
              lost, furthest / 10, furthest % 10, frames_total);
  std::printf("soak: resident KiB after battle 1 %ld, battle 10 %ld, last %ld; peak %ld\n", rss.front(),
              at_tenth.rss_kib, last.rss_kib, last.peak_kib);
  EXPECT_GT(won, 0);
  if (sanitized) GTEST_SKIP() << "the battles were played; resident memory under the sanitizers says nothing";
  if (battles > 10) {
    // Textures of pictures not drawn for a while are dropped and made again,
    // so the resident size moves with what was last on screen: growth is a
    // size above the highest of the first ten battles.
    long plateau = 0, highest = 0;
    for (std::size_t i = 0; i < 10 && i < rss.size(); ++i) plateau = std::max(plateau, rss[i]);
    for (std::size_t i = 10; i < rss.size(); ++i) highest = std::max(highest, rss[i]);
    EXPECT_LE(highest - plateau, growth_kib) << "resident memory grows after the tenth battle";
  }
}

// The ceiling of resident memory over a start-up, a first battle and then
// every special attack's animation as a battle plays it (each picture for
// two frames), four back to back as a team can fire them, then a pause of
// two seconds, until all sixteen have been drawn: headless, and with the
// (dummy) sound device open, so that every sound is held as in a window.
// The peak is the process's: each case wants a process of its own, as
// ctest runs it (a game started before in the same process stays counted).
struct Ceiling_case {
  const char* name;
  bool sound_device;
  long ceiling_kib;
  friend void PrintTo(const Ceiling_case& c, std::ostream* os) { *os << c.name; }
};

struct Ceiling : Soak, ::testing::WithParamInterface<Ceiling_case> {};

TEST_P(Ceiling, PeakResidentMemoryUnderTheCeiling) {
  if (sanitized) GTEST_SKIP() << "resident memory under the sanitizers says nothing";
  sound_device = GetParam().sound_device;
  if (sound_device && !std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
  new_game_to_location_1();
  if (sound_device) { ASSERT_FALSE(plat::Sound::silent()) << "no sound device, not even the dummy one"; }
  ASSERT_FALSE(HasFatalFailure());
  const road::Battle_end end = play_stage(1);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(end.reached);
  for (int id = 1; id <= 16; ++id) {
    auto sp = std::make_shared<Sp_atk_mc>(id);
    main->add_child(sp);
    for (int i = 1; i <= Sp_atk_mc::picture_count(id); ++i) {
      sp->show_pic(i);
      frames(2);
    }
    sp->finish();
    main->remove_child(sp);
    if (id % 4 == 0) frames(48);
  }
  const road::Memory m = road::memory_now();
  std::printf("peak resident memory: %ld KiB (%.1f MiB), resident now %ld KiB, textures %.1f MiB\n", m.peak_kib,
              m.peak_kib / 1024.0, m.rss_kib, app->renderer()->texture_bytes() / 1048576.0);
  EXPECT_LT(m.peak_kib, GetParam().ceiling_kib) << "peak resident memory, KiB";
}

INSTANTIATE_TEST_SUITE_P(Runs, Ceiling,
                         ::testing::Values(Ceiling_case{"headless", false, 95 * 1024},
                                           Ceiling_case{"dummy_sound_device", true, 110 * 1024}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
