// Checking and taking one error-analysis exit's answer. Records are taken
// by address; every length is checked against the buffer it describes, so
// that no answer leaves the call record with a length its data does not
// have.
#include <cstring>

#include "core/call_record.h"
#include "core/core_trace.h"
#include "core/handle_table.h"
#include "core/record_error.h"
#include "core/theme_block.h"
#include "errors/error_analysis.h"
#include "errors/error_function_ids.h"
#include "exceptions/exception_record.h"
#include "exceptions/exception_trace.h"
#include "logging/pyl_log.h"
#include "pylxtra/pyl_error_codes.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

constexpr int32_t kMaxTagLength = 65535;

enum class Part { NotifyMsg, NotifyTag, EmsMsg, EmsTag, Raw };

// A length and the buffer it describes, as the answer and the message
// data hold them.
struct DataPair {
  Part part;
  Part message;  // for a tag: the message it goes with
  uint32_t lengthBit;
  int32_t lengthPosition;
  const char* lengthText;
  const char* lengthNote;
  uint32_t bufferBit;
  int32_t bufferPosition;
  const char* bufferText;
  const char* bufferDump;
  int32_t PYLERRRESULT::*resultLength;
  PYLBUFFER PYLERRRESULT::*resultBuffer;
};

constexpr DataPair kPairs[] = {
    {Part::NotifyMsg, Part::NotifyMsg, PYLERRCHG_NOTIFY_MSG_LEN, 2, "Invalid notify message length",
     "New Notify Message Length:[%d]", PYLERRCHG_NOTIFY_MSG, 3, "Invalid notify message buffer",
     "New Notify message data", &PYLERRRESULT::NotifyMsgLen, &PYLERRRESULT::NotifyMsg},
    {Part::NotifyTag, Part::NotifyMsg, PYLERRCHG_NOTIFY_TAG_LEN, 4, "Invalid notify tag length",
     "New Notify Tag Length:[%d]", PYLERRCHG_NOTIFY_TAG, 5, "Invalid notify tag buffer",
     "New Notify tag data", &PYLERRRESULT::NotifyTagLen, &PYLERRRESULT::NotifyTag},
    {Part::EmsMsg, Part::EmsMsg, PYLERRCHG_EMS_MSG_LEN, 6, "Invalid EMS msg length",
     "New EMS Message Length:[%d]", PYLERRCHG_EMS_MSG, 7, "Invalid EMS msg buffer",
     "New EMS message data", &PYLERRRESULT::EmsMsgLen, &PYLERRRESULT::EmsMsg},
    {Part::EmsTag, Part::EmsMsg, PYLERRCHG_EMS_TAG_LEN, 8, "Invalid EMS tag length",
     "New EMS Tag Length:[%d]", PYLERRCHG_EMS_TAG, 9, "Invalid EMS tag buffer", "New EMS tag data",
     &PYLERRRESULT::EmsTagLen, &PYLERRRESULT::EmsTag},
    {Part::Raw, Part::Raw, PYLERRCHG_RAW_DATA_LEN, 10, "Invalid EMS raw length",
     "New EMS RawData Length:[%d]", PYLERRCHG_RAW_DATA, 11, "Invalid EMS raw msg buffer",
     "New EMSRaw data", &PYLERRRESULT::RawDataLen, &PYLERRRESULT::RawData},
};

int32_t& lengthOf(PYLERRMSGDATA& data, Part part) {
  switch (part) {
    case Part::NotifyMsg:
      return data.NotifyMsgLen;
    case Part::NotifyTag:
      return data.NotifyTagLen;
    case Part::EmsMsg:
      return data.EmsMsgLen;
    case Part::EmsTag:
      return data.EmsTagLen;
    case Part::Raw:
      break;
  }
  // Signed and unsigned forms of one width may share an object.
  return reinterpret_cast<int32_t&>(data.RawDataLen);
}

void*& dataOf(PYLERRMSGDATA& data, Part part) {
  switch (part) {
    case Part::NotifyMsg:
      return data.pNotifyMsg;
    case Part::NotifyTag:
      return data.pNotifyTag;
    case Part::EmsMsg:
      return data.pEmsMsg;
    case Part::EmsTag:
      return data.pEmsTag;
    case Part::Raw:
      break;
  }
  return data.pRawData;
}

bool reject(int32_t position, const char* text) {
  PYL_RECORD_CORE_ERROR(PYLRC_INVALID_PARAMETER, position, PYLETYPE_API, text);
  return false;
}

