// Opening the save store and the notice about a damaged save.
#include "save/data.hpp"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "localisation/lang.hpp"

namespace fs = std::filesystem;

// Opens the store of slot 0, answers whether it holds a game and words the notice about a damaged
// save. init_vars has to run first: it fills savedata_arr, and until then store() gives nullptr,
// which the lookups here test for. The outcome of opening raises load_notice_yn; load_notice_text
// later turns that same outcome, or else kept_file, into sentences, and clear_notice ends the
// notice. check_saves is a separate path that carries the results of background writes into
// save_failed_yn and save_problem.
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
  // This pointer does not own the store; savedata_arr does, so whoever clears or refills that list
  // must set it again.
  Lang::save_store = savedata_arr[0].get();
}

void Data::check_saves() {
  const auto report = plat::Store::take_write_report();
  // Without a report both fields keep the earlier outcome, so a failure stays visible until a
  // later write is reported.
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
  using Found = plat::Store::Found;
  // Before the texts are in, a notice shows its keys, as every missing text does.
  std::string out;
  auto say = [&out](const std::string& t, const char* key) {
    // Chinese sentences end in their own full stop; English ones are spaced.
    if (!out.empty() && Lang::which_lang != 1 && Lang::which_lang != 2) out += ' ';
    out += t.empty() ? std::string(key) : t;
  };
  auto say_found = [&say](Found f, bool backup) {
    switch (f) {
      case Found::good:
        break;
      case Found::missing:
        if (!backup) say(Lang::text_save_missing, "IDS_TEXT_SAVE_MISSING");
        break;
      case Found::no_rights:
        if (backup)
          say(Lang::text_save_backup_no_rights, "IDS_TEXT_SAVE_BACKUP_NO_RIGHTS");
        else
          say(Lang::text_save_no_rights, "IDS_TEXT_SAVE_NO_RIGHTS");
        break;
      case Found::unreadable:
        if (backup)
          say(Lang::text_save_backup_unreadable, "IDS_TEXT_SAVE_BACKUP_UNREADABLE");
        else
          say(Lang::text_save_unreadable, "IDS_TEXT_SAVE_UNREADABLE");
        break;
      case Found::damaged_kept:
        if (backup)
          say(Lang::text_save_backup_damaged_kept, "IDS_TEXT_SAVE_BACKUP_DAMAGED_KEPT");
        else
          say(Lang::text_save_damaged_kept, "IDS_TEXT_SAVE_DAMAGED_KEPT");
        break;
      case Found::damaged_not_kept:
        if (backup)
          say(Lang::text_save_backup_damaged_not_kept, "IDS_TEXT_SAVE_BACKUP_DAMAGED_NOT_KEPT");
        else
          say(Lang::text_save_damaged_not_kept, "IDS_TEXT_SAVE_DAMAGED_NOT_KEPT");
        break;
    }
  };
  const plat::Store* s = store(now_data);
  if (s && s->opened() == plat::Store::Opened::reset_empty) {
    say_found(s->main_found(), false);
    say_found(s->backup_found(), true);
    say(Lang::text_save_reset, "IDS_TEXT_SAVE_RESET");
  } else if (s && s->opened() == plat::Store::Opened::recovered_from_backup) {
    // The backup was the file used here, so only the main file's state needs telling.
    say_found(s->main_found(), false);
    say(Lang::text_save_backup, "IDS_TEXT_SAVE_BACKUP");
  } else if (kept_file.empty()) {
    // Neither opening outcome applies, so the notice was raised by Load_game for repaired values.
    // An empty kept_file means no copy of the file was made.
    say(Lang::text_save_repaired_not_kept, "IDS_TEXT_SAVE_REPAIRED_NOT_KEPT");
  } else {
    say(Lang::text_save_repaired, "IDS_TEXT_SAVE_REPAIRED");
  }
  return out;
}

void Data::clear_notice() {
  load_notice_yn = false;
  load_problem_arr.clear();
}
