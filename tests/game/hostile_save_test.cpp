// Hostile files in the save folder, as a player, a sync tool or a broken disk can leave them: the whole game
// starts from each to the title with nothing lost that was good, and keeps a damaged file once.
#include <fcntl.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/text_field.hpp"
#include "road_fixture.hpp"
#include "save/data.hpp"
#include "save/save_fixture.hpp"
#include "support/save_writer.hpp"
#include "ui/message_free.hpp"
#include "world/item.hpp"
#include "world/shop.hpp"
#include "world/weapon.hpp"

namespace {

using Json = plat::Json;
using test_support::Save_writer;

// The good game every row starts from: main hero 3, and balances no new game has.
constexpr int good_hero = 3;
constexpr int good_coins = 1234;
constexpr int good_gems = 56;

Save_writer good_save() {
  Save_writer w(good_hero);
  w.set_masked("coin_num", good_coins).set_masked("gem_num", good_gems);
  return w;
}

// The file text of w with the value of one key replaced by raw text.
std::string with_raw_value(Save_writer w, const std::string& key, const std::string& raw) {
  const std::string mark = "\"@@" + key + "@@\"";
  w.set(key, "@@" + key + "@@");
  std::string text = w.text();
  text.replace(text.find(mark), mark.size(), raw);
  return text;
}

// File rights hold for this thread while one lives, as they do for a player:
// the superuser's effective capabilities that pass over them are dropped
// (for another user rights hold anyway, and nothing changes).
class Rights_hold {
public:
  Rights_hold() {
    if (::syscall(SYS_capget, &head_, data_) != 0) return;
    saved_ = data_[0].effective;
    data_[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
    dropped_ = ::syscall(SYS_capset, &head_, data_) == 0;
  }
  ~Rights_hold() {
    if (!dropped_) return;
    data_[0].effective = saved_;
    ::syscall(SYS_capset, &head_, data_);
  }
  Rights_hold(const Rights_hold&) = delete;
  Rights_hold& operator=(const Rights_hold&) = delete;

private:
  __user_cap_header_struct head_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data_[2]{};
  std::uint32_t saved_ = 0;
  bool dropped_ = false;
};

// The name under which this process writes the save before renaming it in.
std::filesystem::path temp_of(const std::filesystem::path& file) {
  return file.string() + "." + std::to_string(::getpid()) + ".tmp";
}

class HostileSave;

struct Hostile_case {
  const char* name;
  // Lays the files into the save folder; returns the damaged bytes the row
  // expects to be kept once ("" when nothing in it is damaged).
  std::function<std::string(HostileSave&)> prepare;
  // What the started game must hold, checked at the title.
  std::function<void(HostileSave&)> check;
};

// Test names and failures show the row by its name.
void PrintTo(const Hostile_case& c, std::ostream* os) { *os << c.name; }

class HostileSave : public RoadTest, public ::testing::WithParamInterface<Hostile_case> {
protected:
  void TearDown() override {
    let_rights_go();
    RoadTest::TearDown();
    std::error_code ec;
    std::filesystem::remove(outside_file(), ec);
  }

public:
  using RoadTest::click;
  using RoadTest::frames;
  using RoadTest::restart;
  using RoadTest::shows_text;
  using RoadTest::start;
  using RoadTest::stop;
  using RoadTest::until_shown;

  std::filesystem::path main_file() const { return save_dir / "tollenmark_0.json"; }
  std::filesystem::path outside_file() const { return save_dir.string() + "_outside.txt"; }

  // The good game saved twice, so that its backup lies beside it.
  void lay_good_game() {
    good_save().write(save_dir);
    good_save().write(save_dir);
  }
  // The good game and its backup, then the main file replaced by text.
  std::string lay_damaged_main(const std::string& text) {
    lay_good_game();
    write_text(main_file(), text);
    return text;
  }

  // From the start of the process to the title; the wall time it took.
  double start_to_title() {
    const auto t0 = std::chrono::steady_clock::now();
    start();
    EXPECT_TRUE(until_shown("btn_start", 2000)) << "the title never showed";
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }

  // Files kept aside holding exactly these bytes: the folder's files but the
  // save and its backup (which, after a save, is the file the save replaced).
  int copies_of(const std::string& bytes) {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(save_dir))
      if (e.path() != main_file() && e.path().string() != main_file().string() + ".bak" && e.is_regular_file() &&
          read_text(e.path()) == bytes)
        ++n;
    return n;
  }

