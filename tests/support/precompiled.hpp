// The headers nearly every test file reads, compiled once for all the test
// programs (test_support builds it, each program reuses it): GoogleTest and
// the JSON library were half of a test file's parse.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>
