/*
 * Holds a theme handle as a plain value: each object owns its implementation, and copying
 * transfers the number, not the pointer. Reads end in the conversion to unsigned long, which gives
 * 0 without an implementation, so such a theme counts as null.
 */
#include <new>

#include "frame/handle_trace.h"
#include "frame/impl_theme.h"
#include "pylo/vela_theme.h"

VelaTheme::VelaTheme() : m_impl(new (std::nothrow) VelaImplTheme) {}

VelaTheme::VelaTheme(unsigned long handle)
    : m_impl(new (std::nothrow) VelaImplTheme(static_cast<uint32_t>(handle))) {}

VelaTheme::VelaTheme(const VelaTheme& other)
    : VelaTraceable(other), m_impl(new (std::nothrow) VelaImplTheme(*other)) {}

VelaTheme& VelaTheme::operator=(const VelaTheme& other) {
  // The implementation stays and only its value changes, so assigning a theme to itself is
  // harmless.
  if (m_impl) *m_impl = *other;
  return *this;
}

VelaTheme::~VelaTheme() { delete m_impl; }

bool VelaTheme::isNull() const { return **this == 0; }

void VelaTheme::setNull() {
  if (m_impl) *m_impl = 0ul;
}

bool VelaTheme::operator==(const VelaTheme& other) const { return **this == *other; }

bool VelaTheme::operator!=(const VelaTheme& other) const { return **this != *other; }

VelaTheme::operator unsigned long() const {
  return m_impl ? static_cast<unsigned long>(*m_impl) : 0;
}

unsigned long VelaTheme::operator*() const { return static_cast<unsigned long>(*this); }

namespace {
struct ThemeValue {
  unsigned long handle;
  // The handle follows the stream's radix: 42 appears as "m_handle=42; " in decimal and
  // "m_handle=2a; " in hex.
  void trace(VelaTraceStream& stream) const { stream << "m_handle=" << handle << "; "; }
};
}  // namespace

void VelaTheme::trace(VelaTraceStream& stream) const {
  const ThemeValue value{**this};
  stream << "VelaTheme<" << static_cast<const void*>(this)
         << ">(m_impl=" << static_cast<const void*>(m_impl) << "; )->";
  value.trace(stream);
}
