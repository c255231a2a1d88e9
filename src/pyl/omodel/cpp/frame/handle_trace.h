// The common trace form of a public handle: "Name<address>(m_impl=address; )->"
// followed by what the implementation writes.
#pragma once

#include "pylo/vela_frame.h"

template <class Impl>
void traceHandle(VelaTraceStream& stream, const char* name, const void* self, const Impl* impl) {
  stream << name << "<" << self << ">(m_impl=" << static_cast<const void*>(impl) << "; )->";
  if (impl) impl->trace(stream);
}
