// The one list of the game's 37 sound files: field, file, kind and length.
#pragma once
#include <string>
#include <string_view>
#include <vector>

enum class Sound_kind { music, effect };

struct Sound_file {
  std::string field;  // the field of Sud that holds it: "op_sound"
  std::string asset;  // the sound's own name: "sud_op"
  std::string path;   // relative to the runtime folder: "sound/sud_op.wav"
  Sound_kind kind = Sound_kind::effect;
  int music_id = 0;        // now_bg of a music, 1 to 7; 0 for an effect
  double min_seconds = 0;  // the length the file must have
  double max_seconds = 0;
};

class Sound_manifest {
public:
  static constexpr int music_count = 7;
  static constexpr int effect_count = 30;
  // Seven musics in id order, then the thirty effects.
  static const std::vector<Sound_file>& sounds();
  static const Sound_file* find(std::string_view field);
  static const Sound_file* music(int music_id);
};
