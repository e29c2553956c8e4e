// The one list of every picture file the game loads: loaders, paths, formats and sizes.
#include "pictures/picture_manifest.hpp"

#include <algorithm>
#include <cstdio>
#include <set>

namespace {

// Builds the fixed tables of picture files and monster pictures and answers lookups on them. Small
// helpers make one record each for a whole picture, a named picture or a sheet; build_loaders
// groups those records by loader, and build_monsters makes one record per monster id. Both tables
// are built on first use and then stay unchanged, so the references and pointers handed out remain
// valid. The order of files within a loader matters: it is the load order, and file k of a loader
// is entry k - 1 of its list.
Picture_format format_of(const std::string& path) {
  // The length test comes first because size() - 4 would wrap round on a shorter path and compare
  // would throw. The match is case-sensitive.
  if (path.size() >= 4 && path.compare(path.size() - 4, 4, ".jpg") == 0) return Picture_format::jpg;
  if (path.size() >= 4 && path.compare(path.size() - 4, 4, ".gif") == 0) return Picture_format::gif;
  // Any other ending, or none, counts as png.
  return Picture_format::png;
}

// A whole picture; the field of a named loader is the stem + "_pic".
Picture_file plain(const std::string& stem_path, int w, int h, std::string field = "") {
  Picture_file f;
  f.path = stem_path;
  f.format = format_of(stem_path);
  f.width = w;
  f.height = h;
  // Left empty for loaders that find their pictures by position instead of by name.
  f.field = std::move(field);
  return f;
}

// Takes the text between the first slash and the last dot: in pic/gem.png these are at 3 and 7, so
// three characters from 4 give "gem" and the field is gem_pic. Renaming a file therefore renames
// its field, and the string in the loader's fill_named list must follow.
Picture_file named(const std::string& path, int w, int h) {
  auto slash = path.find('/');
  auto dot = path.rfind('.');
  return plain(path, w, h, path.substr(slash + 1, dot - slash - 1) + "_pic");
}

Picture_file sheet(const std::string& path, int fw, int fh, int rows, int cols) {
  // The recorded size is that of the whole sheet: a hero sheet of 2 rows and 4 columns of 32 x 48
  // frames is 128 x 96.
  Picture_file f = plain(path, fw * cols, fh * rows);
  f.frame_w = fw;
  f.frame_h = fh;
  f.rows = rows;
  f.cols = cols;
  return f;
}

// Frames of the animated full-screen sheets: 8 keeps the decoded sheets of
// the whole run within reasonable memory while giving a smooth build-up.
constexpr int k_anim_frames = 8;

// Each block below adds one loader and its files. Append new numbered files at the end of their
// block, since inserting one shifts the position of those after it.
std::vector<Picture_loader_entry> build_loaders() {
  std::vector<Picture_loader_entry> L;
  // The returned reference points into the last element of L. The next add may move the elements,
  // so a block must finish with its reference before another loader is added.
  auto add = [&L](const char* name, const char* word) -> std::vector<Picture_file>& {
    L.push_back({name, word, {}});
    return L.back().files;
  };

  {
    auto& f = add("Hero_pic", "hero");
    // hero_1 is pushed first, so file k is hero_k.
    for (int i = 1; i <= 49; ++i) f.push_back(sheet("pic/hero_" + std::to_string(i) + ".png", 32, 48, 2, 4));
  }
  {
    auto& f = add("Open_pic", "open");
    f.push_back(named("pic/btn_start_zh_tw.png", 200, 60));
    f.push_back(named("pic/btn_start_zh_cn.png", 200, 60));
    f.push_back(named("pic/btn_start_en.png", 200, 60));
    f.push_back(named("pic/title_zh_tw.png", 480, 140));
    f.push_back(named("pic/title_zh_cn.png", 480, 140));
    f.push_back(named("pic/title_en.png", 480, 140));
    f.push_back(named("pic/btn_set_lang.png", 160, 36));
    // Uses plain with an explicit field because named would give world_map_pic, a field Open_pic
    // does not have; open_bg_pic would then show a placeholder.
    f.push_back(plain("pic/world_map.jpg", 640, 360, "open_bg_pic"));
  }
  {
    auto& f = add("Game_prepare_pic", "prepare");
    f.push_back(named("pic/part_content.png", 420, 140));
    f.push_back(named("pic/part_menu.png", 120, 360));
    f.push_back(named("pic/part_info.png", 370, 220));
    f.push_back(named("pic/part_team_1.png", 150, 220));
    f.push_back(named("pic/part_control.png", 100, 140));
    // The fields become part_menu_team_pic, part_menu_item_pic and so on.
    for (const char* p : {"team", "item", "eq", "collection", "setting", "shop", "battle"})
      f.push_back(named(std::string("pic/part_menu_") + p + ".png", 120, 50));
    f.push_back(named("pic/arrow_l.png", 30, 40));
    f.push_back(named("pic/arrow_r.png", 30, 40));
    f.push_back(named("pic/arrow_l_s.png", 20, 20));
    f.push_back(named("pic/arrow_r_s.png", 20, 20));
    f.push_back(named("pic/part_control_1.png", 90, 30));
    f.push_back(named("pic/part_team_2.png", 150, 220));
    f.push_back(named("pic/part_team_3.png", 150, 220));
    f.push_back(named("pic/mark_eq.png", 16, 16));
    f.push_back(named("pic/mark_lock.png", 16, 16));
    f.push_back(named("pic/lock.png", 20, 20));
    f.push_back(named("pic/unlock.png", 20, 20));
    f.push_back(named("pic/part_control_2.png", 44, 44));
    f.push_back(named("pic/btn_lv_up.jpg", 40, 20));
    f.push_back(named("pic/hero_basic.png", 32, 32));
    f.push_back(named("pic/hero_status.png", 32, 32));
    f.push_back(named("pic/hero_skill.png", 32, 32));
    f.push_back(named("pic/btn_add.jpg", 20, 20));
    f.push_back(named("pic/setting_lang.png", 40, 40));
    f.push_back(named("pic/setting_music.png", 40, 40));
    f.push_back(named("pic/setting_about.png", 40, 40));
    // Also listed by Other_pic, with the same size; prefetch decodes such a shared file once.
    f.push_back(named("pic/hero_unknow.png", 32, 48));
    f.push_back(named("pic/btn_cancel_x.png", 30, 30));
    f.push_back(named("pic/part_info_full_width.png", 640, 160));
    f.push_back(named("pic/part_content_full_width.png", 640, 200));
  }
  // Shared by the next two loaders, so a position means the same attribute in both: 1 is water, 7
  // is darkness.
  static const char* atts[] = {"water", "fire", "earth", "wind", "thunder", "light", "darkness"};
  {
    auto& f = add("Att_pic", "att");
    for (const char* a : atts) f.push_back(plain(std::string("pic/att_") + a + ".png", 30, 30));
  }
  {
    auto& f = add("Att_resi_pic", "att_resi");
    for (const char* a : atts) f.push_back(plain(std::string("pic/att_") + a + "_resi.png", 30, 30));
  }
  // Shared in the same way by the two status loaders. Each file is a row of two 32 x 32 frames, 64
  // x 32 in all.
  static const char* stats[] = {"blind", "poison", "paralysis", "weak", "silence"};
  {
    auto& f = add("Stat_pic", "stat");
    for (const char* s : stats) f.push_back(sheet(std::string("pic/stat_") + s + ".png", 32, 32, 1, 2));
  }
  {
    auto& f = add("Stat_resi_pic", "stat_resi");
    for (const char* s : stats) f.push_back(sheet(std::string("pic/stat_") + s + "_resi.png", 32, 32, 1, 2));
  }
  add("Buff_pic", "buff").push_back(sheet("pic/buff_acc.png", 32, 32, 1, 2));
  {
    auto& f = add("Item_pic", "item");
    // This order fixes the item ids, because Item_pic uses the file position as the id:
    // exp_crystal_shard is 1 and perfect_skill_crystal is 8.
    for (const char* s : {"exp_crystal_shard", "exp_crystal", "perfect_exp_crystal", "sexp_crystal_shard",
                          "sexp_crystal", "perfect_sexp_crystal", "skill_crystal", "perfect_skill_crystal"})
      f.push_back(plain(std::string("pic/item_") + s + ".png", 40, 40));
  }
  {
    auto& f = add("Stage_item_pic", "stage item");
    for (int i = 1; i <= 10; ++i) f.push_back(plain("pic/stage_item_" + std::to_string(i) + ".png", 40, 40));
  }
  {
    auto& f = add("Weapon_pic", "weapon");
    for (int i = 1; i <= 24; ++i) f.push_back(plain("pic/weapon_" + std::to_string(i) + ".png", 40, 40));
  }
  {
    auto& f = add("Armor_pic", "armor");
    for (int i = 1; i <= 9; ++i) f.push_back(plain("pic/armor_" + std::to_string(i) + ".png", 40, 40));
  }
  {
    auto& f = add("Battle_pic", "battle");
    f.push_back(named("pic/stage_bg.jpg", 640, 360));
    f.push_back(named("pic/stage_under.png", 80, 50));
    f.push_back(named("pic/stage_board.png", 60, 36));
    f.push_back(named("pic/stage_board_back.png", 60, 40));
    f.push_back(named("pic/boss_battle.png", 400, 100));
    f.push_back(named("pic/ending_victory.png", 400, 100));
    f.push_back(named("pic/ending_lose.png", 400, 140));
    f.push_back(named("pic/battle_coin.png", 20, 20));
    f.push_back(named("pic/battle_arms.png", 20, 20));
    f.push_back(named("pic/battle_wave_bar.jpg", 200, 8));
    f.push_back(named("pic/battle_wave_boss.png", 12, 20));
    f.push_back(named("pic/battle_wave_man.png", 12, 20));
    f.push_back(named("pic/btn_pause.png", 30, 30));
    f.push_back(named("pic/battle_miss.png", 40, 16));
    f.push_back(named("pic/skill_block.png", 36, 36));
    f.push_back(named("pic/hit.png", 48, 48));
    f.push_back(named("pic/hero_skill_star.png", 12, 12));
    f.push_back(named("pic/skill_seal.png", 18, 18));
    f.push_back(named("pic/board_monster_info.png", 180, 100));
    f.push_back(named("pic/btn_info.png", 30, 30));
    f.push_back(named("pic/hit_whi.png", 40, 40));
    // Gives the fields map_effect_1_pic to map_effect_8_pic.
    for (int i = 1; i <= 8; ++i) f.push_back(named("pic/map_effect_" + std::to_string(i) + ".png", 640, 360));
  }
  {
    // Frame sizes of the special-attack animations by id.
    static const int fs[16][2] = {{640, 360}, {640, 360}, {640, 360}, {640, 360}, {640, 360}, {640, 360},
                                  {360, 360}, {640, 360}, {360, 360}, {640, 240}, {640, 240}, {240, 240},
                                  {240, 240}, {640, 240}, {360, 360}, {640, 360}};
    auto& f = add("Sp_atk_pic", "sp atk");
    // Ids count from 1 and the size table from 0, hence i - 1. Id 7 reads fs[6], 360 x 360, so its
    // sheet of eight frames is 2880 x 360. Adding an id needs a row in the table as well as a
    // higher limit here.
    for (int i = 1; i <= 16; ++i)
      f.push_back(sheet("pic/sp_attack_" + std::to_string(i) + ".png", fs[i - 1][0], fs[i - 1][1], 1, k_anim_frames));
  }
  {
    auto& f = add("Sp_atk_icon_pic", "sp atk icon");
    for (int i = 1; i <= 16; ++i) f.push_back(plain("pic/icon_sp_atk_" + std::to_string(i) + ".png", 36, 36));
  }
  {
    auto& f = add("Stage_pic", "stage");
    for (int i = 1; i <= 10; ++i) f.push_back(plain("pic/location_" + std::to_string(i) + ".jpg", 640, 360));
  }
  {
    auto& f = add("Shop_item_pic", "shop item");
    // The position in this list is the file's number: skill_book_blue is 1, coin is 11 and
    // summon_pur_5 is 18.
    for (const char* s : {"skill_book_blue", "skill_book_purple", "summon_blue", "summon_purple", "skill_crystal",
                          "perfect_skill_crystal", "exp_crystal", "perfect_exp_crystal", "sexp_crystal",
                          "perfect_sexp_crystal", "coin", "coin_2", "skill_book_blue_5", "skill_book_blue_10",
                          "skill_book_pur_5", "skill_book_pur_10", "summon_blue_5", "summon_pur_5"})
      f.push_back(plain(std::string("pic/shop_item_") + s + ".png", 40, 40));
  }
  // A one-file loader, so the reference from add is used at once.
  add("Animate_pic", "animate").push_back(sheet("pic/magic_circle.png", 640, 360, 1, k_anim_frames));
  {
    auto& f = add("Other_pic", "other");
    f.push_back(named("pic/arrow_left.jpg", 30, 40));
    f.push_back(named("pic/arrow_right.jpg", 30, 40));
    f.push_back(named("pic/btn_ok.png", 90, 30));
    f.push_back(named("pic/btn_cancel.png", 90, 30));
    f.push_back(named("pic/cancel_x.png", 30, 30));
    f.push_back(named("pic/choice_square.png", 24, 24));
    f.push_back(named("pic/choice_square_2.png", 24, 24));
    f.push_back(named("pic/gem.png", 40, 40));
    f.push_back(named("pic/arrow_up.png", 16, 16));
    f.push_back(named("pic/arrow_down.png", 16, 16));
    f.push_back(named("pic/scroll_bg.png", 16, 130));
    f.push_back(named("pic/scroll_bar.jpg", 16, 24));
    f.push_back(named("pic/board_1.png", 400, 150));
    f.push_back(named("pic/big_board.png", 300, 170));
    f.push_back(named("pic/point_arrow.png", 40, 40));
    f.push_back(named("pic/location.png", 32, 32));
    f.push_back(named("pic/world_map.jpg", 640, 360));
    f.push_back(named("pic/star.png", 30, 30));
    f.push_back(named("pic/box.png", 50, 50));
    f.push_back(named("pic/box_red.png", 50, 50));
    f.push_back(named("pic/coin.png", 20, 20));
    f.push_back(named("pic/box_gre.png", 50, 50));
    f.push_back(named("pic/box_big.png", 80, 53));
    f.push_back(named("pic/box_big_gre.png", 80, 53));
    f.push_back(named("pic/box_big_red.png", 80, 53));
    f.push_back(named("pic/game_ad_1.jpg", 200, 100));
    f.push_back(named("pic/game_ad_2.jpg", 200, 100));
    f.push_back(named("pic/game_ad_3.jpg", 200, 100));
    f.push_back(named("pic/btn_black.png", 140, 45));
    f.push_back(named("pic/board_2.png", 300, 150));
    // The summon-circle sheet loaded whole: same file as Animate_pic's.
    Picture_file circle = named("pic/magic_circle.png", 640 * k_anim_frames, 360);
    // Carries no frame size, which makes it a whole picture of 5120 x 360. Its width must change
    // along with k_anim_frames, as it does here.
    f.push_back(circle);
    f.push_back(named("pic/hero_unknow.png", 32, 48));
    f.push_back(named("pic/stage_item_unknow.png", 40, 40));
    f.push_back(named("pic/treasure_star_1.png", 90, 30));
    f.push_back(named("pic/treasure_star_2.png", 90, 30));
    f.push_back(named("pic/treasure_star_3.png", 90, 30));
    f.push_back(named("pic/new.png", 24, 12));
    f.push_back(named("pic/goddess.png", 56, 76));
  }
  return L;
}

// Boss-wave entries of the stage list; the ones fought alone and never
// drawn into a normal wave may be drawn large.
const int k_boss_ids[] = {4,   16,  14,  11,  6,   22,  26,  30,  34,  38,  42,  51,  56,  60,  65,  68,  73,  82,
                          87,  90,  94,  99,  104, 107, 118, 124, 128, 133, 137, 142, 143, 154, 160, 164, 168, 174,
                          178, 181, 182, 197, 203, 205, 211, 215, 218, 219, 220, 233, 238, 242, 246, 247, 248, 250,
                          251, 268, 281, 274, 282, 279, 280, 283, 284, 285, 286, 288, 289, 290, 291, 292, 293, 310,
                          311, 320, 321, 322, 323, 326, 327, 332, 333, 334, 335, 336, 337, 340, 341};
// Each of these ids is in k_boss_ids too, so a single boss also has the boss mark.
const int k_single_boss_ids[] = {6, 42, 68, 73, 107, 143, 182, 220, 251};

std::vector<Monster_picture> build_monsters() {
  // Sets make the order of the ids above irrelevant, and a repeated id harmless.
  std::set<int> boss(std::begin(k_boss_ids), std::end(k_boss_ids));
  std::set<int> single(std::begin(k_single_boss_ids), std::end(k_single_boss_ids));
  std::vector<Monster_picture> v;
  // Runs upward from 1 without gaps, which lets monster() find an id at index id - 1.
  for (int id = 1; id <= Picture_manifest::monster_count; ++id) {
    Monster_picture m;
    m.id = id;
    m.path = Picture_manifest::monster_path(id);
    m.single_boss = single.count(id) > 0;
    m.boss = boss.count(id) > 0;
    // Normal waves put 2 or 3 monsters in 160 x 160 cells; a lone boss has
    // the whole left half of the field.
    m.max_w = m.single_boss ? 300 : 150;
    // Monster 6, a lone boss, gets 300 x 320; monster 4, a boss that is not in the single list,
    // gets 150 x 145.
    m.max_h = m.single_boss ? 320 : 145;
    v.push_back(m);
  }
  return v;
}

}  // namespace

