// The business element's session: gets of requests and puts of responses,
// and the termination indicator they return.
#pragma once

#include "session/impl_context.h"

class VelaImplElement : public VelaImplContext {
 public:
  bool connect(const char* name, unsigned long options, const VelaSecurityDef& secDef,
               const char* model, const VelaILSData& ilsData, const VelaDirectoryAccess& auth);
  bool put(VelaBeResponse& response);
  // msgLength null: the messaging layer allocates the buffers.
  VelaBeRequest* get(VelaBusinessElement& element, VelaGetOptions& options, void* msgBuffer,
                     int* msgLength, void* tagBuffer, int* tagLength);
  bool termIndicator() const { return m_termIndicator; }
  void trace(VelaTraceStream& stream) const override;

 private:
  bool m_termIndicator = false;
};
