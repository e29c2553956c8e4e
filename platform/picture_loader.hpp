// Picture files decoded in the background, delivered on the game thread
// between frames; sheets cut into frames; the placeholder for a failed file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/bitmap.hpp"

namespace plat {

// Starts decoding the picture at rel_path (relative to runtime_dir(), such
// as "pic/hero_1.png"; PNG, JPEG or GIF) on a worker thread. done runs
// exactly once, on the thread that calls deliver_picture_loads, with the
// decoded picture and ok true, or with a placeholder and ok false when the
// file is missing or cannot be decoded (one line on stderr names it).
// done may start new loads.
void load_picture(const std::string& rel_path, std::function<void(BitmapRef, bool ok)> done);

// A picture file to decode, and how: whole, or cut into frames in the same
// worker job, so that a wide sheet lives only inside that job.
struct Picture_request {
  std::string path;  // relative to runtime_dir()
  // The size of the placeholder when the file is missing or cannot be
  // decoded (it is cut like the picture would have been).
  int placeholder_w = 64;
  int placeholder_h = 64;
  // Frame size; 0 leaves the picture uncut. rows and cols as cut_sheet.
  int frame_w = 0;
  int frame_h = 0;
  int rows = -1;
  int cols = -1;
  // Frames keep only their opaque rectangle (Bitmap::trimmed).
  bool trim = false;
  // Whether the whole picture comes back beside its frames; with trim, and
  // frames that tile it, it is made of those frames (Bitmap::parts).
  bool keep_whole = true;
};
struct Picture_result {
  BitmapRef picture;              // the whole picture (null when not kept)
  std::vector<BitmapRef> frames;  // row by row, each row left to right
  bool ok = false;                // false: a placeholder stands in
};
// As load_picture, for a request. Any failure inside the job (a missing or
// oversized file, a decoder error, memory running out) gives the placeholder.
void load_picture(Picture_request request, std::function<void(Picture_result)> done);

// Runs fn on the game thread at the next deliver_picture_loads, in turn with
// the finished jobs (a completion whose picture is already at hand).
void deliver_later(std::function<void()> fn);

// The largest picture the game reads: its widest sheets are 5120 pixels
// (eight full-screen frames), and no picture holds more pixels than one of
// them. A file whose header gives more is refused before it is decoded.
inline constexpr int max_picture_side = 5120;
inline constexpr long long max_picture_pixels = 5120LL * 360;
// The most scans a JPEG may have: the game's own are baseline (one scan), and
// an ordinary progressive file has about ten. Each scan is a pass over the
// whole picture, so a file of thousands of tiny scans would hold start-up for
// seconds; one past this is refused before it is decoded.
inline constexpr int max_jpeg_scans = 32;

// The width and height a PNG (IHDR), JPEG (SOF) or GIF (screen and first
// image descriptor) file gives in its header; false when the header cannot
// be read or the format is none of those.
bool read_picture_size(const std::uint8_t* data, std::size_t size, int& width, int& height);

// Decodes picture bytes now, on the calling thread (the fuzz target, tests).
// Returns nullptr when they fail, with the reason in *error when given.
BitmapRef decode_picture_bytes(const std::uint8_t* data, std::size_t size, std::string* error = nullptr);

// Called by the frame loop between frames: runs the completions of every
// background job (pictures, language files) that has finished, each once,
// in the order the jobs finished. With wait_all it first waits until every
// job started so far has finished and then runs them in the order they were
// started, so that a fake-clock run is exactly repeatable. Jobs started by
// the completions themselves are delivered by the next call.
void deliver_picture_loads(bool wait_all);

// Jobs started and not yet delivered.
int pending_picture_loads();

// Runs work on a worker thread; the function it returns is then run on the
// game thread by deliver_picture_loads. The background half must not touch
// game state.
void run_in_background(std::function<std::function<void()>()> work);

// Stops and joins the workers. Jobs not yet delivered are dropped. A later
// load starts the workers again.
void shutdown_picture_loads();

// Decodes a picture now, on the calling thread (tools and tests). Returns
// nullptr when it fails, with the reason in *error when given.
BitmapRef decode_picture(const std::string& rel_path, std::string* error = nullptr);

// Cuts a sheet into frame_w x frame_h frames, row by row from the top, each
// row left to right. rows / cols fix the count (parts beyond the sheet stay
// transparent); -1 counts the whole frames the sheet holds, dropping partial
// frames at the right and bottom edges, but never fewer than one (a sheet
// smaller than one frame gives one frame, transparent where the sheet ends).
// Every frame is a new buffer, created transparent white (255, 255, 255, 0).
// With trim, each frame keeps only the rectangle of its opaque pixels
// (Bitmap::trimmed), its size still frame_w x frame_h; a frame mostly clear
// within that rectangle keeps its opaque pieces instead (Bitmap::parts).
std::vector<BitmapRef> cut_sheet(const BitmapRef& sheet, int frame_w, int frame_h, int rows = -1, int cols = -1,
                                 bool trim = false);

// A clearly visible magenta and black checker of 8-pixel squares.
BitmapRef placeholder_bitmap(int w = 64, int h = 64);

}  // namespace plat
