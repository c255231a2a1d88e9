#include "vobutil/rtti.h"

#include <stdexcept>
#include <string>

void* VobTypeInfo::refCast(VobRttiBase& object) const {
  return const_cast<void*>(constRefCast(object));
}

const void* VobTypeInfo::constRefCast(const VobRttiBase& object) const {
  if (const void* result = object.rttiCast(*this, nullptr)) return result;
  badRefCast(object.rttiTypeInfo());
}

void* VobTypeInfo::ptrCast(VobRttiBase* object) const {
  return object ? object->rttiCast(*this, static_cast<void*>(nullptr)) : nullptr;
}

const void* VobTypeInfo::constPtrCast(const VobRttiBase* object) const {
  return object ? object->rttiCast(*this, nullptr) : nullptr;
}

void VobTypeInfo::badRefCast(const VobTypeInfo& actual) const {
  throw std::runtime_error(std::string("bad reference conversion from type: '") + actual.name() +
                           "' to type: '" + name() + "'");
}
