// The start-up picture loader's protocol, shared by the nineteen loaders:
// progress text, the file list, every load at once, counting arrivals.
#pragma once
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/bitmap.hpp"
#include "platform/container.hpp"
#include "platform/picture.hpp"
#include "platform/picture_loader.hpp"
#include "platform/text_field.hpp"
#include "records/run_state.hpp"

// A loader is a display container that the start-up puts on its lower layer
// and then drives with stage_start(), set_str() and load_pic(), in that order
// and in one frame; it then reads fun_on once a frame. Every file is asked
// for at once; each arrival raises the percent shown; when the last one is
// in, loading_end() of the loader fills its picture tables and sets fun_on 2.
// A file that is missing or cannot be decoded still arrives, as a placeholder
// of the size the file should have (one line on stderr), so start-up never
// waits for good.
class Pic_loader : public plat::Container {
public:
  // Run state: 0 idle, 1 loading, 2 done (start-up sets 3 on the last loader).
  int fun_on = Run::idle;

  // Shows "Loading <word>...0%" across the stage width at y 205.
  void stage_start();
  // Fills pic_str_arr [1..N] with the loader's files in load order.
  void set_str();
  // Asks for every file of pic_str_arr at once and returns.
  void load_pic();

  // The class name ("Hero_pic") and the progress word ("hero").
  const std::string& loader_name() const { return loader_name_; }
  const std::string& word() const { return word_; }
  // The progress text as shown now, and the percent last shown.
  std::string progress_text() const;
  int percent() const { return complete_num; }
  // Files that arrived as placeholders (missing or undecodable).
  int failed_count() const { return failed_; }

  // The percent shown after j of n arrivals: j / n x 100, halves upward.
  static int percent_of(int j, int n);

  // Starts decoding every file of these loaders now, in their order, so
  // that each loader finds its pictures decoded when its turn comes; the
  // loaders still show their texts and finish one after another. A file
  // named by two loaders is decoded once, into one picture (and its frames)
  // that both are handed.
  static void prefetch(const std::vector<std::shared_ptr<Pic_loader>>& loaders);
  // Drops what prefetch decoded and no loader has taken yet.
  static void forget_prefetched();

  // A new picture element over the shared pixels of a table entry (screens
  // never show the entry itself); smoothed like every copy the screens draw.
  static plat::PictureRef copy_pic(const plat::BitmapRef& pic, bool smoothing = true);

protected:
  Pic_loader(std::string loader_name, std::string word);

  // Builds the tables from loaded[1..N] (path order) and sets fun_on 2.
  virtual void loading_end() = 0;
  // How file k (1..N) of path is decoded: whole, with a placeholder of the
  // size the manifest gives it. The wide sheets are cut in the decoding job
  // instead (frames()).
  virtual plat::Picture_request request_for(int k, const std::string& path) const;
  // Runs each time the progress text has been redrawn.
  virtual void progress_shown() {}

  // The pixels of load k (1..N), in path order whatever order they came in.
  const std::vector<plat::BitmapRef>& loaded() const { return loaded_; }
  // The frames cut from load k in its decoding job (requests with a frame
  // size), in path order; empty for the others.
  const std::vector<std::vector<plat::BitmapRef>>& frames() const { return frames_; }
  int file_count() const { return static_cast<int>(pic_str_arr.size()) - 1; }

  // Named loaders: sets each field to the picture of the file that the
  // manifest gives that field (load order); a field no file names gets a
  // placeholder, with a line on stderr.
  struct Named_field {
    const char* field;
    plat::BitmapRef* pic;
  };
  void fill_named(std::initializer_list<Named_field> fields) const;
  // One row of a sheet cut into frame_w x frame_h frames: [0] empty, then
  // the columns left to right; cols -1 counts the whole frames the width
  // holds (never fewer than one).
  static std::vector<plat::BitmapRef> cut_row(const plat::BitmapRef& sheet, int frame_w, int frame_h, int cols);
  int i = 0;  // the load being started by load_pic, 1..N
  int j = 0;  // loads completed, 0..N
  plat::TextFieldRef loading_text;
  int complete_num = 0;                                 // percent last shown
  std::vector<std::string> pic_str_arr{std::string()};  // [1..N] file paths

private:
  void loading_ok(int k, plat::Picture_result result);
  void show_text();

  std::string loader_name_;
  std::string word_;
  std::vector<plat::BitmapRef> loaded_;
  std::vector<std::vector<plat::BitmapRef>> frames_;
  std::vector<bool> arrived_;
  int failed_ = 0;
  // Bumped by every load_pic: an answer of an earlier round changes nothing.
  std::shared_ptr<int> round_ = std::make_shared<int>(0);
};
