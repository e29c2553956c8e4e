// The start-up picture loader's protocol, shared by the nineteen loaders.
#include "pictures/pic_loader.hpp"

#include <cstdio>
#include <map>

#include "formats/text.hpp"
#include "pictures/picture_manifest.hpp"
#include "platform/build.hpp"
#include "platform/picture_loader.hpp"
#include "records/run_state.hpp"

namespace {

// A file decoded ahead of its loader's turn: the request it was decoded for,
// and once the job is in, its result; loaders that asked before then wait.
struct Prefetched {
  plat::Picture_request request;
  bool ready = false;
  plat::Picture_result result;
  std::vector<std::function<void(const plat::Picture_result&)>> waiting;
  int claims_left = 0;  // loaders that name the file and have not taken it
};

std::map<std::string, std::shared_ptr<Prefetched>>& prefetched() {
  static std::map<std::string, std::shared_ptr<Prefetched>> m;
  return m;
}

bool same_cut(const plat::Picture_request& a, const plat::Picture_request& b) {
  return a.frame_w == b.frame_w && a.frame_h == b.frame_h && a.rows == b.rows && a.cols == b.cols && a.trim == b.trim;
}

// Whether a decode for `have` gives what `want` asks for.
bool serves(const plat::Picture_request& have, const plat::Picture_request& want) {
  if (want.keep_whole && !have.keep_whole) return false;
  return want.frame_w <= 0 || same_cut(have, want);
}

}  // namespace

void Pic_loader::prefetch(const std::vector<std::shared_ptr<Pic_loader>>& loaders) {
  auto& store = prefetched();
  store.clear();
  std::vector<std::shared_ptr<Prefetched>> order;
  for (const auto& loader : loaders) {
    if (!loader) continue;
    const auto paths = Picture_manifest::paths_of(loader->loader_name());
    for (int k = 1; k < static_cast<int>(paths.size()); ++k) {
      const plat::Picture_request want = loader->request_for(k, paths[static_cast<size_t>(k)]);
      auto it = store.find(want.path);
      if (it == store.end()) {
        auto e = std::make_shared<Prefetched>();
        e->request = want;
        e->claims_left = 1;
        store.emplace(want.path, e);
        order.push_back(std::move(e));
        continue;
      }
      plat::Picture_request& have = it->second->request;
      // One decode serves both: the frames of the one and the whole picture
      // of the other (the summon circle is cut by one loader and held whole
      // by another).
      if (have.frame_w <= 0 && want.frame_w > 0) {
        const bool whole = have.keep_whole;
        have = want;
        have.keep_whole = have.keep_whole || whole;
      } else if (want.frame_w <= 0 || same_cut(have, want)) {
        have.keep_whole = have.keep_whole || want.keep_whole;
      } else {
        continue;  // cut two ways: the second loader decodes its own
      }
      ++it->second->claims_left;
    }
  }
  for (const auto& e : order) {
    // The job holds its entry: the loaders waiting on it may be all that is
    // left of it once each has claimed it.
    plat::load_picture(e->request, [entry = e](plat::Picture_result r) {
      entry->ready = true;
      entry->result = std::move(r);
      auto waiting = std::move(entry->waiting);
      entry->waiting.clear();
      for (auto& w : waiting) w(entry->result);
    });
  }
}

void Pic_loader::forget_prefetched() { prefetched().clear(); }

plat::Picture_request Pic_loader::request_for(int, const std::string& path) const {
  plat::Picture_request rq;
  rq.path = path;
  if (const Picture_file* f = Picture_manifest::find(path); f && f->width > 0 && f->height > 0) {
    rq.placeholder_w = f->width;
    rq.placeholder_h = f->height;
  }
  return rq;
}

Pic_loader::Pic_loader(std::string loader_name, std::string word)
    : loader_name_(std::move(loader_name)), word_(std::move(word)) {
  name = loader_name_;
}

int Pic_loader::percent_of(int j, int n) {
  if (n <= 0) return 100;
  // floor(j * 100 / n + 1/2) in whole numbers, so 12.5 is exactly 13.
  return (200 * j + n) / (2 * n);
}

std::string Pic_loader::progress_text() const {
  return "Loading " + word_ + "..." + std::to_string(complete_num) + "%";
}

void Pic_loader::show_text() {
  loading_text->set_text(progress_text());
  loading_text->set_format(Text::textfo20_whi);
  progress_shown();
}