const std::vector<Picture_loader_entry>& Picture_manifest::loaders() {
  // A function-local static is built on the first call, once even if threads race for it. Lookups
  // during start-up therefore can't meet a half-built list.
  static const std::vector<Picture_loader_entry> l = build_loaders();
  return l;
}

// The name must match exactly, as in "Other_pic"; an unknown one gives null, which callers have to
// test.
const Picture_loader_entry* Picture_manifest::loader(std::string_view name) {
  for (const auto& e : loaders())
    if (e.name == name) return &e;
  return nullptr;
}

std::vector<std::string> Picture_manifest::paths_of(std::string_view name) {
  // Slot 0 is a filler so that paths count from 1. An unknown loader gives just this filler, which
  // Pic_loader counts as no files, and its load_pic goes straight to loading_end.
  std::vector<std::string> out{""};
  if (const auto* e = loader(name))
    for (const auto& f : e->files) out.push_back(f.path);
  return out;
}

// Keeps the first record of each path in loader order. pic/world_map.jpg therefore comes with
// Open_pic's field open_bg_pic, and pic/magic_circle.png as Animate_pic's sheet with its frame
// size.
std::vector<Picture_file> Picture_manifest::distinct_files() {
  std::vector<Picture_file> out;
  std::set<std::string> seen;
  for (const auto& e : loaders())
    for (const auto& f : e.files)
      if (seen.insert(f.path).second) out.push_back(f);
  return out;
}

