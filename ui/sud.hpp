// Sounds and volumes: the music channel, the effect channels and the player's
// volume settings.
#pragma once

class Sud {
public:
  // Effect and music volumes, 0 to 10; 5 by default. Saved and loaded.
  inline static int vocontrol_sound = 5;
  inline static int vocontrol_music = 5;
  // The music playing: 0 none, 1 opening, 2 map, 3 battle, 4 boss,
  // 5 victory, 6 defeat, 7 draw.
  inline static int now_bg = 0;
};
