// The implementations of the small values that hold a record or two fields:
// subject, syncpoint control and timestamp.
#pragma once

#include <cstdint>
#include <cstring>

#include "frame/text_field.h"
#include "pyl/pyl_records.h"
#include "pylo/vela_frame.h"

class VelaImplSubject {
 public:
  VelaImplSubject() = default;
  // Null or empty empties it; at most 500 characters.
  void setName(const char* name) { copyTextField(m_name, name); }
  void setStyle(uint32_t style) { m_style = style; }
  const char* name() const { return m_name; }
  uint32_t style() const { return m_style; }
  // Style, name length and name address; the caller sets signature and version.
  void populate(PYLSUBJECT& subject) const {
    subject.SubjectStyle = m_style;
    subject.SubjectLen = static_cast<uint32_t>(fieldLength(m_name));
    subject.pSubject = const_cast<char*>(m_name);
  }
  void trace(VelaTraceStream& stream) const {
    stream << "m_style=" << m_style << "; m_name=" << static_cast<const char*>(m_name) << "; ";
  }

 private:
  uint32_t m_style = PYLSUBJSTYLE_VELA;
  char m_name[PYL_SUBJECT_MAX + 1] = {};
};

class VelaImplSyncpoint {
 public:
  // The COM server's state arrays read and restore every field.
  friend class PylxStateAccess;
  explicit VelaImplSyncpoint(int32_t type = PYL_FROM_PROFILE) : m_type(type) {}
  explicit VelaImplSyncpoint(void* context) : m_type(PYLSYNC_GLOBAL), m_context(context) {}
  void setType(int32_t type) { m_type = type; }
  void setContext(void* context) { m_context = context; }
  int32_t type() const { return m_type; }
  void populate(PYLSYNC& sync) const {
    sync.Type = m_type;
    sync.Context = m_context;
  }
  void trace(VelaTraceStream& stream) const {
    stream << "m_type=" << m_type << "; m_context=" << static_cast<const void*>(m_context) << "; ";
  }

 private:
  int32_t m_type;
  void* m_context = nullptr;
};

class VelaImplTimestamp {
 public:
  VelaImplTimestamp(uint32_t seconds, uint32_t milliseconds)
      : m_seconds(seconds), m_milliseconds(milliseconds) {}
  explicit VelaImplTimestamp(const PYLTIMESTAMP& record) { *this = record; }
  VelaImplTimestamp& operator=(const PYLTIMESTAMP& record) {
    m_seconds = static_cast<uint32_t>(record.Seconds);
    m_milliseconds = static_cast<uint32_t>(record.Millisecs);
    return *this;
  }
  void populate(PYLTIMESTAMP& record) const {
    record.Seconds = static_cast<int32_t>(m_seconds);
    record.Millisecs = static_cast<int32_t>(m_milliseconds);
  }

  uint32_t m_seconds;
  uint32_t m_milliseconds;
};
