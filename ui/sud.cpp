// Sounds and volumes: the music channel, the effect channels and the player's
// volume settings.
#include "ui/sud.hpp"

#include <algorithm>
#include <array>

#include "platform/sound.hpp"
#include "ui/sound_manifest.hpp"

namespace {

// Connects the manifest to the static sound fields and plays through them. set_sud walks the
// manifest, uses this lookup to find the field of each entry, stores the asset name there and
// loads the file; until then the fields are empty and the play methods do nothing with them. Music
// passes through start_music, which keeps one loop at a time and remembers its id in now_bg.
// in_front_ holds music back in the background, and activate uses now_bg to bring it back.
std::string* field_of(const std::string& field) {
  static const std::array<std::pair<const char*, std::string*>, 37> fields{{
      {"op_sound", &Sud::op_sound},
      {"map_sound", &Sud::map_sound},
      {"battle_sound", &Sud::battle_sound},
      {"battle_boss_sound", &Sud::battle_boss_sound},
      {"battle_win_sound", &Sud::battle_win_sound},
      {"battle_lose_sound", &Sud::battle_lose_sound},
      {"draw_sound", &Sud::draw_sound},
      {"system_sound", &Sud::system_sound},
      {"ok_sound", &Sud::ok_sound},
      {"cancel_sound", &Sud::cancel_sound},
      {"manyhappen_sound", &Sud::manyhappen_sound},
      {"happen_sound", &Sud::happen_sound},
      {"forbid_sound", &Sud::forbid_sound},
      {"money_sound", &Sud::money_sound},
      {"hint_sound", &Sud::hint_sound},
      {"punch_atk_1_sound", &Sud::punch_atk_1_sound},
      {"punch_atk_2_sound", &Sud::punch_atk_2_sound},
      {"battle_miss_sound", &Sud::battle_miss_sound},
      {"monster_dead_sound", &Sud::monster_dead_sound},
      {"escape_sound", &Sud::escape_sound},
      {"skill_effect_sound", &Sud::skill_effect_sound},
      {"sp_sound", &Sud::sp_sound},
      {"sp_atk_sound", &Sud::sp_atk_sound},
      {"sp_slash_sound", &Sud::sp_slash_sound},
      {"sp_many_slash_sound", &Sud::sp_many_slash_sound},
      {"sp_double_slash_sound", &Sud::sp_double_slash_sound},
      {"sp_ice_sound", &Sud::sp_ice_sound},
      {"sp_fire_sound", &Sud::sp_fire_sound},
      {"sp_thunder_sound", &Sud::sp_thunder_sound},
      {"sp_wind_sound", &Sud::sp_wind_sound},
      {"sp_tsunami_sound", &Sud::sp_tsunami_sound},
      {"sp_healing_sound", &Sud::sp_healing_sound},
      {"sp_blessing_light_sound", &Sud::sp_blessing_light_sound},
      {"sp_blessing_wind_sound", &Sud::sp_blessing_wind_sound},
      {"sp_wind_acc_sound", &Sud::sp_wind_acc_sound},
      {"sp_holy_light_sound", &Sud::sp_holy_light_sound},
      {"normal_atk_sound", &Sud::normal_atk_sound},
  }};
  // A linear search by text; a name without a pair here gives null, and set_sud then skips that
  // manifest entry.
  for (const auto& [name, ptr] : fields)
    if (field == name) return ptr;
  return nullptr;
}

}  // namespace

void Sud::set_sud() {
  vocontrol_sound = 5;
  vocontrol_music = 5;
  vocontrol_sound_tran = 0.5;
  vocontrol_music_tran = 0.5;
  now_bg = 0;
  in_front_ = true;
  bg_sc.clear();
  sc_1.clear();
  sp_sc_1.clear();
  for (const Sound_file& f : Sound_manifest::sounds()) {
    std::string* field = field_of(f.field);
    if (!field) continue;
    // The name stays set even when the file fails: playing it is then silent.
    *field = f.asset;
    // A sound that is already loaded is left alone, so running set_sud again resets the settings
    // without reading the files a second time.
    if (!plat::Sound::has(f.asset)) plat::Sound::load(f.asset, f.path, f.kind == Sound_kind::music);
  }
}

const std::string& Sud::music_of(int id) {
  // The result is a reference, so the empty answer needs a string that outlives the call.
  static const std::string none;
  switch (id) {
    case 1:
      return op_sound;
    case 2:
      return map_sound;
    case 3:
      return battle_sound;
    case 4:
      return battle_boss_sound;
    case 5:
      return battle_win_sound;
    case 6:
      return battle_lose_sound;
    case 7:
      return draw_sound;
    default:
      return none;
  }
}

// now_bg is left as it is: deactivate stops the music through here, and activate still has to know
// which one to resume.
void Sud::stop_music() {
  plat::Sound::stop_music();
  bg_sc.clear();
}

void Sud::start_music(const std::string& music, int id) {
  stop_music();
  // In the background nothing is played and bg_sc stays empty, yet now_bg below still takes the
  // new id, so activate starts this music and not the earlier one.
  if (!music.empty() && in_front_) {
    plat::Sound::play_music(music, vocontrol_music_tran);
    bg_sc = music;
  }
  now_bg = id;
}

void Sud::start_music_id(int id) {
  const std::string& music = music_of(id);
  if (music.empty()) {
    stop_music();
    return;
  }
  start_music(music, id);
}

// An empty name means the field has not been filled yet; it is ignored and sc_1 keeps the last
// effect.
void Sud::play_sound(const std::string& effect) {
  if (effect.empty()) return;
  plat::Sound::play_effect(effect, vocontrol_sound_tran);
  sc_1 = effect;
}

void Sud::play_sp_sound(const std::string& effect) {
  if (effect.empty()) return;
  plat::Sound::play_effect(effect, vocontrol_sound_tran);
  sp_sc_1 = effect;
}

// The settings are shared with the saved flags and can be written from outside, so they are
// brought into range in place first: 12 becomes 10 and plays at 1.0, while 7 plays at 0.7.
void Sud::apply_volumes() {
  vocontrol_sound = std::clamp(vocontrol_sound, 0, 10);
  vocontrol_music = std::clamp(vocontrol_music, 0, 10);
  vocontrol_sound_tran = in_front_ ? vocontrol_sound / 10.0 : 0.0;
  // No background check is needed for music, because start_music refuses to play there whatever
  // the volume.
  vocontrol_music_tran = vocontrol_music / 10.0;
}

void Sud::set_music_setting(int value) {
  vocontrol_music = std::clamp(value, 0, 10);
  vocontrol_music_tran = vocontrol_music / 10.0;
}

void Sud::set_sound_setting(int value) {
  vocontrol_sound = std::clamp(value, 0, 10);
  vocontrol_sound_tran = vocontrol_sound / 10.0;
}

void Sud::deactivate() {
  in_front_ = false;
  // Only the music is stopped; an effect already started plays to its end, as the volume set to 0
  // below counts for later starts.
  stop_music();
  vocontrol_sound_tran = 0;
}

void Sud::activate() {
  // The music was stopped on deactivation; stopping again first makes a
  // second activation in a row replace the loop instead of adding one.
  in_front_ = true;
  // in_front_ has to be true by now, or start_music would only note the id. An id of 0 means no
  // music was chosen, and nothing starts.
  if (now_bg >= 1 && now_bg <= 7) start_music(music_of(now_bg), now_bg);
  // Computed from the setting again, so a change made in the background is heard now.
  vocontrol_sound_tran = std::clamp(vocontrol_sound, 0, 10) / 10.0;
}
