// The public Audit entry's operations, each its implementation's.
#include "pylldc/pyl_audit.h"

pylAudit::pylAudit() = default;
pylAudit::~pylAudit() = default;
pylAudit::pylAudit(const pylAudit& other) = default;
pylAudit& pylAudit::operator=(const pylAudit& other) = default;

int32_t pylAudit::audit() const { return impl_->audit(); }
bool pylAudit::setAudit(int32_t v) { return impl_->setAudit(v); }
int32_t pylAudit::replay() const { return impl_->replay(); }
bool pylAudit::setReplay(int32_t v) { return impl_->setReplay(v); }
int32_t pylAudit::logGets() const { return impl_->logGets(); }
bool pylAudit::setLogGets(int32_t v) { return impl_->setLogGets(v); }
int32_t pylAudit::logPuts() const { return impl_->logPuts(); }
bool pylAudit::setLogPuts(int32_t v) { return impl_->setLogPuts(v); }
int32_t pylAudit::bytesToLog() const { return impl_->bytesToLog(); }
bool pylAudit::setBytesToLog(int32_t v) { return impl_->setBytesToLog(v); }