  // Rights hold on the game's thread (this one) from here to let_rights_go.
  void hold_rights() { rights_.emplace(); }
  void hold_rights_in_a_read_only_folder() {
    std::filesystem::permissions(save_dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    hold_rights();
  }
  // Gives the folder and the save their rights back and ends the hold.
  void let_rights_go() {
    rights_.reset();
    std::error_code ec;
    std::filesystem::permissions(save_dir, std::filesystem::perms::owner_all, ec);
    if (std::filesystem::exists(main_file(), ec))
      std::filesystem::permissions(main_file(),
                                   std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ec);
  }
  // Quits and starts again to the title.
  void restart_to_title() {
    restart();
    ASSERT_TRUE(until_shown("btn_start", 2000)) << "the title never showed";
  }

  // Regular files kept aside as copies of damaged saves.
  std::vector<std::filesystem::path> kept_copies() {
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(save_dir)) {
      const std::string n = e.path().filename().string();
      if (e.is_regular_file() && (n.find(".corrupt-") != std::string::npos || n.find(".damaged-") != std::string::npos))
        out.push_back(e.path());
    }
    return out;
  }
  // The folder's entries whose names start with prefix.
  std::vector<std::filesystem::path> starting(const std::string& prefix) {
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(save_dir))
      if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
    return out;
  }

