// Sounds and volumes: the music channel, the effect channels and the player's
// volume settings.
#pragma once
#include <string>

#include "world/saved_flags.hpp"

// Every field is static; the class is never instantiated. The sound fields
// hold the names under which set_sud has the sounds ready to play (empty
// before set_sud). One music plays at a time, looping; effects play once
// and overlap freely. A sound's volume is fixed when it starts.
class Sud {
public:
  Sud() = delete;

  // Effect and music volumes, 0 to 10; 5 by default. Saved and loaded: they
  // are the world's saved flags, so the save reads them without the sounds.
  inline static int& vocontrol_sound = Saved_flags::vocontrol_sound;
  inline static int& vocontrol_music = Saved_flags::vocontrol_music;
  // The music playing: 0 none, 1 opening, 2 map, 3 battle, 4 boss,
  // 5 victory, 6 defeat, 7 draw.
  inline static int now_bg = 0;

  // Playback volumes handed to every start, 0.0 to 1.0: normally the
  // setting / 10; the effect volume is 0 while the game is in the background.
  inline static double vocontrol_music_tran = 0.5;
  inline static double vocontrol_sound_tran = 0.5;

  // The music handle: the sound started last on the music channel, empty
  // when none plays (stopping it then does nothing).
  inline static std::string bg_sc;
  // The last effects stored in the two effect slots (nothing waits on them).
  inline static std::string sc_1;
  inline static std::string sp_sc_1;

  // ---- music, by id ----
  inline static std::string op_sound;           // 1
  inline static std::string map_sound;          // 2
  inline static std::string battle_sound;       // 3
  inline static std::string battle_boss_sound;  // 4
  inline static std::string battle_win_sound;   // 5
  inline static std::string battle_lose_sound;  // 6
  inline static std::string draw_sound;         // 7
  // ---- effects ----
  inline static std::string system_sound;
  inline static std::string ok_sound;
  inline static std::string cancel_sound;
  inline static std::string manyhappen_sound;
  inline static std::string happen_sound;
  inline static std::string forbid_sound;
  inline static std::string money_sound;
  inline static std::string hint_sound;
  inline static std::string punch_atk_1_sound;
  inline static std::string punch_atk_2_sound;
  inline static std::string battle_miss_sound;
  inline static std::string monster_dead_sound;
  inline static std::string escape_sound;
  inline static std::string skill_effect_sound;
  inline static std::string sp_sound;
  inline static std::string sp_atk_sound;
  inline static std::string sp_slash_sound;
  inline static std::string sp_many_slash_sound;
  inline static std::string sp_double_slash_sound;
  inline static std::string sp_ice_sound;
  inline static std::string sp_fire_sound;
  inline static std::string sp_thunder_sound;
  inline static std::string sp_wind_sound;
  inline static std::string sp_tsunami_sound;
  inline static std::string sp_healing_sound;
  inline static std::string sp_blessing_light_sound;
  inline static std::string sp_blessing_wind_sound;
  inline static std::string sp_wind_acc_sound;
  inline static std::string sp_holy_light_sound;
  inline static std::string normal_atk_sound;  // built with the others; nothing plays it

  // Once at start-up: both settings 5, both playback volumes 0.5, no music,
  // empty handles, and the 37 sounds ready in their fields. A sound file
  // that cannot be read leaves its sound silent (one line on stderr).
  static void set_sud();

  // Starts a music: stops bg_sc, loops music from its beginning at
  // vocontrol_music_tran, keeps it in bg_sc and sets now_bg to id. Every
  // start stops what plays first, so two starts never leave two loops.
  static void start_music(const std::string& music, int id);
  // Starts the music of id 1..7 (nothing for any other id, which stops the
  // music all the same).
  static void start_music_id(int id);
  // The music field of id 1..7; empty for any other id.
  static const std::string& music_of(int id);
  // Stops bg_sc; nothing happens when no music plays.
  static void stop_music();

  // Plays an effect once at vocontrol_sound_tran, stored in sc_1 (play_sound:
  // boards and boxes) or sp_sc_1 (play_sp_sound: battle, stage list, shop).
  static void play_sound(const std::string& effect);
  static void play_sp_sound(const std::string& effect);

  // Both playback volumes from the settings (setting / 10); effects stay
  // silent while the game is in the background.
  static void apply_volumes();
  // A setting moved to value, held within 0..10; its playback volume
  // follows at once (sounds already playing keep theirs).
  static void set_music_setting(int value);
  static void set_sound_setting(int value);

  // Lifecycle: in the background the music stops and effects are silent;
  // back in front the music of now_bg starts again from its beginning.
  // A music started while in the background (the game goes on running
  // behind other windows) only becomes now_bg: it is heard from activation.
  static void deactivate();
  static void activate();
  static bool in_front() { return in_front_; }

private:
  inline static bool in_front_ = true;
};
