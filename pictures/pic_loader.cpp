// The start-up picture loader's protocol, shared by the nineteen loaders.
#include "pictures/pic_loader.hpp"

#include <cstdio>

#include "pictures/picture_manifest.hpp"
#include "platform/build.hpp"
#include "platform/picture_loader.hpp"
#include "records/run_state.hpp"
#include "ui/text.hpp"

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
  for (i = 1; i <= n; ++i) {
    const int k = i;
    plat::load_picture(pic_str_arr[k], [self, round_alive, round, k](plat::BitmapRef pic, bool ok) {
      auto r = round_alive.lock();
      auto loader = self.lock();
      if (!r || !loader || *r != round) return;
      loader->loading_ok(k, std::move(pic), ok);
    });
  }
}

void Pic_loader::loading_ok(int k, plat::BitmapRef pic, bool ok) {
  const int n = file_count();
  if (k < 1 || k > n || arrived_[k]) return;  // each load counts once
  arrived_[k] = true;
  if (!ok || !pic) {
    ++failed_;
    // A placeholder of the size the file should have keeps layouts in shape.
    const Picture_file* f = Picture_manifest::find(pic_str_arr[k]);
    if (f && f->width > 0 && f->height > 0) pic = plat::placeholder_bitmap(f->width, f->height);
    if (!pic) pic = plat::placeholder_bitmap();
  }
  loaded_[k] = std::move(pic);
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
      std::fprintf(stderr, "pictures: %s has no file for %s; showing a placeholder\n", loader_name_.c_str(),
                   f.field);
      pic = plat::placeholder_bitmap();
    }
    *f.pic = std::move(pic);
  }
}

std::vector<plat::BitmapRef> Pic_loader::cut_row(const plat::BitmapRef& sheet, int frame_w, int frame_h,
                                                 int cols) {
  std::vector<plat::BitmapRef> row(1);
  if (!sheet) return row;
  for (auto& frame : plat::cut_sheet(sheet, frame_w, frame_h, 1, cols)) row.push_back(std::move(frame));
  return row;
}

void Pic_loader::cut_rows_in_background(std::vector<Row_cut> jobs,
                                        std::function<void(std::vector<std::vector<plat::BitmapRef>>)> done) {
  struct Batch {
    std::vector<std::vector<plat::BitmapRef>> rows;
    size_t left = 0;
    std::function<void(std::vector<std::vector<plat::BitmapRef>>)> done;
  };
  auto batch = std::make_shared<Batch>();
  batch->rows.resize(jobs.size());
  batch->left = jobs.size();
  batch->done = std::move(done);
  if (jobs.empty()) {
    batch->done({});
    return;
  }
  const int round = *round_;
  std::weak_ptr<int> round_alive = round_;
  for (size_t k = 0; k < jobs.size(); ++k) {
    Row_cut job = jobs[k];
    plat::run_in_background([job, k, batch, round, round_alive]() -> std::function<void()> {
      // Only the sheet's pixels are read here; the loader is touched on the
      // game thread alone.
      auto row = std::make_shared<std::vector<plat::BitmapRef>>(cut_row(job.sheet, job.frame_w, job.frame_h, -1));
      return [row, k, batch, round, round_alive] {
        batch->rows[k] = std::move(*row);
        if (--batch->left > 0) return;
        auto r = round_alive.lock();
        if (!r || *r != round) return;
        batch->done(std::move(batch->rows));
      };
    });
  }
}
