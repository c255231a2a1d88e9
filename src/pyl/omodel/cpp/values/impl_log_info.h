// A log record with its own copies of the user text and data.
#pragma once

#include "pyl/pyl_records.h"
#include "pylo/vela_frame.h"

class VelaImplLogInfo {
 public:
  VelaImplLogInfo();
  VelaImplLogInfo(const VelaImplLogInfo&) = delete;
  VelaImplLogInfo& operator=(const VelaImplLogInfo&) = delete;
  ~VelaImplLogInfo();

  void setSeverity(uint32_t severity) { m_data.Severity = severity; }
  void setFormat(uint32_t format) { m_data.Format = format; }
  bool setUserText(const char* text);
  bool setUserData(const void* data, int length);
  // What the log calls read; they do not change it.
  PYLLOGDATA* record() const { return const_cast<PYLLOGDATA*>(&m_data); }
  void trace(VelaTraceStream& stream) const;

 private:
  void dropData();

  PYLLOGDATA m_data{};
};
