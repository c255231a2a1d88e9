// Domain types (object types of the repository) and the key under which a
// domain instance is registered.
#pragma once

#include <cstdint>
#include <ostream>

#include "vobcore_export.h"

// Types 3 to 9 are served by the domains of the message-format library.
enum VobDomainType {
  VOB_DOMAIN_NULL = 0,
  VOB_DOMAIN_ROOT = 1,
  VOB_DOMAIN_NAMESPACE = 2,
  VOB_DOMAIN_MESSAGE_FORMAT = 3,
  VOB_DOMAIN_MESSAGE_MAP = 4,
  VOB_DOMAIN_XML_ENTITY = 5,
  VOB_DOMAIN_FUNCTION_LIBRARY = 8,
  VOB_DOMAIN_XML_SCHEMA = 9,
  VOB_DOMAIN_GENERIC = 10,
  // Bounds the built-in types.
  VOB_DOMAIN_LAST = 10
};

// The registry key of a domain instance; 0 or below is unset. Built-in
// types are their own keys; the registry hands out 10 and above.
class VOBCORE_EXPORT VobDomainTypeId {
 public:
  VobDomainTypeId() = default;
  explicit VobDomainTypeId(int32_t value) : m_value(value) {}
  explicit operator bool() const { return m_value > 0; }
  int32_t typeIndex() const { return m_value; }
  bool operator==(const VobDomainTypeId& other) const { return m_value == other.m_value; }
  // The next key the registry would hand out.
  static int32_t maxIndex();

 private:
  int32_t m_value = -1;
};

inline std::ostream& operator<<(std::ostream& os, const VobDomainTypeId& id) {
  return os << id.typeIndex();
}
