/*
 * Holds a user id and a password as owned copies behind a PYLDIRACCESSOPT record. Both setters
 * replace their text through one helper, which frees the old copy before making the new one, and
 * the destructor frees what is left. Copying an object copies the texts.
 */
#include "values/impl_dir_access.h"

#include <cstdio>
#include <cstring>

#include "frame/method_trace.h"
#include "values/owned_text.h"

PYLO_TRACE_UNIT("PYLODIRA");

namespace {

// Replaces *slot by a copy of text; false when the copy cannot be made.
bool keepCopy(const char*& slot, const char* text, bool secret, const ::pyl::FunctionTrace& trace,
              RAS1_FunctionBlock& block) {
  if (secret)
    pylo::freeSecret(const_cast<char*>(slot));
  else
    pylo::freeCopy(const_cast<char*>(slot));
  // Cleared before the copy is tried, so that a failure leaves null and the old text is not freed
  // again later.
  slot = nullptr;
  if (!text) return true;
  slot = pylo::copyText(text);
  if (slot) return true;
  char warning[80];
  std::snprintf(warning, sizeof warning, "Failed to allocate %zu bytes of memory.",
                std::strlen(text) + 1);
  pylo::warn(trace, block, __LINE__, warning);
  return false;
}

}  // namespace

VelaImplDirAccess::VelaImplDirAccess() {
  m_data.Signature = PYLDIRACCESSOPT_SIGNATURE;
  m_data.Version = 1;
}

VelaImplDirAccess::VelaImplDirAccess(const VelaImplDirAccess& other) : VelaImplDirAccess() {
  *this = other;
}

VelaImplDirAccess& VelaImplDirAccess::operator=(const VelaImplDirAccess& other) {
  // Each setter frees the old text first, so assigning an object to itself would copy from freed
  // memory.
  if (this != &other) {
    setUserId(other.userId());
    setPassword(other.password());
  }
  return *this;
}

VelaImplDirAccess::~VelaImplDirAccess() {
  pylo::freeCopy(const_cast<char*>(m_data.UserId));
  pylo::freeSecret(const_cast<char*>(m_data.Password));
}

bool VelaImplDirAccess::setUserId(const char* userId) {
  PYLO_TRACE("VelaImplDirAccess::setUserId");
  PYLO_TRACE_ARGS(this, args << "id=" << userId << "; ");
  return keepCopy(m_data.UserId, userId, false, pyloTrace, pyloBlock_);
}

bool VelaImplDirAccess::setPassword(const char* password) {
  PYLO_TRACE("VelaImplDirAccess::setPassword");
  // Only the object is traced here, unlike in setUserId, so the password stays out of the trace.
  PYLO_TRACE_THIS();
  return keepCopy(m_data.Password, password, true, pyloTrace, pyloBlock_);
}

void VelaImplDirAccess::trace(VelaTraceStream& stream) const {
  stream << "(const char*)m_data.Id=" << m_data.UserId << "; ";
}
