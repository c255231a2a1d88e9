// The shared implementation of VelaError: a primary and a secondary result,
// each with its codes and the texts the messaging layer gave.
#pragma once

#include <cstdint>

#include "frame/impl_shareable.h"
#include "pyl/pyl.h"
#include "pylo/vela_frame.h"

class VelaImplError : public VelaImplShareable {
 public:
  struct Result {
    uint32_t compCode = 0;
    uint32_t returnCode = 0;
    uint32_t reason = 0;
    uint32_t opType = 0;
    int32_t position = 0;
    uint32_t errorType = 0;
    uint32_t line = 0;
    char module[132] = {};
    char build[64] = {};
    char function[132] = {};
    char data[200] = {};
  };

  // Fills both results from the calling thread's last error of the
  // messaging layer.
  void capture();
  // Both results from an error status record (the error data of an
  // exception).
  void setFrom(const PYLERROR& error);
  // The object API's own failure, as the primary result.
  void setCppError(int returnCode, int position, int errorType, const char* data, int line,
                   const char* modulePath, const char* function);
  void clear();

  Vela::ErrorStatus getStatus() const { return static_cast<Vela::ErrorStatus>(m_status); }
  // The result asked for, or null when it is not set.
  const Result* result(Vela::ErrorSubclass which) const;
  Result& primary() { return m_primary; }

  const char* getAdditionalInfo(Vela::ErrorSubclass which);
  const char* getText(Vela::ErrorSubclass which, Vela::ErrorFormat format);
  void trace(VelaTraceStream& stream) const;

 private:
  uint32_t m_status = 0;
  Result m_primary;
  Result m_secondary;
  char m_info[700] = {};
  char m_text[1100] = {};
};
