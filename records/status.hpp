// The status slots of a battle hero: the five statuses an attack can inflict and haste, the buff.
#pragma once

namespace Status {
constexpr int blind = 1, poison = 2, paralysis = 3, weakness = 4, silence = 5, haste = 6;
}  // namespace Status
