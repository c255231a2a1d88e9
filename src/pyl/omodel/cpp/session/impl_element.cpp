#include "session/impl_element.h"

#include "frame/impl_access.h"
#include "frame/method_trace.h"
#include "messages/impl_outgoing.h"
#include "session/received_message.h"

PYLO_TRACE_UNIT("PYLOBEA");

bool VelaImplElement::connect(const char* name, unsigned long options,
                              const VelaSecurityDef& secDef, const char* model,
                              const VelaILSData& ilsData, const VelaDirectoryAccess& auth) {
  const bool connected =
      VelaImplContext::connect(Vela::CallBeConnect, name, options, secDef, model, ilsData, auth);
  m_termIndicator = false;
  return connected;
}

bool VelaImplElement::put(VelaBeResponse& response) {
  PYLO_TRACE("VelaImplElement::put");
  PYLO_TRACE_ARGS(this, args << "response="; response.trace(args); args << "; ");
  if (!checkConnected(Vela::CallBePut, __LINE__)) return pyloTrace.exit(false);
  if (!VelaImplAccess::marshal(response))
    return pyloTrace.exit(
        fail(PYLORC_MARSHAL_RESPONSE, Vela::CallBePut, __LINE__, "VelaImplElement::put"));
  VelaImplElementResponse* message = VelaImplAccess::impl(response);
  if (!message) return pyloTrace.exit(false);
  PYLPUTOPT options = newPutOptions();
  PYLSYNC sync = newSyncRecord(PYL_FROM_PROFILE);
  uint32_t theme = 0;
  message->populate(options, sync, theme);
  HTHEME returned = theme;
  noteUnitWork();
  const int32_t result = pylPutResponse(m_handle, &message->record(), &options, &sync, &returned);
  if (result == 1) {
    m_termIndicator = (options.TermRequested & 1) != 0;
    message->putOptions().capture(options, returned);
    message->setIncomingILSData(options.hFromILS, this);
  }
  return pyloTrace.exit(record(result));
}

VelaBeRequest* VelaImplElement::get(VelaBusinessElement& element, VelaGetOptions& options,
                                    void* msgBuffer, int* msgLength, void* tagBuffer,
                                    int* tagLength) {
  PYLO_TRACE("VelaImplElement::get");
  PYLO_TRACE_ARGS(this, args << "msgBuffer=" << msgBuffer << "; tagBuffer=" << tagBuffer << "; ");
  return pyloTrace.exit(receiveMessage<VelaBeRequest>(
      *this, Vela::CallBeGet, pylGetRequest, PYLORC_CREATE_REQUEST, options, msgBuffer, msgLength,
      tagBuffer, tagLength,
      [&](const VelaBeRequest& prototype, VelaBeRequest*& out) {
        return VelaImplAccess::createRequest(element, prototype, out);
      },
      &m_termIndicator));
}

void VelaImplElement::trace(VelaTraceStream& stream) const {
  VelaImplContext::trace(stream);
  stream << "m_termIndicator=" << static_cast<int>(m_termIndicator) << "; ";
}
