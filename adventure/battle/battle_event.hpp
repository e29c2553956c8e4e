// What the battle did in a frame, for the screen to show: strikes, numbers,
// names, statuses, waves, specials, deaths, drops, sounds and music.
#pragma once

enum class Battle_sound {
  punch_atk_1,
  punch_atk_2,
  battle_miss,
  monster_dead,
  escape,
  skill_effect,
  sp,
  sp_atk,
  manyhappen,
  sp_animation,  // sp_animation: value = special id
  money,
  system
};

struct Battle_event {
  enum Kind {
    damage,         // who = combatant code, value = amount, extra = spark kind * 10 + colour (show_damage)
    miss,           // who = combatant code
    shake,          // who = combatant code (move_po)
    hp_bar,         // who = combatant code; read HP from the battle
    action_bar,     // who = combatant code; the fill was set after an action
    skill_name,     // who = hero slot, value = skill id (show_skill)
    monster_label,  // who = combatant code, value = type 1 to 3, extra = status for type 3 (show_sp_atk)
    stat_icon_add,
    stat_icon_remove,  // who = hero slot
    stat_icon,         // who = hero slot, value = status code, extra = picture 1 or 2 (refresh_stat)
    seal_on,
    seal_off,  // who = hero slot
    star_on,
    star_off,     // who = hero slot: the ready star of the special button
    death,        // who = combatant code: its 1.5 s fade starts
    fade_done,    // who = combatant code: the oldest fade ended, take its clip off
    wave_start,   // value = wave number, extra = monster count: the clips are made and slide in
    wave_walker,  // value = wave number, extra = wave count (move_man)
    slide_done,   // the slide-in ended; the battle runs
    boss_banner_on,
    boss_banner_off,
    sp_animation_start,  // who = hero slot, value = special id
    sp_animation_end,    // who = hero slot, value = special id
    drop,                // who = monster slot, value = 1 coin, 2 arms
    level_up,            // who = hero slot: the "Lv Up" mark
    tutorial,            // value = tutorial series
    sound,               // value = Battle_sound, extra = special id for sp_animation
    music,               // value = music id (now_bg)
    pause_open,
    pause_close,
    info_open,
    info_close,
    victory,      // value = treasure stars; the victory overlay is shown
    defeat,       // the defeat overlay is shown
    ending_back,  // the back button of the end overlay is shown
    ended         // the battle was taken down
  };
  Kind kind;
  int frame = 0;  // battle frame in which it happened
  int who = 0;
  int value = 0;
  int extra = 0;
};
