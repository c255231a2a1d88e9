// Audit entries.
#include "pylldci/typed_entries/pyl_audit.h"

// The base constructor receives all that sets audit entries apart here.
pylAuditImpl::pylAuditImpl() : pylTypedEntryImpl(pylETAudit, m_sciNumAttrs, {20005, 20006}) {}
