// The implementation of VelaTheme: one theme handle, 0 for none.
#pragma once

#include <cstdint>

class VelaImplTheme {
 public:
  explicit VelaImplTheme(uint32_t handle = 0) : m_handle(handle) {}
  VelaImplTheme& operator=(unsigned long handle) {
    m_handle = static_cast<uint32_t>(handle);
    return *this;
  }
  operator unsigned long() const { return m_handle; }
  bool operator==(const VelaImplTheme& other) const { return m_handle == other.m_handle; }
  bool operator!=(const VelaImplTheme& other) const { return m_handle != other.m_handle; }

 private:
  uint32_t m_handle;
};
