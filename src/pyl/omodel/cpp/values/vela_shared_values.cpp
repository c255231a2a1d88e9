// The values whose copies share one implementation: message ids, security
// definitions and inline-service data.
#include <cstring>
#include <new>

#include "frame/handle_trace.h"
#include "frame/impl_access.h"
#include "frame/impl_error.h"
#include "frame/method_trace.h"
#include "pylo/vela_error.h"
#include "pylo/vela_values.h"
#include "pylxtra/pyl_error_codes.h"
#include "values/impl_ils_data.h"
#include "values/impl_msg_id.h"
#include "values/impl_security.h"

PYLO_TRACE_UNIT("PYLOVAL");

// ---- VelaMsgId

VelaMsgId::VelaMsgId() : m_impl(new (std::nothrow) VelaImplMsgId) {}

VelaMsgId::VelaMsgId(const void* id, int length) : VelaMsgId() { set(id, length); }

VelaMsgId::VelaMsgId(VelaImplMsgId* impl) : m_impl(impl) {}

VelaMsgId::VelaMsgId(const VelaMsgId& other) : VelaTraceable(other), m_impl(other.m_impl) {
  VelaImplShareable::lock(m_impl);
}

VelaMsgId& VelaMsgId::operator=(const VelaMsgId& other) {
  shareImpl(m_impl, other.m_impl);
  return *this;
}

VelaMsgId::~VelaMsgId() { VelaImplShareable::release(m_impl); }

void VelaMsgId::set(const void* id, int length) {
  if (m_impl) m_impl->set(id, length);
}

namespace {
const uint8_t kNoId[VelaImplMsgId::kSize] = {};
}

bool VelaMsgId::operator==(const VelaMsgId& other) const {
  return std::memcmp(static_cast<const void*>(*this), static_cast<const void*>(other),
                     VelaImplMsgId::kSize) == 0;
}

bool VelaMsgId::operator!=(const VelaMsgId& other) const { return !(*this == other); }

VelaMsgId::operator const void*() const { return m_impl ? m_impl->bytes() : kNoId; }

const char* VelaMsgId::operator*() const {
  return static_cast<const char*>(static_cast<const void*>(*this));
}

void VelaMsgId::trace(VelaTraceStream& stream) const {
  traceHandle(stream, "VelaMsgId", this, m_impl);
}

// ---- VelaSecurityDef

VelaSecurityDef::VelaSecurityDef() : m_impl(new (std::nothrow) VelaImplSecurity) {
  PYLO_TRACE("VelaSecurityDef::VelaSecurityDef");
  PYLO_TRACE_THIS();
}

VelaSecurityDef::VelaSecurityDef(const VelaSecurityDef& other)
    : VelaTraceable(other), m_impl(other.m_impl) {
  PYLO_TRACE("VelaSecurityDef::VelaSecurityDef(const VelaSecurityDef&)");
  PYLO_TRACE_ARGS(this, args << "def.m_impl=" << static_cast<const void*>(other.m_impl) << "; ");
  VelaImplShareable::lock(m_impl);
}

VelaSecurityDef::~VelaSecurityDef() {
  PYLO_TRACE("VelaSecurityDef::~VelaSecurityDef");
  PYLO_TRACE_THIS();
  VelaImplShareable::release(m_impl);
}

bool VelaSecurityDef::setBuffer(int type, const void* data, int length) {
  PYLO_TRACE("VelaSecurityDef::setBuffer");
  PYLO_TRACE_THIS();
  return pyloTrace.exit(m_impl && m_impl->setBuffer(type, data, length));
}

void VelaSecurityDef::trace(VelaTraceStream& stream) const {
  traceHandle(stream, "VelaSecurityDef", this, m_impl);
}

// ---- VelaILSData

VelaILSData::VelaILSData() : m_impl(new (std::nothrow) VelaImplILSData) {
  PYLO_TRACE("VelaILSData::VelaILSData");
  PYLO_TRACE_THIS();
}

VelaILSData::VelaILSData(VelaImplILSData* impl) : m_impl(impl) {
  PYLO_TRACE("VelaILSData::VelaILSData");
  PYLO_TRACE_ARGS(this, args << "impl=" << static_cast<const void*>(impl) << "; ");
}

VelaILSData::VelaILSData(const VelaILSData& other) : VelaTraceable(other), m_impl(other.m_impl) {
  PYLO_TRACE("VelaILSData::VelaILSData(const VelaILSData&)");
  PYLO_TRACE_ARGS(this, args << "data.m_impl=" << static_cast<const void*>(other.m_impl) << "; ");
  VelaImplShareable::lock(m_impl);
}

VelaILSData& VelaILSData::operator=(const VelaILSData& other) {
  shareImpl(m_impl, other.m_impl);
  return *this;
}

VelaILSData::~VelaILSData() {
  PYLO_TRACE("VelaILSData::~VelaILSData");
  PYLO_TRACE_THIS();
  VelaImplShareable::release(m_impl);
}

void VelaILSData::setReplace(bool replace) {
  if (m_impl) m_impl->setReplace(replace);
}

bool VelaILSData::setBuffer(void* buffer, int length, int method, Vela::ILSType type) {
  return m_impl && m_impl->setBuffer(buffer, length, method, type);
}

bool VelaILSData::setBuffer(void* buffer, int length, int method, Vela::ILSType type,
                            VelaError& refusal) {
  if (!m_impl) return false;
  if (m_impl->setBuffer(buffer, length, method, type)) return true;
  // Read at once: the layer's last error is the thread's, and the next
  // call of any object overwrites it.
  VelaError captured;
  VelaImplError* error = VelaImplAccess::impl(captured);
  if (!error) return false;
  error->capture();
  const VelaImplError::Result* primary = error->result(Vela::Primary);
  if (primary && primary->returnCode != PYLRC_STORAGE_FAILURE) refusal = captured;
  return false;
}

const void* VelaILSData::getBuffer(int& length, int method, Vela::ILSType type) {
  length = 0;
  return m_impl ? m_impl->getBuffer(length, method, type) : nullptr;
}

const void* VelaILSData::getNextBuffer(int& length, int& method, Vela::ILSType& type) {
  length = 0;
  return m_impl ? m_impl->getNextBuffer(length, method, type) : nullptr;
}

void VelaILSData::trace(VelaTraceStream& stream) const {
  traceHandle(stream, "VelaILSData", this, m_impl);
}
