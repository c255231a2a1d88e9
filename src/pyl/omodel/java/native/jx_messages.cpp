// Puts, gets, error reports and the message and exception records between
// slots and the core.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "buffers/interpret_record.h"
#include "jni_failures.h"
#include "jni_trace.h"
#include "jx_oper.h"
#include "pyl/pyl_message.h"
#include "slot_checks.h"
#include "theme_close.h"

RAS1_DEFINE_UNIT("PYLJNIMS");

namespace pyljni {

namespace {

PYLMSG defaultMessage() {
  PYLMSG message{};
  message.Signature = PYLMSG_SIGNATURE;
  message.Version = PYLMSG_VERSION_3;
  message.Priority = message.Persistence = message.Format = message.Feedback = PYL_FROM_PROFILE;
  message.Expiry = message.CodePage = message.Encoding = PYL_FROM_PROFILE;
  message.BackoutCount = -1;
  return message;
}

PYLEXCEPTION defaultException() {
  PYLEXCEPTION exception{};
  exception.Signature = PYLEXCEPTION_SIGNATURE;
  exception.Version = PYLEXCEPTION_VERSION_2;
  exception.VelaConfData.Version = exception.SystemConfData.Version = PYLEXCPART_VERSION_1;
  exception.ErrorData.Version = exception.UserData.Version = PYLEXCPART_VERSION_1;
  return exception;
}

void freeLibraryBuffers(HPYL handle, PYLMSG& message) {
  if (message.MsgBuffer.Status & PYLBUFFER_LIBRARY) pylFreeBuffer(handle, &message.MsgBuffer);
  if (message.TagBuffer.Status & PYLBUFFER_LIBRARY) pylFreeBuffer(handle, &message.TagBuffer);
}

bool fitsArrays(const PYLMSG& message, bool libraryAllocated, uint32_t dataSize, uint32_t tagSize) {
  return slots::fitsArrays(message.MsgLen, message.TagLen, libraryAllocated, dataSize, tagSize);
}

// A message the get took that cannot be handed to the JVM (no room for its
// arrays or names) would be gone: the get's error profile sees it as a
// storage failure, so an exception action keeps it, as the core's own
// failures after a take do. A failing report changes nothing further.
void reportUndelivered(HPYL handle, uint32_t callType, const char* errorProfile, PYLMSG& message,
                       PYLSYNC& sync) {
  PYLEXCEPTION exception = defaultException();
  exception.ExceptionFlags = PYLEXC_ERROR_DATA;
  exception.ErrorData.CallType = static_cast<int32_t>(callType);
  PYLERROR& error = exception.ErrorData.Error;
  error.Status = PYLERRSTAT_MAIN;
  error.Main.CompCode = PYLCC_ERROR;
  error.Main.ReturnCode = PYLRC_STORAGE_FAILURE;
  error.Main.Reason = PYLRC_STORAGE_FAILURE;
  error.Main.ErrorType = PYLETYPE_ERROR;
  std::snprintf(error.Main.Data, sizeof error.Main.Data,
                "Data(no room in the JVM for the message) Module(pyljni)");
  PYLEPOPT_1 options{};
  options.Signature = PYLEPOPT_SIGNATURE;
  options.Version = 1;
  if (errorProfile[0] != '\0') {
    options.ErrorOptions = PYLEPOPT_USE_PROFILE_NAME;
    std::snprintf(options.ErrorProfileName, sizeof options.ErrorProfileName, "%s", errorProfile);
  }
  pylReportError(handle, &options, &message, &exception, &sync, nullptr);
}

// The put options word after the two inline-service handles starts with
// the terminate request allowed.
constexpr int32_t kPutWordPreset = 0x200000;

}  // namespace

bool VelaJxOper::readPutMessage(PYLMSG& message) {
  message = defaultMessage();
  int32_t* fields[] = {&message.Priority, &message.Persistence, &message.Format,  &message.Feedback,
                       &message.Expiry,   &message.CodePage,    &message.Encoding};
  for (int k = 0; k < 7; ++k) *fields[k] = intParam(22 + k);
  copyName(7, message.FormatName);
  copyName(30, message.MsgName);
  return readBuffer(5, 33, m_data, message.MsgBuffer, message.MsgLen, true) &&
         readBuffer(6, 36, m_tag, message.TagBuffer, message.TagLen, true);
}

void VelaJxOper::setLengths(const PYLMSG& message) {
  intParam(33) = message.MsgLen;
  intParam(36) = message.TagLen;
}

bool VelaJxOper::readMessage(PYLMSG& message) {
  message = defaultMessage();
  message.MsgType = intParam(21);
  int32_t* fields[] = {&message.Priority, &message.Persistence, &message.Format,  &message.Feedback,
                       &message.Expiry,   &message.CodePage,    &message.Encoding};
  for (int k = 0; k < 7; ++k) *fields[k] = intParam(22 + k);
  message.Status = static_cast<uint32_t>(intParam(37));
  message.BackoutCount = intParam(38);
  message.TimeStamp = PYLTIMESTAMP{intParam(39), intParam(40)};
  readId(3, message.MsgId);
  readId(4, message.CorrelId);
  copyName(7, message.FormatName);
  copyName(30, message.MsgName);
  return readBuffer(5, 33, m_data, message.MsgBuffer, message.MsgLen, false) &&
         readBuffer(6, 36, m_tag, message.TagBuffer, message.TagLen, false);
}

void VelaJxOper::setMsg(const PYLMSG& message, bool libraryAllocated) {
  intParam(21) = message.MsgType;
  intParam(22) = message.Priority;
  intParam(23) = message.Persistence;
  intParam(24) = message.Format;
  intParam(25) = message.Feedback;
  intParam(26) = message.Expiry;
  intParam(27) = message.CodePage;
  intParam(28) = message.Encoding;
  intParam(33) = message.MsgLen;
  intParam(36) = message.TagLen;
  intParam(37) = static_cast<int32_t>(message.Status);
  intParam(38) = message.BackoutCount;
  setNameParam(7, message.FormatName, sizeof message.FormatName);
  setNameParam(30, message.MsgName, sizeof message.MsgName);
  intParam(39) = message.TimeStamp.Seconds;
  intParam(40) = message.TimeStamp.Millisecs;
  newByteArrayParam(3, message.MsgId, PYL_ID_SIZE);
  newByteArrayParam(4, message.CorrelId, PYL_ID_SIZE);
  const auto msgLen = static_cast<uint32_t>(std::max(message.MsgLen, 0));
  const auto tagLen = static_cast<uint32_t>(std::max(message.TagLen, 0));
  if (libraryAllocated) {
    newByteArrayParam(5, message.MsgBuffer.pBuffer, message.MsgBuffer.pBuffer ? msgLen : 0);
    newByteArrayParam(6, message.TagBuffer.pBuffer, message.TagBuffer.pBuffer ? tagLen : 0);
  } else {
    if (message.MsgBuffer.pBuffer) m_data.writeBack(message.MsgBuffer.pBuffer, msgLen);
    if (message.TagBuffer.pBuffer) m_tag.writeBack(message.TagBuffer.pBuffer, tagLen);
  }
  setNameParam(29, message.SubjectName, sizeof message.SubjectName);
}

bool VelaJxOper::readException(PYLEXCEPTION& exception) {
  exception = defaultException();
  exception.ExceptionFlags = static_cast<uint32_t>(intParam(11));
  exception.ErrorData.CallType = intParam(15);
  readError(exception.ErrorData.Error);
  if (exception.ExceptionFlags & PYLEXC_USER_DATA) {
    int32_t length = 0;
    if (!readBuffer(15, 14, m_extra, exception.UserData.UserBuf, length, false)) return false;
    exception.UserData.UserBufLen = length;
  }
  return true;
}

void VelaJxOper::writeException(const PYLEXCEPTION& exception, bool full) {
  const uint32_t flags = exception.ExceptionFlags;
  intParam(11) = static_cast<int32_t>(flags);
  if (flags & PYLEXC_TIMESTAMP) {
    intParam(12) = exception.TimeStamp.Seconds;
    intParam(13) = exception.TimeStamp.Millisecs;
  }
  if (flags & PYLEXC_VELA_CONFIG) {
    const PYLVELACONFDATA& c = exception.VelaConfData;
    setNameParam(19, c.ElementName, sizeof c.ElementName);
    intParam(19) = c.ElementType;
    setNameParam(20, c.ComponentName, sizeof c.ComponentName);
    setNameParam(21, c.QueueName, sizeof c.QueueName);
    setNameParam(22, c.ServiceName, sizeof c.ServiceName);
    setNameParam(23, c.NodeName, sizeof c.NodeName);
  }
  if (flags & PYLEXC_SYSTEM_CONFIG) {
    const PYLSYSCONFDATA& s = exception.SystemConfData;
    intParam(16) = static_cast<int32_t>(s.EnvironmentType);
    setNameParam(16, s.DomainName, sizeof s.DomainName);
    setNameParam(17, s.UserId, sizeof s.UserId);
    setNameParam(18, s.ProgramName, sizeof s.ProgramName);
    intParam(17) = static_cast<int32_t>(s.ProcessId);
    intParam(18) = static_cast<int32_t>(s.ThreadId);
  }
  if (!full) return;
  if (flags & PYLEXC_ERROR_DATA) {
    intParam(15) = exception.ErrorData.CallType;
    writeError(exception.ErrorData.Error);
  }
  if (flags & PYLEXC_USER_DATA) {
    const PYLUSERDATA& user = exception.UserData;
    const uint32_t length =
        user.UserBuf.pBuffer
            ? std::min(static_cast<uint32_t>(std::max(user.UserBufLen, 0)), user.UserBuf.BufLen)
            : 0;
    intParam(14) = static_cast<int32_t>(length);
    newByteArrayParam(15, user.UserBuf.pBuffer, length);
  }
}

int VelaJxOper::put(int kind) {
  PYLJNI_TRACE("VelaJxOper::put");
  if (kind > UnsubscribeAll) return 2;
  PYLPUTOPT options{};
  options.Signature = PYLPUTOPT_SIGNATURE;
  options.Version = PYLOPT_VERSION_3;
  options.Options = static_cast<uint32_t>(intParam(4));
  if (!readSecurity(options.pSecurity)) return refuse(PYLRC_INVALID_SECURITY, "op[1] Length");
  readId(3, options.MsgId);
  readId(4, options.CorrelId);
  copyName(27, options.APIProfile);
  copyName(28, options.ErrorProfile);
  options.hToILS = handleParam(3);
  options.TermRequested = kPutWordPreset;
  const int32_t psWord = intParam(74);
  PYLMSG message;
  if (!readPutMessage(message))
    return refuse(PYLRC_INVALID_PARAMETER, "ip[33] or ip[36] beyond its array");
  PYLSYNC sync;
  readSync(sync);
  HTHEME theme = handleParam(2);
  const HPYL handle = handleParam(0);
  // The new ids go back as byte arrays: a put found unable to give them
  // would be told as failed after it was sent.
  checkObjectsWritable();
  PYLJNI_LINE(Args,
              "kind=%d hPyl=%lx hTheme=%lx options=%lu syncType=%ld dataLength=%ld tagLength=%ld "
              "format=%ld formatName=%s",
              kind, static_cast<unsigned long>(handle), static_cast<unsigned long>(theme),
              static_cast<unsigned long>(options.Options), static_cast<long>(sync.Type),
              static_cast<long>(message.MsgLen), static_cast<long>(message.TagLen),
              static_cast<long>(message.Format), message.FormatName);
  PYLJNI_DUMP("message id", options.MsgId, sizeof options.MsgId);
  PYLJNI_DUMP("correlation id", options.CorrelId, sizeof options.CorrelId);
  PYLJNI_DUMP("message data", message.MsgBuffer.pBuffer, static_cast<size_t>(message.MsgLen));
  PYLJNI_DUMP("tag data", message.TagBuffer.pBuffer, static_cast<size_t>(message.TagLen));

  PYLPSLIST list{};
  JString subject;
  std::string subjectText;
  if (kind <= Unsubscribe || kind >= RequestUpdates) {
    switch (kind) {
      case Publish:
        options.PSOptions = static_cast<uint32_t>(psWord) | PYLPS_PUBLISH;
        break;
      case Subscribe:
        options.PSOptions = static_cast<uint32_t>(psWord) | PYLPS_SUBSCRIBE;
        break;
      case Unsubscribe:
        options.PSOptions = PYLPS_UNSUBSCRIBE;
        break;
      case DeletePublication:
        options.PSOptions = PYLPS_DELETE_PUBLICATION;
        break;
      case RequestUpdates:
        options.PSOptions = PYLPS_REQUEST_UPDATE;
        break;
      default:
        options.PSOptions = PYLPS_UNSUBSCRIBE_ALL;
        break;
    }
    list.Signature = PYLPSLIST_SIGNATURE;
    list.Version = 1;
    PYLSUBJECT& entry = list.Subjects[0];
    entry.Signature = PYLSUBJECT_SIGNATURE;
    entry.Version = 1;
    entry.SubjectStyle = static_cast<uint32_t>(intParam(61));
    if (kind != UnsubscribeAll) {
      strParam(29, subject);
      subjectText = subject.c_str() ? subject.c_str() : "";
      entry.pSubject = subjectText.data();
      entry.SubjectLen = static_cast<uint32_t>(subjectText.size());
      list.Count = 1;
    }
    options.PSListLength = PYLPSLIST_ONE_SUBJECT_SIZE;
    options.pSubjects = &list;
    kind = Request;
  }

  int32_t ok = 0;
  std::optional<PYLSERVICE> service;
  PYLEXCEPTION exception;
  switch (kind) {
    case Request:
      service = makeService();
      ok = pylPutRequest(handle, service ? &*service : nullptr, &message, &options, &sync, &theme);
      break;
    case Response:
      ok = pylPutResponse(handle, &message, &options, &sync, &theme);
      break;
    case Storage:
      ok = pylPutToStorageQueue(handle, handleParam(1), &message, &options, &sync, &theme);
      break;
    default:
      if (!readException(exception)) return refuse(PYLRC_INVALID_PARAMETER, "ip[14] beyond op[15]");
      service = makeService();
      ok = pylPutException(handle, service ? &*service : nullptr, &message, &exception, &options,
                           &sync, &theme);
      if (ok) writeException(exception, false);
      break;
  }
  if (!ok) return 1;
  newByteArrayParam(3, message.MsgId, PYL_ID_SIZE);
  newByteArrayParam(4, message.CorrelId, PYL_ID_SIZE);
  setHandleParam(2, theme);
  intParam(21) = message.MsgType;
  intParam(26) = message.Expiry;
  intParam(39) = message.TimeStamp.Seconds;
  intParam(40) = message.TimeStamp.Millisecs;
  intParam(72) = options.TermRequested;
  setHandleParam(3, options.hFromILS);
  return 0;
}

int VelaJxOper::get(int kind) {
  PYLJNI_TRACE("VelaJxOper::get");
  if (kind < Request || kind > Exception) return 2;
  PYLMSG message = defaultMessage();
  PYLGETOPT options{};
  options.Signature = PYLGETOPT_SIGNATURE;
  options.Version = PYLOPT_VERSION_3;
  options.WaitLen = intParam(8);
  if (!readSecurity(options.pSecurity)) return refuse(PYLRC_INVALID_SECURITY, "op[1] Length");
  readId(3, options.MsgId);
  readId(4, options.CorrelId);
  copyName(27, options.APIProfile);
  copyName(28, options.ErrorProfile);
  options.SubjectStyle = static_cast<uint32_t>(intParam(73));
  options.hToILS = handleParam(3);
  const uint32_t requested = static_cast<uint32_t>(intParam(4));
  bool libraryAllocated = false;
  if (requested & PYLOPT_FROM_PROFILE) {
    options.ReceiveOptions = PYLOPT_FROM_PROFILE;
  } else {
    options.ReceiveOptions = requested | (kind == Exception ? PYLGOPT_ALLOWNATIVE : 0u);
    if (intParam(33) == -1) {
      options.ReceiveOptions |= PYLGOPT_AUTOALLOC;
      libraryAllocated = true;
    } else {
      int32_t size = 0;
      if (!readBuffer(5, 33, m_data, message.MsgBuffer, size, false))
        return refuse(PYLRC_INVALID_PARAMETER, "ip[33] beyond op[5]");
      if (intParam(36) != -1 && !readBuffer(6, 36, m_tag, message.TagBuffer, size, false))
        return refuse(PYLRC_INVALID_PARAMETER, "ip[36] beyond op[6]");
    }
  }
  PYLSYNC sync;
  readSync(sync);
  HTHEME theme = handleParam(2);
  const HPYL handle = handleParam(0);
  // The last slot the message goes to, and that the array takes what the
  // get writes, checked before the message is taken: a broken contract
  // found after the get would throw it away.
  checkObjectIndex(30);
  checkObjectsWritable();
  PYLJNI_LINE(Args, "kind=%d hPyl=%lx hTheme=%lx options=%lu wait=%ld syncType=%ld dataSize=%ld",
              kind, static_cast<unsigned long>(handle), static_cast<unsigned long>(theme),
              static_cast<unsigned long>(options.ReceiveOptions),
              static_cast<long>(options.WaitLen), static_cast<long>(sync.Type),
              static_cast<long>(intParam(33)));
  const uint32_t callType = kind == Request   ? PYLCALLTYPE_GETRESPONSE
                            : kind == Storage ? PYLCALLTYPE_GETFROMSTORAGEQ
                                              : PYLCALLTYPE_GETREQUEST;
  int32_t ok = 0;
  if (kind == Request) {
    ok = pylGetResponse(handle, &message, &options, &sync, &theme);
  } else if (kind == Storage) {
    ok = pylGetFromStorageQueue(handle, handleParam(1), &message, &options, &sync, &theme);
    message.Encoding = ~message.Encoding;
  } else {
    ok = pylGetRequest(handle, &message, &options, &sync, &theme);
  }
  // Every library buffer is freed before the operation returns.
  struct Release {
    HPYL handle;
    PYLMSG& message;
    ~Release() { freeLibraryBuffers(handle, message); }
  } release{handle, message};
  if (!ok) {
    // A message too long for its arrays stays on its queue: the caller
    // retries with these lengths.
    setLengths(message);
    return keepLastError();
  }
  // Options from a profile may let the library allocate where no array
  // asked it to: what it allocated comes back in new arrays all the same.
  const bool newArrays =
      libraryAllocated ||
      ((message.MsgBuffer.Status | message.TagBuffer.Status) & PYLBUFFER_LIBRARY);
  if (kind == Exception) {
    try {
      return interpretReceived(handle, theme, message, newArrays);
    } catch (const PylJavaException&) {
      reportUndelivered(handle, callType, options.ErrorProfile, message, sync);
      throw;
    }
  }
  if (!fitsArrays(message, newArrays, m_data.size(), m_tag.size())) {
    setLengths(message);
    return refuse(PYLRC_BUFFER_TOO_SMALL, "message longer than op[5] or op[6]");
  }
  PYLJNI_DUMP("message data", message.MsgBuffer.pBuffer,
              static_cast<size_t>(std::max(message.MsgLen, 0)));
  try {
    setMsg(message, newArrays);
  } catch (const PylJavaException&) {
    reportUndelivered(handle, callType, options.ErrorProfile, message, sync);
    // Nobody is given the get's theme.
    pyljni::closeTheme(handle, theme);
    throw;
  }
  setHandleParam(2, theme);
  intParam(72) = options.TermRequested;
  setHandleParam(3, options.hFromILS);
  return 0;
}

int VelaJxOper::interpretReceived(HPYL handle, HTHEME theme, PYLMSG& message, bool newArrays) {
  // The get's theme goes however the interpretation ends: the caller is
  // given the interpretation's theme, never this one.
  struct CloseTheme {
    HPYL handle;
    HTHEME theme;
    ~CloseTheme() { pyljni::closeTheme(handle, theme); }
  } themeGoes{handle, theme};
  const bool fits = fitsArrays(message, newArrays, m_data.size(), m_tag.size());
  InterpretRecord record(handle, message);
  PYLMSGINFO& info = record.info;
  if (!pylInterpretMessage(handle, static_cast<uint32_t>(intParam(56)), &message, &info)) {
    keepLastError();
    // The message has left its queue: it comes back as it was received.
    if (fits) {
      setMsg(message, newArrays);
    } else {
      setLengths(message);
    }
    return 1;
  }
  intParam(54) = static_cast<int32_t>(info.Status);
  if (info.Status & PYLMSGINFO_MESSAGE) {
    setMsg(info.Message, true);
  } else {
    // A message without trailers (the get took them off) is its own
    // interpretation: the caller still gets its data.
    if (!fits) return refuse(PYLRC_BUFFER_TOO_SMALL, "message longer than op[5] or op[6]");
    setMsg(message, newArrays);
  }
  if (info.Status & PYLMSGINFO_WORKFLOW) writeBuffer(24, 55, info.WorkFlow, info.WorkFlow.BufLen);
  if (info.Status & PYLMSGINFO_EXCEPTION) writeException(info.Exception, true);
  if (info.Status & PYLMSGINFO_THEME) intParam(2) = static_cast<int32_t>(info.hTheme);
  return 0;
}

int VelaJxOper::reportError() {
  PYLJNI_TRACE("VelaJxOper::reportError");
  PYLEXCEPTION exception;
  if (!readException(exception)) return refuse(PYLRC_INVALID_PARAMETER, "ip[14] beyond op[15]");
  PYLMSG message;
  if (!readMessage(message))
    return refuse(PYLRC_INVALID_PARAMETER, "ip[33] or ip[36] beyond its array");
  PYLEPOPT_1 options{};
  options.Signature = PYLEPOPT_SIGNATURE;
  options.Version = 1;
  options.ErrorOptions = static_cast<uint32_t>(intParam(4));
  copyName(14, options.ErrorProfileName);
  options.DefaultAction = static_cast<uint32_t>(intParam(9));
  PYLSYNC sync;
  readSync(sync);
  HTHEME theme = handleParam(2);
  PYLJNI_LINE(Args, "hPyl=%lx hTheme=%lx options=%lu profile=%s flags=%lu dataLength=%ld",
              static_cast<unsigned long>(handleParam(0)), static_cast<unsigned long>(theme),
              static_cast<unsigned long>(options.ErrorOptions), options.ErrorProfileName,
              static_cast<unsigned long>(exception.ExceptionFlags),
              static_cast<long>(message.MsgLen));
  PYLJNI_DUMP("message data", message.MsgBuffer.pBuffer, static_cast<size_t>(message.MsgLen));
  // The message goes back up to op[30]: a report made and then thrown as a
  // broken contract would be made again by a caller that retries.
  checkObjectIndex(30);
  checkObjectsWritable();
  if (!pylReportError(handleParam(0), &options, &message, &exception, &sync, &theme)) return 1;
  intParam(9) = static_cast<int32_t>(options.DefaultAction);
  intParam(10) = static_cast<int32_t>(options.Actions);
  setMsg(message, false);
  setHandleParam(2, theme);
  writeException(exception, false);
  return 0;
}

}  // namespace pyljni
