/*
 * Implements the error handle, whose copies share one counted implementation. Copying locks it,
 * assignment goes through shareImpl and the destructor releases it. The getters read through that
 * pointer and fall back to a neutral answer when it is null, so a failed allocation looks like no
 * error.
 */
#include <new>

#include "frame/handle_trace.h"
#include "frame/impl_error.h"
#include "pylo/vela_error.h"

VelaError::VelaError() : m_impl(new (std::nothrow) VelaImplError) {}

// No lock here: the caller's reference passes to this handle, and the destructor gives it back.
VelaError::VelaError(VelaImplError* impl) : m_impl(impl) {}

VelaError::VelaError(const VelaError& other) : VelaTraceable(other), m_impl(other.m_impl) {
  VelaImplShareable::lock(m_impl);
}

VelaError& VelaError::operator=(const VelaError& other) {
  shareImpl(m_impl, other.m_impl);
  return *this;
}

VelaError::~VelaError() { VelaImplShareable::release(m_impl); }

bool VelaError::anyError() const { return m_impl && m_impl->getStatus() != Vela::StatusNone; }

Vela::ErrorStatus VelaError::status() const {
  return m_impl ? m_impl->getStatus() : Vela::StatusNone;
}

namespace {

// Stands in for a missing result. It has static storage, so the reference resultOf returns stays
// valid after the call.
const VelaImplError::Result kUnset;

const VelaImplError::Result& resultOf(const VelaImplError* impl, Vela::ErrorSubclass which) {
  // Null both without an implementation and when result has nothing for this subclass, so the
  // field getters need no checks of their own.
  const VelaImplError::Result* r = impl ? impl->result(which) : nullptr;
  return r ? *r : kUnset;
}

}  // namespace

Vela::CompCode VelaError::compCode(Vela::ErrorSubclass which) const {
  return static_cast<Vela::CompCode>(resultOf(m_impl, which).compCode);
}

int VelaError::returnCode(Vela::ErrorSubclass which) const {
  return static_cast<int>(resultOf(m_impl, which).returnCode);
}

int VelaError::reason(Vela::ErrorSubclass which) const {
  return static_cast<int>(resultOf(m_impl, which).reason);
}

int VelaError::operationType(Vela::ErrorSubclass which) const {
  return static_cast<int>(resultOf(m_impl, which).opType);
}

int VelaError::position(Vela::ErrorSubclass which) const {
  return resultOf(m_impl, which).position;
}

Vela::ErrorType VelaError::errorType(Vela::ErrorSubclass which) const {
  return static_cast<Vela::ErrorType>(resultOf(m_impl, which).errorType);
}

const char* VelaError::additionalInfo(Vela::ErrorSubclass which) const {
  return m_impl ? m_impl->getAdditionalInfo(which) : nullptr;
}

const char* VelaError::errorText(Vela::ErrorSubclass which, Vela::ErrorFormat format) const {
  return m_impl ? m_impl->getText(which, format) : nullptr;
}

void VelaError::trace(VelaTraceStream& stream) const {
  traceHandle(stream, "VelaError", this, m_impl);
}
