// Whether this test program was built with AddressSanitizer, whose allocator
// ends the process on an allocation it cannot make (instead of throwing) and
// whose shadow memory and red zones inflate resident memory.
#pragma once

namespace test_support {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool address_sanitizer_on = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool address_sanitizer_on = true;
#else
inline constexpr bool address_sanitizer_on = false;
#endif
#else
inline constexpr bool address_sanitizer_on = false;
#endif

}  // namespace test_support
