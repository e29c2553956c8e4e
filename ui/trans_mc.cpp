// The black cover of the screen transition: one opaque rectangle of the stage size.
#include "ui/trans_mc.hpp"

#include "platform/build.hpp"

Trans_mc::Trans_mc() {
  name = "trans_mc";
  cover_mc = add_child(std::make_shared<plat::Shape>(0, 0, Build::s_width, Build::s_height, 0x000000));
  cover_mc->name = "cover_mc";
}
