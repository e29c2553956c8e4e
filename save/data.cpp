// Opening the save store and the notice about a damaged save.
#include "save/data.hpp"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "localisation/lang.hpp"

namespace fs = std::filesystem;

void Data::init_vars() {
  now_data = 0;
  savedata_arr.clear();
  savedata_arr.push_back(std::make_unique<plat::Store>("tollenmark_0"));
  load_game_on = 0;
  load_notice_yn = false;
  load_problem_arr.clear();
  kept_file.clear();
  save_failed_yn = false;
  save_problem.clear();
  const plat::Store& s = *savedata_arr[0];
  if (s.opened() == plat::Store::Opened::recovered_from_backup || s.opened() == plat::Store::Opened::reset_empty) {
    load_notice_yn = true;
    load_problem_arr.push_back(s.problem());
  }
  Lang::save_store = savedata_arr[0].get();
}

void Data::check_saves() {
  const auto report = plat::Store::take_write_report();
  if (!report) return;
  save_failed_yn = !report->ok;
  save_problem = report->problem;
}

plat::Store* Data::store(int slot) {
  if (slot < 0 || slot >= static_cast<int>(savedata_arr.size())) return nullptr;
  return savedata_arr[slot].get();
}

bool Data::saved_game_yn(int slot) {
  const plat::Store* s = store(slot);
  return s && s->has("version_num_1");
}

std::string Data::load_notice_text() {
  if (!load_notice_yn) return {};
  // Before the texts are in, a notice shows its key, as every missing text does.
  auto text = [](const std::string& t, const char* key) { return t.empty() ? std::string(key) : t; };
  const plat::Store* s = store(now_data);
  if (s && s->opened() == plat::Store::Opened::reset_empty) return text(Lang::text_save_reset, "IDS_TEXT_SAVE_RESET");
  if (s && s->opened() == plat::Store::Opened::recovered_from_backup)
    return text(Lang::text_save_backup, "IDS_TEXT_SAVE_BACKUP");
  return text(Lang::text_save_repaired, "IDS_TEXT_SAVE_REPAIRED");
}

void Data::clear_notice() {
  load_notice_yn = false;
  load_problem_arr.clear();
}
