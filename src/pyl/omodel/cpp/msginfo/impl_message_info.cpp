/*
 * Turns the plain records that accompany a message into objects that own their contents.
 * readMessageInfo is the entry point: status bits choose the parts to read, and it calls
 * readException, which goes by flags of its own. The parts hang off the info object, whose
 * destructor releases them. If a part cannot be built, the reader releases the unfinished object
 * and returns null.
 */
#include "msginfo/impl_message_info.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "frame/impl_access.h"
#include "frame/impl_error.h"
#include "messages/impl_incoming.h"
#include "themes/impl_themes.h"
#include "themes/theme_records.h"

VelaImplExcErrorData::VelaImplExcErrorData(const PYLERRORDATA& record)
    : m_callType(static_cast<uint32_t>(record.CallType)) {
  std::memcpy(m_queueName, record.QueueName, sizeof m_queueName);
  // The name may fill its whole field without a terminator, so the last byte is given up for one.
  m_queueName[sizeof m_queueName - 1] = '\0';
  auto* impl = new (std::nothrow) VelaImplError;
  if (!impl) return;
  impl->setFrom(record.Error);
  m_error.reset(VelaImplAccess::adopt<VelaError>(impl));
  // If no wrapper came back, nothing owns the impl yet and it has to be released here.
  if (!m_error) impl->releaseInstance();
}

// Creates an empty error on demand when the constructor could not make one, so callers get a valid
// reference in either case.
const VelaError& VelaImplExcErrorData::error() {
  if (!m_error) m_error = std::make_unique<VelaError>();
  return *m_error;
}

VelaImplExcInfo::~VelaImplExcInfo() {
  release(m_config);
  release(m_system);
  release(m_errorData);
}

VelaImplMsgInfo::~VelaImplMsgInfo() {
  release(m_workflow);
  release(m_exception);
  release(m_message);
}

VelaImplExcInfo* readException(const PYLEXCEPTION& exception) {
  auto* info = new (std::nothrow) VelaImplExcInfo;
  if (!info) return nullptr;
  const uint32_t flags = exception.ExceptionFlags;
  info->m_flags = flags;
  // Failures are collected here and judged once at the end, so one exit releases whatever was
  // built.
  bool whole = true;
  if (flags & PYLEXC_TIMESTAMP) info->m_timestamp.set(exception.TimeStamp);
  if (flags & PYLEXC_VELA_CONFIG) {
    info->m_config = new (std::nothrow) VelaImplVelaConfig(exception.VelaConfData);
    whole = whole && info->m_config;
  }
  if (flags & PYLEXC_SYSTEM_CONFIG) {
    info->m_system = new (std::nothrow) VelaImplSysConfig(exception.SystemConfData);
    whole = whole && info->m_system;
  }
  if (flags & PYLEXC_ERROR_DATA) {
    info->m_errorData = new (std::nothrow) VelaImplExcErrorData(exception.ErrorData);
    whole = whole && info->m_errorData;
  }
  const PYLUSERDATA& user = exception.UserData;
  // User data without a pointer or with no positive length is left empty and does not count as a
  // failure. A length of 10 over a buffer of 4 copies 4 bytes.
  if ((flags & PYLEXC_USER_DATA) && user.UserBuf.pBuffer && user.UserBufLen > 0) {
    // Never more than the buffer the length describes.
    const size_t length =
        std::min(static_cast<size_t>(user.UserBufLen), static_cast<size_t>(user.UserBuf.BufLen));
    const auto* bytes = static_cast<const uint8_t*>(user.UserBuf.pBuffer);
    // An exception leaving this function would leak info, so running out of memory becomes an
    // ordinary failure.
    try {
      info->m_userData.assign(bytes, bytes + length);
    } catch (const std::bad_alloc&) {
      whole = false;
    }
  }
  if (whole) return info;
  info->releaseInstance();
  return nullptr;
}

namespace {

// The bytes a copy of the area takes: none of a length its buffer cannot
// hold (VelaImplMessage::copyFrom).
int32_t copiedLength(const PYLBUFFER& buffer, int32_t length) {
  // The sign is tested before the cast, which would turn a negative length into a huge one. Length
  // 3 over a buffer of 2 gives 0, not 2.
  return length > 0 && buffer.pBuffer && buffer.BufLen >= static_cast<uint32_t>(length) ? length
                                                                                        : 0;
}

// Whether copy holds what the copy rule takes of source: a copy whose
// memory ran out holds less.
bool copiedWhole(const VelaImplMsgIncoming& copy, const VelaImplMsgIncoming& source) {
  // Data the copy rule rejects counts as 0 on both sides, so a bad length in the source is no
  // failure; a shortfall from lack of memory is.
  const PYLMSG& from = source.record();
  return copy.record().MsgLen == copiedLength(from.MsgBuffer, from.MsgLen) &&
         copy.record().TagLen == copiedLength(from.TagBuffer, from.TagLen);
}

}  // namespace

VelaImplMsgInfo* readMessageInfo(const PYLMSGINFO& record, VelaImplConnectionOwner* context) {
  auto* info = new (std::nothrow) VelaImplMsgInfo;
  if (!info) return nullptr;
  info->m_status = record.Status;
  bool whole = true;
  if (record.Status & PYLMSGINFO_WORKFLOW) {
    info->m_workflow = readWorkflowRecord(static_cast<const uint8_t*>(record.WorkFlow.pBuffer),
                                          record.WorkFlow.BufLen);
    whole = info->m_workflow != nullptr;
  }
  // Once a part has failed, the later ones are skipped, as the result will be null anyway.
  if (whole && (record.Status & PYLMSGINFO_EXCEPTION)) {
    info->m_exception = readException(record.Exception);
    whole = info->m_exception != nullptr;
  }
  if (whole && (record.Status & PYLMSGINFO_MESSAGE)) {
    // The record's data still lies in the interpreted message: the
    // information keeps a copy of its own.
    try {
      const VelaImplMsgIncoming view(record.Message, 0, 0, context);
      info->m_message = new (std::nothrow) VelaImplMsgIncoming(view);
      // The null test has to come first, because copiedWhole dereferences the copy.
      whole = info->m_message != nullptr && copiedWhole(*info->m_message, view);
    } catch (const std::bad_alloc&) {
      whole = false;
    }
  }
  // The theme is a plain value with nothing to allocate, so it cannot affect the outcome.
  if (record.Status & PYLMSGINFO_THEME) info->m_theme = record.hTheme;
  if (whole) return info;
  info->releaseInstance();
  return nullptr;
}
