// The one list of the game's 37 sound files: field, file, kind and length.
#include "ui/sound_manifest.hpp"

namespace {

// Derives each entry from a short name: "sud_" in front gives the asset, the asset gives the path,
// and "_sound" behind gives the field. The list is built on the first call of sounds() and shared
// from then on by find, which searches it by field, and music, which indexes it directly. That
// index works only because the musics are added first and in id order.
std::vector<Sound_file> build() {
  std::vector<Sound_file> v;
  const char* musics[] = {"op", "map", "battle", "battle_boss", "battle_win", "battle_lose", "draw"};
  const char* music_fields[] = {"op_sound",         "map_sound",         "battle_sound", "battle_boss_sound",
                                "battle_win_sound", "battle_lose_sound", "draw_sound"};
  // The two arrays run in parallel, so an addition to one needs its partner at the same place in
  // the other. For i = 3 the entry is battle_boss_sound, "sud_battle_boss", id 4.
  for (int i = 0; i < 7; ++i) {
    std::string asset = std::string("sud_") + musics[i];
    v.push_back({music_fields[i], asset, "sound/" + asset + ".wav", Sound_kind::music, i + 1, 15.0, 40.0});
  }
  // Interface clicks stay short so fast tapping never smears them together.
  const char* clicks[] = {"system", "ok", "cancel"};
  const char* effects[] = {"manyhappen",
                           "happen",
                           "forbid",
                           "money",
                           "hint",
                           "punch_atk_1",
                           "punch_atk_2",
                           "battle_miss",
                           "monster_dead",
                           "escape",
                           "skill_effect",
                           "sp",
                           "sp_atk",
                           "sp_slash",
                           "sp_many_slash",
                           "sp_double_slash",
                           "sp_ice",
                           "sp_fire",
                           "sp_thunder",
                           "sp_wind",
                           "sp_tsunami",
                           "sp_healing",
                           "sp_blessing_light",
                           "sp_blessing_wind",
                           "sp_wind_acc",
                           "sp_holy_light",
                           "normal_atk"};
  for (const char* c : clicks) {
    std::string asset = std::string("sud_") + c;
    v.push_back({std::string(c) + "_sound", asset, "sound/" + asset + ".wav", Sound_kind::effect, 0, 0.05, 0.3});
  }
  // Same shape as the clicks, but these may last up to 1.5 seconds instead of 0.3.
  for (const char* e : effects) {
    std::string asset = std::string("sud_") + e;
    v.push_back({std::string(e) + "_sound", asset, "sound/" + asset + ".wav", Sound_kind::effect, 0, 0.05, 1.5});
  }
  return v;
}

}  // namespace

const std::vector<Sound_file>& Sound_manifest::sounds() {
  // Built once and constant afterwards, so the pointers that find and music return stay valid for
  // the rest of the run.
  static const std::vector<Sound_file> s = build();
  return s;
}

// Compares the whole field name, so "ok_sound" is found and "ok" gives null.
const Sound_file* Sound_manifest::find(std::string_view field) {
  for (const auto& s : sounds())
    if (s.field == field) return &s;
  return nullptr;
}

const Sound_file* Sound_manifest::music(int music_id) {
  // Ids start at 1 and the vector at 0: id 3 is entry 2. Ids outside the range must stop here,
  // since entry 7 is already an effect.
  if (music_id < 1 || music_id > music_count) return nullptr;
  return &sounds()[music_id - 1];
}