// A new length alone may only shrink the data: the buffer it describes
// stays the old one. With a new buffer in the same answer, the buffer's
// check covers it.
bool lengthAccepted(const DataPair& pair, const PYLERRRESULT& result, PYLERRMSGDATA& data) {
  const int32_t length = result.*pair.resultLength;
  if (length < 0) return false;
  if (pair.part != pair.message &&
      (length > kMaxTagLength || int64_t{lengthOf(data, pair.message)} + length < 0))
    return false;
  const bool newBuffer = result.Changes & pair.bufferBit;
  return newBuffer || length <= lengthOf(data, pair.part);
}

bool bufferAccepted(const PYLBUFFER& buffer, int32_t length) {
  if (buffer.BufLen != 0 && !buffer.pBuffer) return false;
  return int64_t{buffer.BufLen} >= int64_t{length};
}

bool takePair(const DataPair& pair, const PYLERRRESULT& result, PYLERRMSGDATA& data) {
  PYL_TRACE_FUNCTION_NO_ARGS();
  int32_t& length = lengthOf(data, pair.part);
  const int32_t before = length;
  if (result.Changes & pair.lengthBit) {
    if (!lengthAccepted(pair, result, data)) return reject(pair.lengthPosition, pair.lengthText);
    length = result.*pair.resultLength;
    PYL_TRACE_NOTE(pair.lengthNote, length);
  }
  if (result.Changes & pair.bufferBit) {
    const PYLBUFFER& buffer = result.*pair.resultBuffer;
    if (!bufferAccepted(buffer, length)) {
      // The length this answer brought would describe a buffer it failed
      // to give.
      length = before;
      return reject(pair.bufferPosition, pair.bufferText);
    }
    dataOf(data, pair.part) = buffer.pBuffer;
    PYL_TRACE_DUMP(buffer.pBuffer, length > 0 ? static_cast<uint32_t>(length) : 0, pair.bufferDump);
  }
  return true;
}

bool takeLogData(PYLLOGDATA* given, PYLLOGDATA*& target, const char* dump) {
  PYL_TRACE_FUNCTION_NO_ARGS();
  if (!pylLogValidate(given)) return false;
  target = given;
  PYL_TRACE_DUMP(given, sizeof *given, dump);
  return true;
}

bool takeRecords(HPYL handle, const PYLERRRESULT& result, PYLCALLRECORD& record,
                 PYLERRPROFILE& profile) {
  PYL_TRACE_FUNCTION_NO_ARGS();
  const uint32_t changes = result.Changes;
  if (changes & PYLERRCHG_PROFILE) {
    if (!result.pProfile || result.pProfile->Version != PYLERRPROFILE_VERSION_1)
      return reject(1, "Invalid PYLERRPROFILE structure");
    profile = *result.pProfile;
    PYL_TRACE_DUMP(&profile, sizeof profile, "New ErrorProfile data");
  }
  if (changes & PYLERRCHG_EXCEPTION) {
    if (!pylErrorValidate(handle, result.pException)) return false;
    record.Exception = result.pException;
    PYL_TRACE_DUMP(record.Exception, sizeof *record.Exception, "New Exception struct");
  }
  if ((changes & PYLERRCHG_USER_LOG) &&
      !takeLogData(result.pUserLog, record.UserLogData, "New UserLog data"))
    return false;
  if ((changes & PYLERRCHG_SYS_LOG) &&
      !takeLogData(result.pSysLog, record.SystemLogData, "New SysLog data"))
    return false;
  if ((changes & PYLERRCHG_ALERT) &&
      !takeLogData(result.pAlert, record.AlertData, "New Alert data"))
    return false;
  return true;
}

}  // namespace
}  // namespace pyl

using namespace pyl;

int32_t pylErrorCheckActions(HPYL handle, PYLCALLRECORD* record, PYLERRRESULT* result,
                             PYLERRPROFILE* profile) {
  PYL_CORE_FUNCTION(fid::ErrorCheckActions, "hPyl=%X record=%p changes=%X", handle,
                    static_cast<void*>(record), result ? result->Changes : 0u);
  if (!record || !result || !profile) PYL_RETURN(0);
  if (!takeRecords(handle, *result, *record, *profile)) PYL_RETURN(0);
  for (const DataPair& pair : kPairs)
    if (!takePair(pair, *result, record->MessageData)) PYL_RETURN(0);
  if (!(result->Changes & PYLERRCHG_EMS_MSG) && record->Exception)
    pylBuildDefaultException(handle, profile,
                             handleBlock<PylTheme>(record->Theme, PYL_THEME_SIGNATURE),
                             record->Exception);
  PYL_RETURN(1);
}
