// Whether this test program runs under AddressSanitizer, whose memory
// accounting makes resident-memory limits meaningless.
#pragma once

namespace vell::testsupport {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#else
inline constexpr bool kSanitized = false;
#endif

}  // namespace vell::testsupport
