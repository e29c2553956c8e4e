// A new game's world and inventory state, built the way start-up builds it.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "heroes/skill.hpp"
#include "localisation/lang.hpp"
#include "platform/clock.hpp"
#include "platform/random.hpp"
#include "shell/main.hpp"
#include "support/masked_values.hpp"
#include "world/armor.hpp"
#include "world/item.hpp"
#include "world/monster.hpp"
#include "world/shop.hpp"
#include "world/stagee.hpp"
#include "world/weapon.hpp"

using test_support::masked;
using test_support::plain;

// Gives each test the same start: a fake clock, a fixed random seed, then the init_vars calls.
class WorldTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The clock and seed come before the init_vars calls, so anything there that reads them gets
    // repeatable values.
    plat::Clock::use_fake();
    plat::Random::seed(7);
    Skill().init_vars();
    Monster::init_vars();
    Item::init_vars();
    Stagee::init_vars();
    Weapon::init_vars();
    Armor::init_vars();
    Shop::init_vars();
  }
  // Real time returns after each test.
  void TearDown() override { plat::Clock::use_real(); }
};
