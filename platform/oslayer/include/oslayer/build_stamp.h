// The build time of the program or library a source is linked into, as
// __DATE__ " " __TIME__ give it: "Mmm dd yyyy hh:mm:ss". Each binary compiles
// it once, in a small C source of its own (cmake/VelaBuildStamp.cmake), so
// the sources that show a build time expand no time macro themselves and may
// share a precompiled header.
#pragma once

#ifdef __cplusplus
#include <string_view>

extern "C" {
#endif

__attribute__((visibility("hidden"))) extern const char vela_build_stamp[21];

#ifdef __cplusplus
}

// The two halves, as __DATE__ ("Mmm dd yyyy") and __TIME__ ("hh:mm:ss").
inline std::string_view velaBuildDate() { return std::string_view(vela_build_stamp, 11); }
inline std::string_view velaBuildTime() { return std::string_view(vela_build_stamp + 12, 8); }
#endif
