#include "values/impl_log_info.h"

#include <cstdio>
#include <cstring>

#include "frame/method_trace.h"
#include "values/owned_text.h"

PYLO_TRACE_UNIT("PYLOLOG");

namespace {

void warnAllocation(const ::pyl::FunctionTrace& trace, RAS1_FunctionBlock& block, size_t bytes) {
  char text[80];
  std::snprintf(text, sizeof text, "Failed to allocate %zu bytes of memory.", bytes);
  pylo::warn(trace, block, __LINE__, text);
}

}  // namespace

VelaImplLogInfo::VelaImplLogInfo() {
  m_data.Signature = PYLLOGDATA_SIGNATURE;
  m_data.Version = PYLLOGDATA_VERSION_1;
  m_data.Severity = PYLLOG_SEV_INFORMATION;
  m_data.Format = PYLLOG_FMT_HEX;
}

VelaImplLogInfo::~VelaImplLogInfo() {
  pylo::freeCopy(m_data.pUserText);
  dropData();
}

void VelaImplLogInfo::dropData() {
  pylo::freeCopy(m_data.DataBuf.pBuffer);
  m_data.DataBuf = PYLBUFFER{};
  m_data.DataLen = 0;
}

bool VelaImplLogInfo::setUserText(const char* text) {
  PYLO_TRACE("VelaImplLogInfo::setUserText");
  pylo::freeCopy(m_data.pUserText);
  m_data.pUserText = nullptr;
  if (!text) {
    PYLO_WARN("Got null pointer.");
    return true;
  }
  m_data.pUserText = pylo::copyText(text);
  if (!m_data.pUserText) warnAllocation(pyloTrace, pyloBlock_, std::strlen(text) + 1);
  return m_data.pUserText != nullptr;
}

bool VelaImplLogInfo::setUserData(const void* data, int length) {
  PYLO_TRACE("VelaImplLogInfo::setUserData");
  if (!data || length < 1) return false;
  dropData();
  void* copy = pylo::copyBytes(data, static_cast<size_t>(length));
  if (!copy) {
    warnAllocation(pyloTrace, pyloBlock_, static_cast<size_t>(length));
    return false;
  }
  m_data.DataBuf.pBuffer = copy;
  m_data.DataBuf.BufLen = static_cast<uint32_t>(length);
  m_data.DataLen = static_cast<uint32_t>(length);
  return true;
}

void VelaImplLogInfo::trace(VelaTraceStream& stream) const {
  stream << "m_data.Format=" << m_data.Format << "; m_data.Severity=" << m_data.Severity
         << "; m_data.pUserText=" << static_cast<const char*>(m_data.pUserText)
         << "; m_data.DataLen=" << m_data.DataLen
         << "; m_data.DataBuf.BufLen=" << m_data.DataBuf.BufLen
         << "; m_data.DataBuf.pBuffer=" << static_cast<const void*>(m_data.DataBuf.pBuffer) << "; ";
}
