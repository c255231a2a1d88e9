// The dispatcher, the error slots, the copy rules between slots and record
// fields, and the connection, unit-of-work, storage-queue and context
// operations.
#include "jx_oper.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "java_object.h"
#include "jni_failures.h"
#include "jni_trace.h"
#include "slot_checks.h"

RAS1_DEFINE_UNIT("PYLJNI");

namespace pyljni {

namespace {

constexpr size_t kFormattedText = 1024;
constexpr int kLocationSize = PYL_ERROR_DATA_SIZE;

// Error slots: ip[41] status, ip[42 + 2k] main / ip[43 + 2k] sub fields;
// op[8], op[10], op[12] main texts, op[9], op[11], op[13] sub texts.
constexpr int kStatusSlot = 41;

}  // namespace

int VelaJxOper::doOper() {
  PYLJNI_TRACE("VelaJxOper::doOper");
  const int code = intParam(0);
  PYLJNI_LINE(Args, "operation=%d", code);
  int result = 2;
  switch (code) {
    case 0:
      result = init(Request);
      break;
    case 1:
      result = init(Response);
      break;
    case 2:
      result = terminate();
      break;
    case 3:
      result = put(Request);
      break;
    case 4:
      result = get(Response);
      break;
    case 5:
      result = put(Response);
      break;
    case 6:
      result = get(Request);
      break;
    case 7:
      result = txControl(true);
      break;
    case 8:
      result = txControl(false);
      break;
    case 11:
      result = closeHandle();
      break;
    case 13:
      result = openStorageQ();
      break;
    case 14:
      result = closeStorageQ();
      break;
    case 15:
      result = get(Storage);
      break;
    case 16:
      result = put(Storage);
      break;
    case 17:
      result = deleteStorageQ();
      break;
    case 19:
      result = put(Exception);
      break;
    case 20:
      result = reportError();
      break;
    case 21:
      result = writeLog(21);
      break;
    case 22:
      result = writeLog(22);
      break;
    case 23:
      result = get(Exception);
      break;
    case 24:
      result = put(Publish);
      break;
    case 25:
      result = put(Subscribe);
      break;
    case 26:
      result = put(Unsubscribe);
      break;
    case 27:
      result = dirLookup();
      break;
    case 28:
      result = dirGetItem();
      break;
    case 29:
      result = dirGetDN();
      break;
    case 30:
      result = dirCountAttribs();
      break;
    case 31:
      result = dirGetAttributeAt();
      break;
    case 32:
      result = dirGetValue();
      break;
    case 33:
      result = 1;
      break;  // no modification count in an item
    case 34:
      result = dirGetModCount();
      break;
    case 35:
      result = dirUpdate(false);
      break;
    case 36:
      result = dirUpdate(true);
      break;
    case 37:
      result = dirSetItemDN();
      break;
    case 38:
      result = dirSetDirItem();
      break;
    case 39:
      result = setSecurityBuffer();
      break;
    case 40:
      result = getILSBuffer(false);
      break;
    case 41:
      result = getILSBuffer(true);
      break;
    case 42:
      result = setILSBuffer();
      break;
    case 43:
      result = queryContext();
      break;
    case 44:
      result = put(DeletePublication);
      break;
    case 45:
      result = put(RequestUpdates);
      break;
    case 46:
      result = put(UnsubscribeAll);
      break;
    case 47:
      result = writeLog(47);
      break;
    default:
      break;  // 9, 10, 12, 18 and codes outside 0..47
  }
  if (result == 1) processPylError();
  PYLJNI_LINE(Exit, "%d", result);
  return result;
}

// ---------------------------------------------------------------- errors

int VelaJxOper::refuse(uint32_t returnCode, const char* what) {
  PYLERROR error{};
  error.Status = PYLERRSTAT_MAIN;
  error.Main.CompCode = PYLCC_ERROR;
  error.Main.ReturnCode = returnCode;
  error.Main.ErrorType = PYLETYPE_API;
  std::snprintf(error.Main.Data, sizeof error.Main.Data, "Data(%s) Module(pyljni)", what);
  m_ownError = error;
  return 1;
}

int VelaJxOper::keepLastError() {
  PYLERROR error{};
  if (pylGetLastError(&error)) m_ownError = error;
  return 1;
}

int VelaJxOper::processPylError() {
  PYLERROR error{};
  if (m_ownError) {
    error = *m_ownError;
  } else if (!pylGetLastError(&error)) {
    return 3;
  }
  writeError(error);
  return 1;
}

void VelaJxOper::writeError(const PYLERROR& error) {
  intParam(kStatusSlot) = static_cast<int32_t>(error.Status);
  const PYLSUBERROR* results[] = {&error.Main, &error.Sub};
  for (int k = 0; k < 2; ++k) {
    if (k == 1 && !(error.Status & PYLERRSTAT_SUB)) break;
    const PYLSUBERROR& r = *results[k];
    const int32_t fields[] = {static_cast<int32_t>(r.CompCode),
                              static_cast<int32_t>(r.ReturnCode),
                              static_cast<int32_t>(r.OpType),
                              static_cast<int32_t>(r.Reason),
                              r.Position,
                              static_cast<int32_t>(r.ErrorType)};
    for (int f = 0; f < 6; ++f) intParam(42 + 2 * f + k) = fields[f];
    setNameParam(8 + k, r.Data, sizeof r.Data);
    for (uint32_t format : {VELA_ERROR_ERROR_FULL, VELA_ERROR_ERROR_COMPACT}) {
      char text[kFormattedText] = {};
      uint32_t size = sizeof text;
      pylFormatError(&r, format, text, &size);
      text[sizeof text - 1] = '\0';
      setStrParam((format == VELA_ERROR_ERROR_FULL ? 10 : 12) + k, text);
    }
  }
}

void VelaJxOper::readError(PYLERROR& error) {
  error.Status = static_cast<uint32_t>(intParam(kStatusSlot));
  PYLSUBERROR* results[] = {&error.Main, &error.Sub};
  for (int k = 0; k < 2; ++k) {
    if (!(error.Status & (k == 0 ? PYLERRSTAT_MAIN : PYLERRSTAT_SUB))) continue;
    PYLSUBERROR& r = *results[k];
    r.CompCode = static_cast<uint32_t>(intParam(42 + k));
    r.ReturnCode = static_cast<uint32_t>(intParam(44 + k));
    r.OpType = static_cast<uint32_t>(intParam(46 + k));
    r.Reason = static_cast<uint32_t>(intParam(48 + k));
    r.Position = intParam(50 + k);
    r.ErrorType = static_cast<uint32_t>(intParam(52 + k));
    copyText(8 + k, r.Data, kLocationSize);
  }
}

// ---------------------------------------------------------------- copies

void VelaJxOper::copyName(int i, char (&field)[PYL_TEXT_FIELD]) {
  copyText(i, field, sizeof field);
}

void VelaJxOper::copyText(int i, char* field, size_t size) {
  JString text;
  strParam(i, text);
  copyToField(text.text(), field, size);
}

void VelaJxOper::setNameParam(int i, const char* field, size_t size) {
  setStrParam(i, field, strnlen(field, size));
}

void VelaJxOper::readId(int i, uint8_t (&id)[PYL_ID_SIZE]) {
  JByteArray bytes;
  byteArrayParam(i, bytes);
  if (bytes.isNull()) return;
  copyToBytes(bytes.data(), bytes.size(), id, sizeof id);
}

bool VelaJxOper::readBuffer(int i, int j, JByteArray& bytes, PYLBUFFER& buffer, int32_t& length,
                            bool minusOneIsNone) {
  byteArrayParam(i, bytes);
  const std::optional<uint32_t> within =
      slots::lengthWithin(intParam(j), bytes.size(), minusOneIsNone);
  if (!within) return false;
  length = static_cast<int32_t>(*within);
  buffer = PYLBUFFER{0, *within, bytes.data()};
  return true;
}

void VelaJxOper::writeBuffer(int i, int j, const PYLBUFFER& buffer, uint32_t length) {
  newByteArrayParam(i, buffer.pBuffer, buffer.pBuffer ? length : 0);
  intParam(j) = static_cast<int32_t>(buffer.pBuffer ? length : 0);
}

bool VelaJxOper::readSecurity(PYLSECDEF*& security) {
  PYLJNI_TRACE("VelaJxOper::readSecurity");
  security = nullptr;
  byteArrayParam(1, m_security);
  if (m_security.isNull()) return true;
  // The block is handed on only when its own length word fits the array.
  if (!slots::securityBlockFits(m_security.bytes())) return false;
  security = reinterpret_cast<PYLSECDEF*>(m_security.data());
  PYLJNI_DUMP("security definition", security, security->Length, security->Length);
  return true;
}

void VelaJxOper::readSync(PYLSYNC& sync) {
  sync = PYLSYNC{PYLSYNC_SIGNATURE, 1, nullptr, 0};
  sync.Type = intParam(5);
  // A context travels as a Java int: only a null context can.
  sync.Context = reinterpret_cast<void*>(static_cast<intptr_t>(intParam(7)));
}

std::optional<PYLSERVICE> VelaJxOper::makeService() {
  if (!hasObjParam(0)) return std::nullopt;
  PYLSERVICE service{PYLSERVICE_SIGNATURE, 1, {}, 0};
  copyName(0, service.ServiceName);
  return service;
}

// ---------------------------------------------------------------- connections

int VelaJxOper::init(int kind) {
  PYLJNI_TRACE("VelaJxOper::init");
  JString user, password;
  strParam(37, user);
  strParam(38, password);
  PYLJNI_LINE(Args, "kind=%d user=%s password=%s", kind, user.c_str() ? user.c_str() : "(null)",
              password.isNull() ? "(null)" : "********");
  PYLDIRACCESSOPT_1 access{PYLDIRACCESSOPT_SIGNATURE, 1, 0, user.c_str(), password.c_str()};
  if (!pylDirSetAccess(&access)) return 1;
  PYLAPPDEF definition{};
  definition.Signature = PYLAPPDEF_SIGNATURE;
  definition.Version = 3;
  copyName(0, definition.Name);
  if (!readSecurity(definition.pSecurity)) return refuse(PYLRC_INVALID_SECURITY, "op[1] Length");
  definition.Options = static_cast<uint32_t>(intParam(4));
  copyName(40, definition.ModelQ);
  definition.hToILS = handleParam(3);
  HPYL handle = 0;
  const int32_t ok = kind == Request ? pylClientInitialize(&definition, &handle)
                                     : pylServerInitialize(&definition, &handle);
  if (!ok) return 1;
  setHandleParam(0, handle);
  setHandleParam(3, definition.hFromILS);
  return 0;
}

int VelaJxOper::terminate() {
  PYLJNI_TRACE("VelaJxOper::terminate");
  PYLJNI_LINE(Args, "hPyl=%lx", static_cast<unsigned long>(handleParam(0)));
  HPYL handle = handleParam(0);
  const int32_t ok = pylTerminate(&handle);
  setHandleParam(0, handle);
  return ok ? 0 : 1;
}

int VelaJxOper::txControl(bool commit) {
  PYLJNI_TRACE("VelaJxOper::txControl");
  PYLSYNC sync;
  readSync(sync);
  PYLJNI_LINE(Args, "commit=%d hPyl=%lx syncType=%ld", commit ? 1 : 0,
              static_cast<unsigned long>(handleParam(0)), static_cast<long>(sync.Type));
  const HPYL handle = handleParam(0);
  return (commit ? pylCommit(handle, &sync) : pylRollback(handle, &sync)) ? 0 : 1;
}

int VelaJxOper::closeHandle() {
  PYLJNI_TRACE("VelaJxOper::closeHandle");
  PYLJNI_LINE(Args, "hPyl=%lx handle=%lx", static_cast<unsigned long>(handleParam(0)),
              static_cast<unsigned long>(handleParam(2)));
  PYLHANDLE closed = handleParam(2);
  if (!pylCloseHandle(handleParam(0), &closed)) PYLJNI_LINE(Note, "Failure: pylCloseHandle");
  setHandleParam(2, closed);
  return 0;
}

int VelaJxOper::openStorageQ() {
  PYLJNI_TRACE("VelaJxOper::openStorageQ");
  PYLSTORQUEUEDEF definition{PYLSTORQUEUEDEF_SIGNATURE, 2, 0, {}, {}};
  definition.Options = static_cast<uint32_t>(intParam(4));
  copyName(0, definition.QueueName);
  copyName(40, definition.ModelQueueName);
  PYLJNI_LINE(Args, "hPyl=%lx queue=%s model=%s options=%lu",
              static_cast<unsigned long>(handleParam(0)), definition.QueueName,
              definition.ModelQueueName, static_cast<unsigned long>(definition.Options));
  HSTOREQ queue = 0;
  if (!pylOpenStorageQueue(handleParam(0), &definition, &queue)) return 1;
  setHandleParam(1, queue);
  return 0;
}

int VelaJxOper::closeStorageQ() {
  PYLJNI_TRACE("VelaJxOper::closeStorageQ");
  PYLJNI_LINE(Args, "hPyl=%lx hStoreQ=%lx", static_cast<unsigned long>(handleParam(0)),
              static_cast<unsigned long>(handleParam(1)));
  HSTOREQ queue = handleParam(1);
  if (!pylCloseStorageQueue(handleParam(0), &queue)) return 1;
  setHandleParam(1, queue);
  return 0;
}

int VelaJxOper::deleteStorageQ() {
  PYLJNI_TRACE("VelaJxOper::deleteStorageQ");
  PYLSTORQUEUEDEF definition{PYLSTORQUEUEDEF_SIGNATURE, 2, 0, {}, {}};
  copyName(0, definition.QueueName);
  PYLJNI_LINE(Args, "hPyl=%lx queue=%s", static_cast<unsigned long>(handleParam(0)),
              definition.QueueName);
  return pylDeleteStorageQueue(handleParam(0), &definition) ? 0 : 1;
}

int VelaJxOper::queryContext() {
  PYLJNI_TRACE("VelaJxOper::queryContext");
  PYLJNI_LINE(Args, "hPyl=%lx", static_cast<unsigned long>(handleParam(0)));
  uint32_t answer[3] = {};
  PYLBUFFER result{0, sizeof answer, answer};
  const HPYL handle = handleParam(0);
  const bool alive = pylQueryContext(handle, 16, &result) == 1 && handle != 0;
  if (result.Status & PYLBUFFER_LIBRARY) pylFreeBuffer(handle, &result);
  setHandleParam(0, alive ? handle : 0);
  return 0;
}

// ---------------------------------------------------------------- logs, security, ILS

int VelaJxOper::writeLog(int code) {
  PYLJNI_TRACE("VelaJxOper::writeLog");
  PYLLOGDATA log{};
  log.Signature = PYLLOGDATA_SIGNATURE;
  log.Version = PYLLOGDATA_VERSION_1;
  log.Severity = static_cast<uint32_t>(intParam(58));
  log.Format = static_cast<uint32_t>(intParam(59));
  JString text;
  strParam(26, text);
  std::string userText = text.c_str() ? text.c_str() : "";
  log.pUserText = text.isNull() ? nullptr : userText.data();
  if (hasObjParam(25)) {
    int32_t length = 0;
    if (!readBuffer(25, 57, m_data, log.DataBuf, length, false))
      return refuse(PYLRC_INVALID_PARAMETER, "ip[57] beyond op[25]");
    log.DataLen = static_cast<uint32_t>(length);
    PYLJNI_LINE(Args, "operation=%d severity=%lu format=%lu text=%s dataLength=%lu", code,
                static_cast<unsigned long>(log.Severity), static_cast<unsigned long>(log.Format),
                orNull(log.pUserText), static_cast<unsigned long>(log.DataLen));
    PYLJNI_DUMP("log data", log.DataBuf.pBuffer, log.DataLen);
  }
  int32_t ok = 0;
  if (code == 21) ok = pylWriteLog(&log);
  if (code == 22) ok = pylSendAlert(handleParam(0), &log);
  if (code == 47) ok = pylWriteSysLog(&log);
  return ok ? 0 : 1;
}

int VelaJxOper::setSecurityBuffer() {
  PYLJNI_TRACE("VelaJxOper::setSecurityBuffer");
  // Entry j (from 1): length ip[j], type ip[count + j], bytes op[j].
  const int count = (intCount() - 1) / 2;
  PYLJNI_LINE(Args, "entries=%d", count);
  // Each entry's bytes are copied and its reference dropped at once: a
  // block of thousands of entries keeps the JVM's table of local
  // references at one.
  std::vector<std::vector<uint8_t>> copies(static_cast<size_t>(count));
  std::vector<int32_t> lengths, types;
  for (int j = 1; j <= count; ++j) {
    JByteArray entry;
    byteArrayParam(j, entry);
    const std::span<const uint8_t> bytes = entry.bytes();
    copies[static_cast<size_t>(j - 1)].assign(bytes.begin(), bytes.end());
    if (!entry.isNull()) env()->DeleteLocalRef(entry.array());
    lengths.push_back(intParam(j));
    types.push_back(intParam(count + j));
  }
  std::vector<slots::Bytes> entries;
  for (const std::vector<uint8_t>& copy : copies) entries.emplace_back(copy.data(), copy.size());
  const std::optional<std::vector<uint8_t>> block =
      slots::packSecurityEntries(lengths, types, entries);
  if (!block) return refuse(PYLRC_INVALID_PARAMETER, "security entry length beyond its array");
  PYLJNI_DUMP("security definition", block->data(), block->size(), block->size());
  newByteArrayParam(1, block->data(), static_cast<uint32_t>(block->size()));
  return 0;
}

int VelaJxOper::getILSBuffer(bool next) {
  PYLJNI_TRACE("VelaJxOper::getILSBuffer");
  PYLILSOPT options{};
  options.Signature = PYLILSOPT_SIGNATURE;
  options.Version = 1;
  options.Options = next ? PYLIOPT_NEXT : 0;
  options.ILSType = static_cast<uint32_t>(intParam(70));
  options.Method = static_cast<uint32_t>(intParam(69));
  PYLJNI_LINE(Args, "next=%d hILS=%lx type=%lu method=%lu", next ? 1 : 0,
              static_cast<unsigned long>(handleParam(3)),
              static_cast<unsigned long>(options.ILSType),
              static_cast<unsigned long>(options.Method));
  if (!pylGetILSData(&options, handleParam(3))) return 1;
  PYLJNI_DUMP("ILS data", options.DataBuf.pBuffer,
              std::min(options.DataLen, options.DataBuf.BufLen));
  newByteArrayParam(
      39, options.DataBuf.pBuffer,
      options.DataBuf.pBuffer ? std::min(options.DataLen, options.DataBuf.BufLen) : 0);
  if (next) {
    intParam(70) = static_cast<int32_t>(options.ILSType);
    intParam(69) = static_cast<int32_t>(options.Method);
  }
  if (options.DataBuf.Status & PYLBUFFER_LIBRARY) pylFreeBuffer(0, &options.DataBuf);
  return 0;
}

int VelaJxOper::setILSBuffer() {
  PYLJNI_TRACE("VelaJxOper::setILSBuffer");
  PYLILSOPT options{};
  options.Signature = PYLILSOPT_SIGNATURE;
  options.Version = 1;
  options.Options = static_cast<uint32_t>(intParam(71));
  options.ILSType = static_cast<uint32_t>(intParam(70));
  options.Method = static_cast<uint32_t>(intParam(69));
  byteArrayParam(39, m_data);
  // An empty array is empty data to store; only a null array asks the core
  // to clear the entry (with the replace option).
  static uint8_t noData = 0;
  uint8_t* data = m_data.isNull() ? nullptr : m_data.size() ? m_data.data() : &noData;
  options.DataBuf = PYLBUFFER{0, m_data.size(), data};
  options.DataLen = m_data.size();
  PYLJNI_LINE(
      Args, "hILS=%lx options=%lu type=%lu method=%lu length=%lu",
      static_cast<unsigned long>(handleParam(3)), static_cast<unsigned long>(options.Options),
      static_cast<unsigned long>(options.ILSType), static_cast<unsigned long>(options.Method),
      static_cast<unsigned long>(options.DataLen));
  PYLJNI_DUMP("ILS data", options.DataBuf.pBuffer, options.DataLen);
  HPYLILS handle = handleParam(3);
  const bool stored = pylSetILSData(&options, &handle) == 1;
  // A handle made by a set that then failed comes back too, for the caller
  // to close.
  if (stored || handle != handleParam(3)) setHandleParam(3, handle);
  return stored ? 0 : 1;
}

}  // namespace pyljni
