// VobError: a handle on an implementation record, copied on write when the
// record is one of the two shared static ones.
#include "vobutil/error.h"

#include <cstring>

#include "error_impl.h"
#include "relay_new.h"
#include "vobutil/allocation.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBUTIL");

namespace {

// Returns a block of its own even for null, which is copied as an empty string, so record texts
// can be read without a null test. It is released with vobFree().
char* copyText(const char* text) {
  const size_t length = text ? std::strlen(text) : 0;
  char* copy = static_cast<char*>(vobMalloc(length + 1));
  if (length) std::memcpy(copy, text, length);
  copy[length] = '\0';
  return copy;
}

// Builds a record that owns everything in it: both texts are copied, and the secondary error is
// cloned together with its own chain.
VobErrorImpl* makeRecord(uint32_t returnCode, uint32_t position, uint32_t failedLayer,
                         uint32_t reason, VobError::ErrorType type, const char* location,
                         const char* message, const VobError* secondary) {
  auto* record = vobutil::relayNew<VobErrorImpl>();
  try {
    record->returnCode = returnCode;
    record->position = position;
    record->failedLayer = failedLayer;
    record->reason = reason;
    record->errorType = type;
    record->location = copyText(location);
    record->message = copyText(message);
    // Cloned last, so nothing after it can throw and the handler below has no secondary to delete.
    record->secondary = secondary ? secondary->clone() : nullptr;
  } catch (...) {
    // Relies on the text pointers of a new record being null until set, since the first copy may
    // already have failed; freeing null does nothing.
    vobFree(record->location);
    vobFree(record->message);
    vobutil::relayDelete(record);
    throw;
  }
  return record;
}

}  // namespace

VobErrorImpl& VobErrorImpl::emptyRecord() {
  // The texts are literals behind a const_cast and may be neither written nor freed. freeImpl()
  // and getForEdit() test isStatic() for that reason.
  static VobErrorImpl record{
      0, 0, 0, 0, VobError::API, nullptr, const_cast<char*>(""), const_cast<char*>(""), true};
  return record;
}

// A ready-made record lets an out-of-memory error be created without allocating.
VobErrorImpl& VobErrorImpl::outOfMemoryRecord() {
  static VobErrorImpl record{VOBRC_OUT_OF_MEMORY,
                             0,
                             0,
                             0,
                             VobError::CRITICAL,
                             nullptr,
                             const_cast<char*>("Out of memory."),
                             const_cast<char*>(""),
                             true};
  return record;
}

bool VobErrorImpl::isStatic(const VobErrorImpl* record) {
  // Compared by address: a private record with the same values is still not static.
  return record == &emptyRecord() || record == &outOfMemoryRecord();
}

VobError::VobError() : impl_(&VobErrorImpl::emptyRecord()) {}

// For the out-of-memory code the other arguments are ignored and the shared record is used.
VobError::VobError(uint32_t returnCode, uint32_t position, uint32_t failedLayer, uint32_t reason,
                   ErrorType errorType, const char* location, const char* message,
                   const VobError* secondary)
    : impl_(returnCode == VOBRC_OUT_OF_MEMORY
                ? &VobErrorImpl::outOfMemoryRecord()
                : makeRecord(returnCode, position, failedLayer, reason, errorType, location,
                             message, secondary)) {}

// Starts on the empty record because assignFrom() releases the current one, which must therefore
// be valid.
VobError::VobError(const VobError& other) : impl_(&VobErrorImpl::emptyRecord()) {
  assignFrom(other);
}

VobError& VobError::operator=(const VobError& other) {
  // Only static records are shared between handles, so equal pointers mean equal contents and
  // there is nothing to copy.
  if (this != &other && impl_ != other.impl_) assignFrom(other);
  return *this;
}

void VobError::assignFrom(const VobError& other) {
  // The new record is complete before the old one goes. A failed allocation leaves this error
  // unchanged, and `other` may even be this error's own secondary, which freeImpl() deletes.
  VobErrorImpl* record =
      VobErrorImpl::isStatic(other.impl_)
          ? other.impl_
          : makeRecord(other.getReturnCode(), other.getPosition(), other.getFailedLayer(),
                       other.getReason(), other.getErrorType(), other.getLocation(),
                       other.getErrorMessage(), other.getSecondary());
  freeImpl();
  impl_ = record;
}

VobError::~VobError() { freeImpl(); }