// Returns the first record with this path, so a file listed twice is described by the earlier
// loader. The pointer leads into the static list and must not be freed; null means no loader lists
// the path.
const Picture_file* Picture_manifest::find(std::string_view path) {
  for (const auto& e : loaders())
    for (const auto& f : e.files)
      if (f.path == path) return &f;
  return nullptr;
}

std::string Picture_manifest::monster_path(int id) {
  // Room for any int: 12 characters before the number, at most 11 for it, 4 after and the closing
  // zero make 28.
  char buf[32];
  // Pads to three digits: 7 gives pic/monster_007.gif.
  std::snprintf(buf, sizeof buf, "pic/monster_%03d.gif", id);
  return buf;
}

const std::vector<Monster_picture>& Picture_manifest::monsters() {
  static const std::vector<Monster_picture> m = build_monsters();
  return m;
}

const Monster_picture* Picture_manifest::monster(int id) {
  // Keeps ids such as 0 away from the index below, where id - 1 would fall outside the list.
  if (id < 1 || id > monster_count) return nullptr;
  return &monsters()[id - 1];
}

const char* Picture_manifest::extension(Picture_format f) {
  switch (f) {
    case Picture_format::png:
      return "png";
    case Picture_format::jpg:
      return "jpg";
    case Picture_format::gif:
      return "gif";
  }
  // Reached just for a value that is none of the three formats; a new format needs its own case
  // above.
  return "";
}
