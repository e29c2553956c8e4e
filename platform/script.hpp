// The headless driver: plays a script of commands against the running app,
// one command a line, '#' starting a comment:
//   frames N                 run N frames
//   until NAME [MAX]         run frames until an element NAME is shown (default MAX 1000)
//   until-text TEXT [MAX]    run frames until a shown text field contains TEXT
//   click NAME               press and release at the centre of the first
//                            shown element NAME (or path a/b/c: c inside b
//                            inside a, at any depth), through hit testing;
//                            fails when something else lies on top there
//   tap X Y                  press and release at stage pixel (X, Y)
//   key back                 the back key
//   deactivate / activate    the window losing / regaining the front
//   clock +MS                time passes by MS milliseconds (timers, wall clock)
//   screenshot FILE.png      the stage as drawn now
//   tree FILE.json           the display tree (type, name, x, y, width,
//                            height, visible, alpha, text, children); a
//                            text that is not valid UTF-8 is written with
//                            U+FFFD in place of each broken sequence
//   expect-text TEXT         some shown text field contains TEXT
//   expect-no-text TEXT      no shown text field contains TEXT
//   save-dump FILE.json      a copy of the save store file tollenmark_0.json
// A TEXT may be put in double quotes (needed when it ends in a number that
// is not meant as MAX). "First" means top-most first. A failing line ends
// the run with status 1 and "FILE:LINE: reason" on stderr; the game ending
// before the last line is a failure too. The commands are one table in
// script.cpp (name, usage line, meaning, reader, handler); a line that does
// not fit is told its usage line, and --help lists the table.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/display_object.hpp"

namespace plat {

class App;

class Script {
public:
  struct Command {
    int line = 0;
    std::string op;
    std::vector<std::string> words;  // arguments split at spaces
    std::string text;                // the argument text (quotes removed)
    long count = 0;                  // N, MAX, MS
    double x = 0, y = 0;             // tap
  };

  // A command's usage line ("until NAME [MAX_FRAMES]") and what it does, in
  // the table's order: the list of commands --help prints.
  struct Usage {
    const char* usage;
    const char* meaning;
  };
  static std::vector<Usage> usages();

  // text as it may go to a terminal: printable ASCII and well-formed UTF-8
  // as they are, a backslash doubled, any other byte (a control character,
  // a broken sequence) as \xNN. Every message naming a script's words or
  // file goes through it.
  static std::string printable(std::string_view text);
  // The largest script file read; any real one is a few kilobytes.
  static constexpr long max_file_bytes = 1L << 20;
  // The text of a script file into text: a regular file (through links) of
  // at most max_file_bytes, opened without waiting, so that a FIFO or a
  // device is refused and never read. False with the reason in error.
  static bool read_file(const std::string& path, std::string& text, std::string& error);
  // False with "NAME:LINE: reason" in error for a line that cannot be read,
  // or "NAME: cannot read the script: reason".
  bool load_file(const std::string& path, std::string& error);
  bool parse(const std::string& text, const std::string& source_name, std::string& error);
  const std::vector<Command>& commands() const { return commands_; }

  // Plays every command; 0 when all passed, 1 at the first failure.
  int run(App& app);

  // Element lookup as click and until do it: top-most first, shown only.
  static DisplayObject* find(DisplayObject& root, const std::string& name_or_path);
  // The display tree as the tree command writes it: JSON text, one space of
  // indent a level.
  static std::string tree(const DisplayObject& root);
  // Every shown text field's text, top-most first.
  static std::vector<std::string> shown_texts(DisplayObject& root);

private:
  bool execute(App& app, const Command& c, std::string& reason);

  std::string source_;
  std::vector<Command> commands_;
};

}  // namespace plat
