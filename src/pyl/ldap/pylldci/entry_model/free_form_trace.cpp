// Trace notes of the free-form entry.
#include "pylldci/entry_model/pyl_free_form.h"
#include "pylxtra/pyl_trace.h"

PYL_TRACE_UNIT("PYLLDFFI");

void pylFreeFormImpl::traceCnManagement() const {
  PYL_TRACE_FUNCTION("(%s)", dn_.c_str());
  PYL_TRACE_NOTE("The CN Attribute %s being managed", cnManaged_ ? "is" : "is not");
}
