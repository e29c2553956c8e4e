// Closes the fonts that text tests opened once every test of the program has
// run, as the app does at exit, so LeakSanitizer sees what the game frees.
#include <gtest/gtest.h>

#include "platform/fonts.hpp"

namespace {

class Fonts_teardown : public ::testing::Environment {
public:
  void TearDown() override { plat::Fonts::close_all(); }
};

const auto* const fonts_teardown = ::testing::AddGlobalTestEnvironment(new Fonts_teardown);

}  // namespace
