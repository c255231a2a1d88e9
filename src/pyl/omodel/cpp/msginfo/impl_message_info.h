// The implementations behind the message information classes, made from
// the records pylInterpretMessage fills: PYLMSGINFO with its embedded
// message, its workflow buffer and its exception. Every part is a copy, so
// nothing points into the core's buffers or the interpreted message once
// the interpretation returns.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "frame/impl_connection_owner.h"
#include "frame/impl_shareable.h"
#include "pyl/pyl.h"
#include "pylo/vela_error.h"
#include "pylo/vela_values.h"

class VelaImplWorkflow;
class VelaImplMsgIncoming;

class VelaImplVelaConfig : public VelaImplShareable {
 public:
  VelaImplVelaConfig() { m_record.Version = 1; }
  explicit VelaImplVelaConfig(const PYLVELACONFDATA& record) : m_record(record) {}
  PYLVELACONFDATA m_record{};
};

class VelaImplSysConfig : public VelaImplShareable {
 public:
  VelaImplSysConfig() = default;
  explicit VelaImplSysConfig(const PYLSYSCONFDATA& record) : m_record(record) {}
  PYLSYSCONFDATA m_record{};
};

class VelaImplExcErrorData : public VelaImplShareable {
 public:
  VelaImplExcErrorData() = default;
  explicit VelaImplExcErrorData(const PYLERRORDATA& record);
  // Created empty on first use when the data carried none.
  const VelaError& error();

  std::unique_ptr<VelaError> m_error;
  uint32_t m_callType = 0;
  char m_queueName[PYLEXC_NAME_SIZE] = {};
};

class VelaImplExcInfo : public VelaImplShareable {
 public:
  VelaImplExcInfo() = default;
  VelaImplExcInfo(const VelaImplExcInfo&) = delete;
  VelaImplExcInfo& operator=(const VelaImplExcInfo&) = delete;
  ~VelaImplExcInfo() override;

  uint32_t m_flags = 0;
  VelaTimestamp m_timestamp;
  VelaImplVelaConfig* m_config = nullptr;
  VelaImplSysConfig* m_system = nullptr;
  VelaImplExcErrorData* m_errorData = nullptr;
  std::vector<uint8_t> m_userData;
};

class VelaImplMsgInfo : public VelaImplShareable {
 public:
  VelaImplMsgInfo() = default;
  VelaImplMsgInfo(const VelaImplMsgInfo&) = delete;
  VelaImplMsgInfo& operator=(const VelaImplMsgInfo&) = delete;
  ~VelaImplMsgInfo() override;

  uint32_t m_status = 0;
  VelaImplWorkflow* m_workflow = nullptr;
  VelaImplExcInfo* m_exception = nullptr;
  VelaImplMsgIncoming* m_message = nullptr;
  uint32_t m_theme = 0;
};

// The exception's parts its flags name. Null when memory runs out.
VelaImplExcInfo* readException(const PYLEXCEPTION& exception);
// The message information from a filled record, the message bound to the
// session that interpreted it. Null when the workflow buffer does not hold
// a whole workflow record, or memory runs out.
VelaImplMsgInfo* readMessageInfo(const PYLMSGINFO& info, VelaImplConnectionOwner* context);