void VobError::freeImpl() {
  if (VobErrorImpl::isStatic(impl_)) return;
  // Deleting the secondary releases the rest of its chain through its destructor.
  delete impl_->secondary;
  vobFree(impl_->message);
  vobFree(impl_->location);
  vobutil::relayDelete(impl_);
  // Leaves the handle on a valid record, so a second call finds a static one and does nothing.
  impl_ = &VobErrorImpl::emptyRecord();
}

// Setters obtain their record here before writing. A static record is first replaced by a private
// copy; a private one has a single owner and is edited in place. makeRecord() is called directly
// because the constructor would return the shared record again for the out-of-memory code.
VobErrorImpl* VobError::getForEdit() {
  if (VobErrorImpl::isStatic(impl_))
    impl_ = makeRecord(impl_->returnCode, impl_->position, impl_->failedLayer, impl_->reason,
                       impl_->errorType, impl_->location, impl_->message, nullptr);
  return impl_;
}

const char* VobError::getLocation() const { return impl_->location; }
const char* VobError::getErrorMessage() const { return impl_->message; }
// The caller owns the copy and must delete it.
VobError* VobError::clone() const { return new VobError(*this); }
// Throws an object of type VobError whatever the dynamic type, so a derived class needs an
// override to be caught as itself.
void VobError::raise() const { throw VobError(*this); }

void VobError::logRaise() const {
  RAS1_DEFINE_FUNCTION(block);
  VobFunctionTrace trc(block, __LINE__);
  if (trc.entryTraced()) trc.os(__LINE__) << "Args - " << std::flush;
  // Message and location are written only when state tracing is on; the error is raised either
  // way.
  if (trc.on(VOB_TRACE_STATE)) {
    trc.os(__LINE__) << "State - " << getErrorMessage() << std::flush;
    trc.os(__LINE__) << "State - " << getLocation() << std::flush;
  }
  raise();
  throw VobError(*this);  // only reached through an override of raise() that returns
}

uint32_t VobError::getReturnCode() const { return impl_->returnCode; }
uint32_t VobError::getFailedLayer() const { return impl_->failedLayer; }
uint32_t VobError::getReason() const { return impl_->reason; }
uint32_t VobError::getPosition() const { return impl_->position; }
VobError::ErrorType VobError::getErrorType() const { return impl_->errorType; }
const VobError* VobError::getSecondary() const { return impl_->secondary; }
bool VobError::hasMods() const { return impl_->modified; }

void VobError::setReturnCode(uint32_t code) {
  // The record may be replaced by this call, so it has to come before the write; the other setters
  // follow the same pattern.
  VobErrorImpl* record = getForEdit();
  record->returnCode = code;
  record->modified = true;
}

void VobError::setFailedLayer(uint32_t layer) {
  VobErrorImpl* record = getForEdit();
  record->failedLayer = layer;
  record->modified = true;
}

void VobError::setReason(uint32_t reason) {
  VobErrorImpl* record = getForEdit();
  record->reason = reason;
  record->modified = true;
}

void VobError::setPosition(uint32_t position) {
  VobErrorImpl* record = getForEdit();
  record->position = position;
  record->modified = true;
}

void VobError::setErrorType(ErrorType type) {
  VobErrorImpl* record = getForEdit();
  record->errorType = type;
  record->modified = true;
}

void VobError::setLocation(const char* text) {
  // Copied before the old text is freed, since `text` may be this error's own location, as in
  // setLocation(getLocation()). If the copy fails, nothing has changed.
  char* copy = copyText(text);
  VobErrorImpl* record = getForEdit();
  vobFree(record->location);
  record->location = copy;
  record->modified = true;
}

void VobError::setErrorMessage(const char* text) {
  // The same order as in setLocation(), for a text that may come from getErrorMessage().
  char* copy = copyText(text);
  VobErrorImpl* record = getForEdit();
  vobFree(record->message);
  record->message = copy;
  record->modified = true;
}

void VobError::setSecondary(const VobError* error) {
  // Passing the secondary already held, or null when there is none, changes nothing and does not
  // mark the error as modified.
  if (error == impl_->secondary) return;
  // Cloned before the old secondary is deleted, because `error` may sit further down that very
  // chain. Passing this error itself stores a copy and makes no cycle.
  VobError* copy = error ? error->clone() : nullptr;
  VobErrorImpl* record = getForEdit();
  delete record->secondary;
  record->secondary = copy;
  record->modified = true;
}

void VobError::setMods(bool modified) {
  // Without this test, setting a flag that already has the value would turn a shared static record
  // into a private copy.
  if (impl_->modified == modified) return;
  getForEdit()->modified = modified;
}
