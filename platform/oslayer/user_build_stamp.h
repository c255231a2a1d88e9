// The build time of a user's program or library that includes the installed
// headers, installed in place of oslayer/build_stamp.h: the suite's own
// binaries each compile one stamp, which a user's build does not make, so
// here every source gives its own compile time. "Mmm dd yyyy hh:mm:ss".
#pragma once

#define vela_build_stamp (__DATE__ " " __TIME__)

#ifdef __cplusplus
#include <string_view>

// The two halves, as __DATE__ ("Mmm dd yyyy") and __TIME__ ("hh:mm:ss").
inline std::string_view velaBuildDate() { return std::string_view(vela_build_stamp, 11); }
inline std::string_view velaBuildTime() { return std::string_view(vela_build_stamp + 12, 8); }
#endif
