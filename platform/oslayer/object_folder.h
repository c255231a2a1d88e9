// Where the C library keeps the objects that shm_open names.
#pragma once

namespace osl {

inline constexpr char kObjectFolder[] = "/dev/shm";

}  // namespace osl
