// The public Audit entry's operations, each its implementation's.
#include "pylldc/pyl_audit.h"

#include "pylldci/typed_entries/pyl_audit.h"

pylAudit::pylAudit() : pylTypedEntry(std::make_unique<pylAuditImpl>()) {}
pylAudit::~pylAudit() = default;
pylAudit::pylAudit(const pylAudit& other) : pylTypedEntry(copyOf<pylAuditImpl>(other)) {}
pylAudit& pylAudit::operator=(const pylAudit& other) {
  assignFrom<pylAuditImpl>(other);
  return *this;
}
pylAuditImpl& pylAudit::impl() const { return implAs<pylAuditImpl>(); }

int32_t pylAudit::audit() const { return impl().audit(); }
bool pylAudit::setAudit(int32_t v) { return impl().setAudit(v); }
int32_t pylAudit::replay() const { return impl().replay(); }
bool pylAudit::setReplay(int32_t v) { return impl().setReplay(v); }
int32_t pylAudit::logGets() const { return impl().logGets(); }
bool pylAudit::setLogGets(int32_t v) { return impl().setLogGets(v); }
int32_t pylAudit::logPuts() const { return impl().logPuts(); }
bool pylAudit::setLogPuts(int32_t v) { return impl().setLogPuts(v); }
int32_t pylAudit::bytesToLog() const { return impl().bytesToLog(); }
bool pylAudit::setBytesToLog(int32_t v) { return impl().setBytesToLog(v); }
