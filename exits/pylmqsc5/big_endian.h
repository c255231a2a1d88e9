// Integers as AMQP writes them: most significant byte first. One load or
// store and a byte swap each: written byte by byte, the compiler does not
// always see the swap and shifts each byte into place.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace mqsc {

namespace big_endian_detail {

template <class T>
inline T swapped(T value) {
  if constexpr (std::endian::native == std::endian::big)
    return value;
  else if constexpr (sizeof(T) == 2)
    return __builtin_bswap16(value);
  else if constexpr (sizeof(T) == 4)
    return __builtin_bswap32(value);
  else
    return __builtin_bswap64(value);
}

template <class T>
inline void put(uint8_t* at, T value) {
  value = swapped(value);
  std::memcpy(at, &value, sizeof value);
}

template <class T>
inline T get(const uint8_t* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return swapped(value);
}

}  // namespace big_endian_detail

inline void put16(uint8_t* at, uint16_t value) { big_endian_detail::put(at, value); }
inline void put32(uint8_t* at, uint32_t value) { big_endian_detail::put(at, value); }
inline void put64(uint8_t* at, uint64_t value) { big_endian_detail::put(at, value); }

inline uint16_t get16(const uint8_t* at) { return big_endian_detail::get<uint16_t>(at); }
inline uint32_t get32(const uint8_t* at) { return big_endian_detail::get<uint32_t>(at); }
inline uint64_t get64(const uint8_t* at) { return big_endian_detail::get<uint64_t>(at); }

}  // namespace mqsc
