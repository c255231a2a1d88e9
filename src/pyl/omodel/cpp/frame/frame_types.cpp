// The allocator, the type scheme and the trace radix constants.
#include <new>

#include "pylo/vela_frame.h"

const VelaTraceRadix VelaTraceRadix::dec(10);
const VelaTraceRadix VelaTraceRadix::hex(16);

void* VelaAllocator::operator new(std::size_t size) { return ::operator new(size); }

void VelaAllocator::operator delete(void* block) { ::operator delete(block); }

const char* VelaTypeBase::classTypeId() { return "VelaTypeBase"; }

const char* VelaTypeBase::typeId() const { return classTypeId(); }

bool VelaTypeBase::compareTypeId(const char* a, const char* b) {
  if (!a || !b) return a == b;
  for (;; ++a, ++b) {
    if (*a != *b) return false;
    if (*a == '\0') return true;
  }
}

void* VelaTypeBase::castTo(const char* typeId) {
  return compareTypeId(classTypeId(), typeId) ? this : nullptr;
}

const void* VelaTypeBase::constCastTo(const char* typeId) const {
  return const_cast<VelaTypeBase*>(this)->castTo(typeId);
}
