// The driver's header is included by the app and by every whole-game test
// fixture; the JSON library stays in script.cpp, the one unit that writes
// the tree, so that those units compile without it.
#include "platform/script.hpp"

#ifdef NLOHMANN_JSON_VERSION_MAJOR
#error "platform/script.hpp must not include nlohmann/json"
#endif