void Pic_loader::stage_start() {
  fun_on = Run::running;
  i = 0;
  j = 0;
  complete_num = 0;
  if (loading_text) remove_child(loading_text);
  loading_text = std::make_shared<plat::TextField>(Text::textfo20_whi, progress_text());
  loading_text->name = "loading_text";
  loading_text->set_width(Build::s_width);
  add_child(loading_text);
  loading_text->x = 0;
  loading_text->y = (Build::s_height - 20) / 2 + 35;
  loading_text->mouse_enabled = false;
  // Fits the box to the text around the centre of the 640-pixel width.
  loading_text->set_auto_size(plat::TextField::AutoSize::center);
  show_text();
}

void Pic_loader::set_str() {
  pic_str_arr = Picture_manifest::paths_of(loader_name_);
  if (pic_str_arr.empty()) pic_str_arr.push_back(std::string());
}

void Pic_loader::load_pic() {
  const int n = file_count();
  loaded_.assign(n + 1, nullptr);
  frames_.assign(n + 1, {});
  arrived_.assign(n + 1, false);
  failed_ = 0;
  j = 0;
  const int round = ++*round_;
  std::weak_ptr<int> round_alive = round_;
  std::weak_ptr<Pic_loader> self = std::static_pointer_cast<Pic_loader>(shared_from_this());
  if (n == 0) {
    loading_end();
    return;
  }
  auto& store = prefetched();
  for (i = 1; i <= n; ++i) {
    const int k = i;
    auto answer = [self, round_alive, round, k](plat::Picture_result r) {
      auto alive = round_alive.lock();
      auto loader = self.lock();
      if (!alive || !loader || *alive != round) return;
      loader->loading_ok(k, std::move(r));
    };
    const plat::Picture_request want = request_for(k, pic_str_arr[k]);
    auto it = store.find(want.path);
    if (it == store.end() || it->second->claims_left <= 0 || !serves(it->second->request, want)) {
      plat::load_picture(want, std::move(answer));
      continue;
    }
    auto entry = it->second;
    if (--entry->claims_left == 0) store.erase(it);  // the loaders hold it from now on
    const bool whole = want.keep_whole;
    const bool cut = want.frame_w > 0;
    auto hand = [answer, whole, cut](const plat::Picture_result& r) {
      plat::Picture_result mine;
      mine.ok = r.ok;
      if (whole) mine.picture = r.picture;
      if (cut) mine.frames = r.frames;
      answer(std::move(mine));
    };
    if (entry->ready) {
      // Already decoded: it arrives between frames, as a load does.
      plat::deliver_later([hand, entry] { hand(entry->result); });
    } else {
      entry->waiting.push_back(hand);
    }
  }
}

void Pic_loader::loading_ok(int k, plat::Picture_result result) {
  const int n = file_count();
  if (k < 1 || k > n || arrived_[k]) return;  // each load counts once
  arrived_[k] = true;
  if (!result.ok) ++failed_;
  // A placeholder stands in for a failed file, of the size the file should
  // have, so layouts keep their shape.
  if (!result.picture && result.frames.empty()) result.picture = plat::placeholder_bitmap();
  loaded_[k] = std::move(result.picture);
  frames_[k] = std::move(result.frames);
  ++j;
  complete_num = percent_of(j, n);
  show_text();
  if (j == n) loading_end();
}

plat::PictureRef Pic_loader::copy_pic(const plat::BitmapRef& pic, bool smoothing) {
  return std::make_shared<plat::Picture>(pic, smoothing);
}

void Pic_loader::fill_named(std::initializer_list<Named_field> fields) const {
  const Picture_loader_entry* entry = Picture_manifest::loader(loader_name_);
  for (const Named_field& f : fields) {
    plat::BitmapRef pic;
    if (entry) {
      for (int k = 1; k <= file_count() && k <= static_cast<int>(entry->files.size()); ++k)
        if (entry->files[k - 1].field == f.field) {
          pic = loaded_[k];
          break;
        }
    }
    if (!pic) {
      std::fprintf(stderr, "pictures: %s has no file for %s; showing a placeholder\n", loader_name_.c_str(), f.field);
      pic = plat::placeholder_bitmap();
    }
    *f.pic = std::move(pic);
  }
}

std::vector<plat::BitmapRef> Pic_loader::cut_row(const plat::BitmapRef& sheet, int frame_w, int frame_h, int cols) {
  std::vector<plat::BitmapRef> row(1);
  if (!sheet) return row;
  for (auto& frame : plat::cut_sheet(sheet, frame_w, frame_h, 1, cols)) row.push_back(std::move(frame));
  return row;
}