  // The executable on this save folder, playing script, with these entries
  // added to its environment and its stderr kept in a file; not waited for.
  struct Game_process {
    pid_t pid = -1;
    std::filesystem::path script, errors;
  };
  Game_process spawn_game(const std::string& script, std::vector<std::string> env_extra, const std::string& tag) {
    Game_process g;
    g.script = save_dir.string() + "_" + tag + "_script.txt";
    g.errors = save_dir.string() + "_" + tag + "_stderr.txt";
    write_text(g.script, script);
    const std::string exe = (std::filesystem::path(TOLLENMARK_RUNTIME_DIR) / "tollenmark").string();
    const std::string dir = save_dir.string(), script_path = g.script.string(), errors = g.errors.string();
    std::vector<std::string> env;
    bool preloads = false;
    for (const std::string& e : env_extra) preloads = preloads || e.rfind("LD_PRELOAD=", 0) == 0;
    for (char** e = environ; *e; ++e)
      if (!preloads || std::string(*e).rfind("ASAN_OPTIONS=", 0) != 0) env.push_back(*e);
    if (preloads) {
      // The sanitizers' runtime wants to come first; the preloaded library leaves it alone.
      const char* asan = std::getenv("ASAN_OPTIONS");
      env.push_back(std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") + "verify_asan_link_order=0");
    }
    for (std::string& e : env_extra) env.push_back(std::move(e));
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    fflush(nullptr);
    g.pid = fork();
    if (g.pid == 0) {
      // Only async-signal-safe calls between fork and exec.
      const int devnull = open("/dev/null", O_WRONLY);
      const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(devnull, 1);
      dup2(err, 2);
      const char* argv[] = {exe.c_str(), "--headless", "--fake-clock",      "--seed", "1", "--lang", "en", "--save-dir",
                            dir.c_str(), "--script",   script_path.c_str(), nullptr};
      execve(exe.c_str(), const_cast<char**>(argv), envp.data());
      _exit(127);
    }
    return g;
  }
  // Waits for the process (killed after a guard of two minutes, which only
  // a hang reaches); its wait status and its stderr.
  std::pair<int, std::string> wait_game(const Game_process& g) {
    int status = -1;
    for (int waited_ms = 0; g.pid > 0; waited_ms += 10) {
      if (waitpid(g.pid, &status, WNOHANG) == g.pid) break;
      if (waited_ms == 120000) {
        ADD_FAILURE() << "the game never ended; killed";
        kill(g.pid, SIGKILL);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::string errors = read_text(g.errors);
    std::error_code ec;
    std::filesystem::remove(g.script, ec);
    std::filesystem::remove(g.errors, ec);
    return {status, errors};
  }

  // Plays a script on the executable with this save folder, its written
  // files limited to fsize bytes; the wait status.
  int run_game(const std::string& script, rlim_t fsize) {
    const std::filesystem::path file = save_dir.string() + "_script.txt";
    write_text(file, script);
    const std::string exe = (std::filesystem::path(TOLLENMARK_RUNTIME_DIR) / "tollenmark").string();
    const std::string dir = save_dir.string(), script_path = file.string();
    fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
      // Only async-signal-safe calls between fork and exec.
      const rlimit rl{fsize, fsize};
      setrlimit(RLIMIT_FSIZE, &rl);
      const int devnull = open("/dev/null", O_WRONLY);
      dup2(devnull, 1);
      dup2(devnull, 2);
      execl(exe.c_str(), exe.c_str(), "--headless", "--fake-clock", "--seed", "1", "--save-dir", dir.c_str(),
            "--script", script_path.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = -1;
    if (pid > 0) waitpid(pid, &status, 0);
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return status;
  }

private:
  std::optional<Rights_hold> rights_;

public:
  // Closes every notice of the stack with its OK button.
  void close_notices() {
    for (int guard = 0; guard < 10 && shown("Msg_free/sp_ok"); ++guard) {
      EXPECT_TRUE(click("Msg_free/sp_ok"));
      frames(1);
    }
  }

  // The good game is the one in play.
  void expect_good_game() {
    EXPECT_TRUE(Data::saved_game_yn());
    EXPECT_EQ(Hero::main_char_idd, good_hero);
    EXPECT_EQ(Shop::coins(), good_coins);
    EXPECT_EQ(Shop::gems(), good_gems);
    ASSERT_EQ(Hero::team_arr.size(), 5u);
    EXPECT_EQ(Hero::team_arr[1].idd, good_hero);
    expect_playable();
  }

  // No shown text carries a number that overflowed on its way to text.
  void expect_sane_texts() {
    for (const std::string& t : texts()) {
      EXPECT_EQ(t.find("922337203685477"), std::string::npos) << t;
      EXPECT_EQ(t.find("inf"), std::string::npos) << t;
      EXPECT_EQ(t.find("nan"), std::string::npos) << t;
    }
  }
};

// Team hero values of ±1e308 in every layer, list and bonus, and the same in
// the game's reals: all accepted by the JSON, none by the game.
std::string lay_huge_values(HostileSave& t) {
  Save_writer w = good_save();
  Json& team = w.values()["team_arr"];
  const double big = 1e308;
  auto masked = [](double v) { return Save_writer::masked(v); };
  for (std::size_t slot = 1; slot <= 4; ++slot) {
    Json& h = team[slot];
    for (const char* layers : {"hp_arr", "atk_arr", "def_arr", "spd_arr"}) {
      // [1] + [2] far beyond any int, [3] + [4] cancelling: a strong hero.
      h[layers][1] = masked(big);
      h[layers][2] = masked(big);
      h[layers][3] = masked(big);
      h[layers][4] = masked(-big);
    }
    for (const char* list : {"hit_arr", "damage_bonus_arr", "cri_hit_rate_arr", "super_cri_hit_rate_arr", "att_arr",
                             "self_heal_arr", "heal_arr", "sigil_arr"})
      for (std::size_t i = 1; i < h[list].size(); ++i) h[list][i] = masked(big);
    for (const char* list : {"dodge_arr", "injure_debuff_arr", "injure_none_arr", "resi_att_arr", "resi_stat_arr"})
      for (std::size_t i = 1; i < h[list].size(); ++i) h[list][i] = masked(slot % 2 ? -big : big);
    for (std::size_t i = 0; i < h["race_killer_arr"].size(); ++i) h["race_killer_arr"][i] = masked(big);
    for (auto& row : h["for_effect_arr"])
      for (auto& cell : row)
        for (const char* f : {"atk", "def", "hit", "dodge", "heal_point", "heal_rate"})
          cell[f] = masked(slot % 2 ? big : -big);
    for (const char* f : {"exp_bonus", "sexp_chance", "arms_chance", "counter_atk", "multi_atk", "time_power",
                          "ap_plus", "sexp", "expp", "ap", "lv", "max_skill_num"})
      h[f] = masked(big);
    for (const char* f : {"coin_chance", "undead", "twice_active"}) h[f] = masked(-big);
    for (std::size_t i = 1; i < h["skill_arr"].size(); ++i) h["skill_arr"][i]["num"] = masked(big);
  }
  for (const char* bonus : {"stage_item_effect_coin", "stage_item_effect_exp", "stage_item_effect_suffered_damage",
                            "stage_item_effect_action_bar", "stage_item_effect_eq", "stage_item_effect_damage"})
    w.set_masked(bonus, big);
  for (const char* bonus :
       {"stage_item_effect_att_resi", "stage_item_effect_stat_resi", "stage_item_effect_sexp", "stage_item_effect_mhp"})
    w.set_masked(bonus, -big);
  w.set("tp_full_time", big);
  w.set_masked("now_tp", -big);
  w.set_masked("gem_num", big);
  // The plain int fields: counters, pieces worn by the main hero, a stack.
  for (const char* counter : {"hero_no", "weapon_no", "armor_no"}) w.set(counter, big);
  for (const char* list : {"weapon_arr", "armor_arr"})
    for (std::size_t i = 1; i < w.values()[list].size(); ++i) {
      Json& piece = w.values()[list][i];
      piece[std::string(list) == "weapon_arr" ? "atk" : "def"] = big;
      piece["lv"] = big;
    }
  team[1]["weapon"] = w.values()["weapon_arr"][1]["no"];
  w.values()["weapon_arr"][1]["eq_yn"] = true;
  team[1]["armor"] = w.values()["armor_arr"][1]["no"];
  w.values()["armor_arr"][1]["eq_yn"] = true;
  w.set("item_arr", Json::array({0, {{"idd", 1}, {"num", masked(big)}, {"new_yn", true}}}));
  t.lay_good_game();
  const std::string text = w.text();
  write_text(t.main_file(), text);
  return text;
}

// The notice of the start, sentence by sentence as the game joins them in English.
std::string notice(std::initializer_list<std::string> sentences) {
  std::string out;
  for (const std::string& s : sentences) out += (out.empty() ? "" : " ") + s;
  return out;
}

// The save text of the good game with a value under an unknown key.
std::string good_with(const std::string& key, const std::string& raw) { return with_raw_value(good_save(), key, raw); }

// A non-file planted in the place of a file the writer makes: moved aside
// once, on the first save, whole; the saves go on.
void lay_folder_at(HostileSave& t, const std::filesystem::path& place) {
  t.lay_good_game();
  std::error_code ec;
  std::filesystem::remove(place, ec);
  std::filesystem::create_directories(place);
  write_text(place / "inside.txt", "a player's file");
}
void expect_folder_moved_aside_once(HostileSave& t, const std::filesystem::path& place) {
  t.expect_good_game();
  for (int save = 1; save <= 2; ++save) {
    EXPECT_TRUE(Data::Save_game(Data::now_data)) << "save " << save;
    EXPECT_TRUE(plat::Store::wait_writes()) << "save " << save;  // the writer's thread moves the folder aside
    const auto aside = t.starting(place.filename().string() + ".corrupt-");
    ASSERT_EQ(aside.size(), 1u) << "save " << save;
    EXPECT_EQ(read_text(aside[0] / "inside.txt"), "a player's file");
  }
  EXPECT_FALSE(std::filesystem::is_directory(place));
  EXPECT_TRUE(std::filesystem::is_regular_file(t.main_file().string() + ".bak"));
}

// A save of one bad value: loaded, repaired, and a copy kept.
std::string one_bad_value(const std::string& which) {
  Save_writer w = good_save();
  w.set("gem_num", which);
  return w.text();
}

const Hostile_case kRows[] = {
    {"1_nested_100000_deep",
     [](HostileSave& t) {
       return t.lay_damaged_main(
           with_raw_value(good_save(), "team_arr", std::string(100000, '[') + std::string(100000, ']')));
     },
     [](HostileSave& t) {
       EXPECT_EQ(Data::store()->opened(), plat::Store::Opened::recovered_from_backup);
       t.expect_good_game();
     }},
    {"2_200000_unknown_keys",
     [](HostileSave& t) {
       // Written as text: the file is what a hostile folder holds, not what
       // the game's writer would make.
       std::string text = good_save().text();
       text.erase(text.find_last_of('}'));
       for (int k = 0; k < 200000; ++k) text += ",\n \"unknown_" + std::to_string(k) + "\": " + std::to_string(k);
       // Keys the game does not know are not damage: the game loads, tells
       // nothing and keeps no copy; its next save writes only its own keys.
       t.lay_damaged_main(text + "\n}\n");
       return std::string();
     },
     [](HostileSave& t) {
       EXPECT_FALSE(Data::load_notice_yn) << Data::load_notice_text();
       t.expect_good_game();
     }},
    {"3_100000_stacks_of_one_book",
     [](HostileSave& t) {
       // As many stacks as the store's bounds let a file hold.
       Save_writer w = good_save();
       Json books = Json::array({0});
       const Json stack = {{"idd", 100}, {"num", Save_writer::masked(1)}, {"new_yn", true}};
       for (int k = 0; k < 100000; ++k) books.push_back(stack);
       w.set("item_skill_arr", std::move(books));
       EXPECT_LT(w.text().size(), plat::Store::max_file_bytes);
       return t.lay_damaged_main(w.text());
     },
     [](HostileSave& t) {
       t.expect_good_game();
       ASSERT_EQ(Item::item_skill_arr.size(), 2u) << "one stack per id";
       EXPECT_EQ(Item::item_skill_arr[1].idd, 100);
       EXPECT_EQ(plain(Item::item_skill_arr[1].num), 100000);
       EXPECT_TRUE(Data::load_notice_yn);
     }},
    {"4_no_hard_links_killed_between_the_renames",
     [](HostileSave& t) {
       // What a kill leaves where link() fails, just before the new save is
       // renamed in: the last save in place, its backup made by copy, and the
       // new save written in full beside them. The main file is replaced in
       // one rename, so it is never missing.
       t.lay_good_game();
       std::filesystem::copy_file(t.main_file(), t.main_file().string() + ".bak",
                                  std::filesystem::copy_options::overwrite_existing);
       Save_writer newer = good_save();
       write_text(t.main_file().string() + ".tmp", newer.text());
       return std::string();
     },
     [](HostileSave& t) {
       EXPECT_FALSE(Data::load_notice_yn) << "nothing was damaged: " << Data::load_notice_text();
       t.expect_good_game();
     }},
    {"5_values_of_plus_minus_1e308", lay_huge_values,
     [](HostileSave&) {
       EXPECT_TRUE(Data::load_notice_yn);
       expect_playable();
       EXPECT_EQ(Hero::main_char_idd, good_hero);
       EXPECT_EQ(Shop::coins(), good_coins);
       for (std::size_t slot = 1; slot <= 4; ++slot) {
         const c_hero& h = Hero::team_arr[slot];
         for (const std::vector<Masked>* v : {&h.hp_arr, &h.atk_arr, &h.dodge_arr, &h.sigil_arr, &h.race_killer_arr})
           for (std::size_t i = 1; i < v->size(); ++i) EXPECT_LE(std::fabs(plain((*v)[i])), 2147483647.0);
         EXPECT_LE(plain(h.exp_bonus), 2147483647.0);
         EXPECT_GE(plain(h.coin_chance), -2147483647.0);
         EXPECT_GT(Main::Loading_func.stat_value(h.hp_arr), 0);
       }
       EXPECT_LE(Stagee::tp_full_time, 1e15);
       EXPECT_EQ(Shop::gems(), INT_MAX);
       EXPECT_EQ(Weapon::weapon_no, INT_MAX);
       ASSERT_GT(Weapon::weapon_arr.size(), 1u);
       EXPECT_EQ(Weapon::weapon_arr[1].atk, INT_MAX);
       EXPECT_TRUE(Weapon::weapon_arr[1].eq_yn);
       ASSERT_EQ(Item::item_arr.size(), 2u);
       EXPECT_EQ(plain(Item::item_arr[1].num), INT_MAX);
     }},
    {"6_tmp_a_link_to_a_file_outside",
     [](HostileSave& t) {
       t.lay_good_game();
       write_text(t.outside_file(), "outside");
       std::filesystem::create_symlink(t.outside_file(), temp_of(t.main_file()));
       return std::string();
     },
     [](HostileSave& t) {
       t.expect_good_game();
       Shop::add_coins(1);
       EXPECT_TRUE(Data::Save_game(Data::now_data));
       EXPECT_TRUE(read_text(t.outside_file()) == "outside") << "the save was written through the link";
       EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(t.main_file())));
       Shop::add_coins(-1);
     }},
    {"7_file_size_limit",
     [](HostileSave& t) {
       t.lay_good_game();
       return std::string();
     },
     [](HostileSave& t) {
       // The executable under a file-size limit below the save's size enters
       // a stage (which saves) and must tell that the save failed.
       // The save is written on its own thread, so its failure is told some
       // frames after the tap; the notice stays until it is closed.
       const auto limit = static_cast<rlim_t>(std::filesystem::file_size(t.main_file()) / 2);
       const int status = t.run_game(
           "until btn_start 2000\nclick btn_start\nuntil location_01 100\nframes 14\nclick location_01\n"
           "until stage_1/stage_num_text 48\nframes 14\nclick stage_1\n"
           "until-text \"" +
               Lang::text_save_failed + "\" 2400\n",
           limit);
       EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
       EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << "the failed save was not told";
       t.restart();
       EXPECT_TRUE(t.until_shown("btn_start", 2000));
       t.expect_good_game();
     }},
    {"8_a_fifo_in_place_of_the_save",
     [](HostileSave& t) {
       t.lay_good_game();
       std::filesystem::remove(t.main_file());
       EXPECT_EQ(mkfifo(t.main_file().c_str(), 0644), 0);
       return std::string();
     },
     [](HostileSave& t) { t.expect_good_game(); }},
    {"9_one_bad_value_started_five_times",
     [](HostileSave& t) {
       Save_writer w = good_save();
       w.set("gem_num", "lots");
       w.values()["team_arr"][1]["sigil_arr"][3] = "high";
       return t.lay_damaged_main(w.text());
     },
     [](HostileSave& t) {
       for (int start = 2; start <= 5; ++start) {
         t.restart();
         ASSERT_TRUE(t.until_shown("btn_start", 2000)) << "start " << start;
         EXPECT_TRUE(Data::load_notice_yn) << "start " << start;
       }
       EXPECT_EQ(Hero::main_char_idd, good_hero);
       EXPECT_EQ(Shop::coins(), good_coins);
       expect_playable();
     }},
    {"10_a_save_that_answers_try_again",
     [](HostileSave& t) {
       t.lay_good_game();
       return std::string();
     },
     [](HostileSave& t) {
       // The executable on a file system whose save answers "try again" to
       // every read: after a few tries it is unreadable, left as it is, and
       // the backup is played.
       const std::string before = read_text(t.main_file());
       const auto run = t.spawn_game(
           "until btn_start 2000\nclick btn_start\nuntil-text \"" +
               notice({Lang::text_save_unreadable, Lang::text_save_backup}) + "\" 100\n",
           {std::string("LD_PRELOAD=") + TOLLENMARK_SLOW_FS, "TM_EAGAIN_SUFFIX=/tollenmark_0.json"}, "eagain");
       const auto [status, errors] = t.wait_game(run);
       EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << errors;
       EXPECT_EQ(read_text(t.main_file()), before) << "an unreadable save is never replaced";
     }},
    {"11_one_value_past_the_bound",
     [](HostileSave& t) {
       std::string zeros = "0";
       for (std::size_t i = 0; i < plat::Store::max_values; ++i) zeros += ",0";
       return t.lay_damaged_main(good_with("unknown_list", "[" + zeros + "]"));
     },
     [](HostileSave& t) {
       EXPECT_EQ(Data::store()->opened(), plat::Store::Opened::recovered_from_backup);
       EXPECT_EQ(Data::load_notice_text(), notice({Lang::text_save_damaged_kept, Lang::text_save_backup}));
       t.expect_good_game();
     }},
    {"12_a_save_past_the_size_bound",
     [](HostileSave& t) {
       return t.lay_damaged_main(
           good_with("unknown_text", "\"" + std::string(plat::Store::max_file_bytes, 'x') + "\""));
     },
     [](HostileSave& t) {
       EXPECT_EQ(Data::store()->opened(), plat::Store::Opened::recovered_from_backup);
       t.expect_good_game();
     }},
    {"13_the_save_missing_beside_its_backup",
     [](HostileSave& t) {
       t.lay_good_game();
       std::filesystem::remove(t.main_file());
       return std::string();
     },
     [](HostileSave& t) {
       EXPECT_EQ(Data::load_notice_text(), notice({Lang::text_save_missing, Lang::text_save_backup}));
       EXPECT_TRUE(t.kept_copies().empty()) << "nothing was damaged, so nothing was kept";
       t.expect_good_game();
     }},
    {"14_the_save_not_readable_for_want_of_rights",
     [](HostileSave& t) {
       t.lay_good_game();
       std::filesystem::permissions(t.main_file(), std::filesystem::perms::none);
       t.hold_rights();
       return std::string();
     },
     [](HostileSave& t) {
       EXPECT_EQ(Data::load_notice_text(), notice({Lang::text_save_no_rights, Lang::text_save_backup}));
       EXPECT_TRUE(t.kept_copies().empty());
       t.expect_good_game();
       EXPECT_FALSE(Data::Save_game(Data::now_data)) << "a save the game cannot read is never replaced";
       t.let_rights_go();
       EXPECT_EQ(read_text(t.main_file()), good_save().text());
       t.restart_to_title();
       EXPECT_FALSE(Data::load_notice_yn) << Data::load_notice_text();
     }},
    {"15_damaged_in_a_folder_that_cannot_be_written",
     [](HostileSave& t) {
       const std::string damaged = t.lay_damaged_main("{\"version_num_1\": 1, \"cut");
       t.hold_rights_in_a_read_only_folder();
       return damaged;
     },
     [](HostileSave& t) {
       EXPECT_EQ(Data::load_notice_text(), notice({Lang::text_save_damaged_not_kept, Lang::text_save_backup}));
       EXPECT_TRUE(t.kept_copies().empty());
       EXPECT_EQ(read_text(t.main_file()), "{\"version_num_1\": 1, \"cut") << "left where it is";
       t.expect_good_game();
       // With the rights back the next start keeps it.
       t.let_rights_go();
       t.restart_to_title();
       EXPECT_EQ(Data::load_notice_text(), notice({Lang::text_save_damaged_kept, Lang::text_save_backup}));
     }},
    {"16_repaired_in_a_folder_that_cannot_be_written",
     [](HostileSave& t) {
       const std::string damaged = t.lay_damaged_main(one_bad_value("lots"));
       t.hold_rights_in_a_read_only_folder();
       return damaged;
     },
     [](HostileSave& t) {
       EXPECT_EQ(Data::load_notice_text(), Lang::text_save_repaired_not_kept);
       EXPECT_TRUE(t.kept_copies().empty());
       t.let_rights_go();
       t.restart_to_title();
       EXPECT_EQ(Data::load_notice_text(), Lang::text_save_repaired);
     }},
    {"17_both_damaged",
     [](HostileSave& t) {
       const std::string damaged = t.lay_damaged_main("{\"cut");
       write_text(t.main_file().string() + ".bak", "[\"not a save\"]");
       return damaged;
     },
     [](HostileSave& t) {
       EXPECT_EQ(Data::store()->opened(), plat::Store::Opened::reset_empty);
       EXPECT_EQ(Data::load_notice_text(),
                 notice({Lang::text_save_damaged_kept, Lang::text_save_backup_damaged_kept, Lang::text_save_reset}));
       EXPECT_EQ(t.starting("tollenmark_0.json.bak.corrupt-").size(), 1u);
       EXPECT_FALSE(Data::saved_game_yn());
       // The new game then plays from the hero choice, so the row's own
       // play below starts from a good game.
       t.lay_good_game();
       t.restart_to_title();
     }},
    {"18_a_folder_in_the_backups_place",
     [](HostileSave& t) {
       lay_folder_at(t, t.main_file().string() + ".bak");
       return std::string();
     },
     [](HostileSave& t) { expect_folder_moved_aside_once(t, t.main_file().string() + ".bak"); }},
    {"19_a_folder_in_the_temporary_files_place",
     [](HostileSave& t) {
       lay_folder_at(t, temp_of(t.main_file()));
       return std::string();
     },
     [](HostileSave& t) { expect_folder_moved_aside_once(t, temp_of(t.main_file())); }},
    {"20_fourteen_damaged_saves_in_turn",
     [](HostileSave& t) {
       t.lay_good_game();
       return std::string();
     },
     [](HostileSave& t) {
       // Damaged files kept aside and repaired saves copied, in turn: at
       // most the cap is kept, the oldest going first.
       std::vector<std::string> texts;
       for (int start = 0; start < 14; ++start) {
         texts.push_back(start % 2 ? "{\"cut " + std::to_string(start)
                                   : one_bad_value("lots " + std::to_string(start)));
         write_text(t.main_file(), texts.back());
         t.restart_to_title();
         EXPECT_TRUE(Data::load_notice_yn) << "start " << start;
         EXPECT_EQ(t.kept_copies().size(), std::min<std::size_t>(start + 1, plat::Store::max_kept_copies))
             << "start " << start;
       }
       for (int start = 0; start < 14; ++start)
         EXPECT_EQ(t.copies_of(texts[start]), start < 14 - plat::Store::max_kept_copies ? 0 : 1) << "start " << start;
       write_text(t.main_file(), good_save().text());
       t.restart_to_title();
     }},
};

}  // namespace

TEST_P(HostileSave, StartsToTheTitleWithNothingGoodLostAndKeepsTheDamagedFileOnce) {
  const Hostile_case& c = GetParam();
  const std::string damaged = c.prepare(*this);
  const double seconds = start_to_title();
  RecordProperty("seconds_to_title", std::to_string(seconds));
  std::printf("%s: %.2f s to the title\n", c.name, seconds);
  ASSERT_NO_FATAL_FAILURE(c.check(*this));
  if (!damaged.empty()) { EXPECT_EQ(copies_of(damaged), 1) << "the damaged file is kept once"; }
  expect_sane_texts();

  // Past the title the game plays on, and the next save loads clean.
  ASSERT_TRUE(click("btn_start"));
  frames(2);
  EXPECT_TRUE(until_shown("Game_map_mc", 50));
  expect_sane_texts();
  ASSERT_TRUE(Data::Save_game(Data::now_data));
  restart();
  ASSERT_TRUE(until_shown("btn_start", 2000));
  EXPECT_FALSE(Data::load_notice_yn) << Data::load_notice_text();
  expect_playable();
  if (!damaged.empty()) { EXPECT_EQ(copies_of(damaged), 1) << "the damaged file outlives the next save"; }
}

// The values of ±1e308 on the screens that turn them into text and into
// battle numbers: the team board, a battle to its end and its experience line.
TEST_F(HostileSave, HugeValuesPlayThroughTheTeamBoardAndABattle) {
  lay_huge_values(*this);
  start_to_title();
  to_flow();
  frames(2);
  close_notices();
  enter_location(0);
  ASSERT_TRUE(until_shown("Board_hero_mc", 5));
  close_tutorial();
  for (int slot = 1; slot <= 4; ++slot) {
    ASSERT_TRUE(click("team_1_00" + std::to_string(slot))) << slot;
    frames(2);
    expect_sane_texts();
  }
  ASSERT_TRUE(click("part_7"));
  frames(1);
  ASSERT_TRUE(until_shown("Game_map_mc", 5));
  settle();
  close_tutorial();
  enter_location(1);
  // TP, held at 0 from -1e308, comes back by the clock: the first count has
  // bounded the far full time to a minute a point.
  plat::Clock::shift_wall(3 * 3600 * 1000);
  frames(30);
  enter_stage(1);
  const road::Battle_end end = fight(true, 24 * 60 * 3);
  ASSERT_TRUE(end.reached) << "the battle never ended";
  // The experience line holds the gains as a whole number, whatever the bonuses.
  auto* exp = dynamic_cast<plat::TextField*>(find("exp_text"));
  ASSERT_NE(exp, nullptr);
  const std::string gained = exp->text().substr(exp->text().find(':') + 1);
  EXPECT_FALSE(gained.empty());
  EXPECT_EQ(gained.find_first_not_of("0123456789"), std::string::npos) << exp->text();
  expect_sane_texts();
  leave_battle();
  expect_playable();
}

// The road from the title into the first stage list and the stage, saving on the way; then frames enough for a
// signal to end it.
const std::string k_to_a_stage =
    "until btn_start 2000\nclick btn_start\nuntil location_01 100\nframes 14\nclick location_01\n"
    "until stage_1/stage_num_text 48\nframes 14\nclick stage_1\n";

// Two copies of the game on one save folder: the first holds the folder's
// lock as the executable takes it at start; the second, the executable
// started meanwhile to play into a stage (which saves), is refused with the
// reason and status 1 and writes nothing. The first's 200 saves all land,
// each a whole file that parses, read back while the second tries.
TEST_F(HostileSave, ASecondCopyOnTheSameFolderIsRefusedAndTheFirstsSavesAllLand) {
  lay_good_game();
  ASSERT_EQ(plat::Store::lock_folder().state, plat::Store::Lock::held);
  start_to_title();
  const auto second = spawn_game(k_to_a_stage, {}, "second");
  std::atomic<bool> saving{true};
  std::atomic<int> unparsed{0}, reads{0};
  std::thread reader([&] {
    while (saving) {
      const std::string text = read_text(main_file());
      if (!Json::accept(text)) ++unparsed;
      ++reads;
    }
  });
  const int first_coins = Shop::coins();
  for (int save = 1; save <= 200; ++save) {
    Shop::add_coins(1);
    ASSERT_TRUE(Data::Save_game(Data::now_data)) << "save " << save;
    ASSERT_TRUE(plat::Store::wait_writes()) << "save " << save;
    ASSERT_EQ(Json::parse(read_text(main_file()))["coin_num"], Save_writer::masked(first_coins + save))
        << "save " << save << " did not land";
  }
  saving = false;
  reader.join();
  const auto [status, errors] = wait_game(second);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "status " << status << ": " << errors;
  EXPECT_NE(
      errors.find("another copy of the game (process " + std::to_string(::getpid()) + ") is using the save folder"),
      std::string::npos)
      << errors;
  EXPECT_EQ(unparsed, 0) << "of " << reads << " reads";
  for (const auto& e : std::filesystem::directory_iterator(save_dir))
    EXPECT_NE(e.path().extension(), ".tmp") << e.path() << ": a temporary file of either copy";
  restart_to_title();
  EXPECT_EQ(Shop::coins(), first_coins + 200);
}

// SIGINT, SIGTERM, SIGHUP and SIGQUIT, each sent while the executable's save
// is held open by a slow disk (a preloaded library makes the fsync of the
// temporary file take 1.5 s): the write is finished, then the game ends
// without the signal ending it; the new save is in place, whole, and no
// temporary file is left.
TEST_F(HostileSave, AnEndSignalDuringASlowWriteFinishesTheWriteThenEnds) {
  for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(strsignal(sig));
    std::filesystem::remove_all(save_dir);
    lay_good_game();
    const std::string before = read_text(main_file());
    const std::filesystem::path mark = save_dir.string() + "_fsync_mark";
    std::filesystem::remove(mark);
    const auto game = spawn_game(k_to_a_stage + "frames 100000\n",
                                 {std::string("LD_PRELOAD=") + TOLLENMARK_SLOW_FS, "TM_SLOW_FSYNC_MS=1500",
                                  "TM_SLOW_FSYNC_MARK=" + mark.string()},
                                 "signal");
    // A write is under way once its fsync has begun (the guard only ends a hang).
    for (int waited_ms = 0; !std::filesystem::exists(mark) && waited_ms < 120000; waited_ms += 5)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(std::filesystem::exists(mark)) << "no save was written";
    kill(game.pid, sig);
    const auto [status, errors] = wait_game(game);
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << ": "
                                   << errors;
    const std::string after = read_text(main_file());
    EXPECT_TRUE(Json::accept(after));
    EXPECT_NE(after, before) << "the save under way was dropped";
    EXPECT_EQ(read_text(main_file().string() + ".bak"), before);
    for (const auto& e : std::filesystem::directory_iterator(save_dir))
      EXPECT_NE(e.path().extension(), ".tmp") << e.path();
    std::filesystem::remove(mark);
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, HostileSave, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });
