// The type scheme and trace of a typed public class, written once: castTo
// answers the class's own name, else what VelaTypeBase answers.
#pragma once

#include "frame/handle_trace.h"

#define PYLO_TYPED(Class)                                                      \
  const char* Class::classTypeId() { return #Class; }                          \
  const char* Class::typeId() const { return classTypeId(); }                  \
  void* Class::castTo(const char* id) {                                        \
    return compareTypeId(classTypeId(), id) ? static_cast<VelaTypeBase*>(this) \
                                            : VelaTypeBase::castTo(id);        \
  }                                                                            \
  void Class::trace(VelaTraceStream& stream) const { traceHandle(stream, #Class, this, m_impl); }
