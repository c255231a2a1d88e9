#include "frame/impl_error.h"

#include <cstdio>
#include <cstring>

#include "frame/method_trace.h"
#include "frame/text_field.h"
#include "pyl/pyl.h"

PYLO_TRACE_UNIT("PYLOERR");

namespace {

constexpr uint32_t kObjectApiOpType = 50;

const char* const kReturnCodeNames[] = {
    "PYLORC_MARSHAL_REQUEST", "PYLORC_MARSHAL_RESPONSE", "PYLORC_MARSHAL_STORABLE",
    "PYLORC_CREATE_REQUEST",  "PYLORC_CREATE_RESPONSE",  "PYLORC_CREATE_STORABLE",
    "PYLORC_BUFFER_ERROR",    "PYLORC_NOT_CONNECTED",    "PYLORC_ALREADY_CONNECTED",
    "PYLORC_NOT_OPEN",        "PYLORC_ALREADY_OPEN"};

// The name, or "Unknown[0x..]" in scratch.
const char* returnCodeName(uint32_t code, char (&scratch)[32]) {
  if (code >= 10000 && code <= 10010) return kReturnCodeNames[code - 10000];
  std::snprintf(scratch, sizeof scratch, "Unknown[0x%x]", code);
  return scratch;
}

const char* errorTypeName(uint32_t type, char (&scratch)[32]) {
  switch (type) {
    case 1:
      return "PYLETYPE_CRITICAL";
    case 2:
      return "PYLETYPE_ERROR";
    case 4:
      return "PYLETYPE_TRANSIENT";
    case 8:
      return "PYLETYPE_API";
    default:
      std::snprintf(scratch, sizeof scratch, "Unknown[0x%x]", type);
      return scratch;
  }
}

void copyText(char* field, size_t width, const char* text, uint32_t length) {
  const size_t n = text ? (length < width ? length : width - 1) : 0;
  if (n) std::memcpy(field, text, n);
  field[n] = '\0';
}

void fillResult(VelaImplError::Result& result, const PYLSUBERRINFO_1& info) {
  result.compCode = info.LastCompCode;
  result.returnCode = info.LastReturnCode;
  result.reason = info.LastReason;
  result.opType = info.LastOpType;
  result.position = info.LastPosition;
  result.errorType = info.LastErrorType;
  result.line = info.LastLineNum;
  copyText(result.module, sizeof result.module, info.LastModule, info.LastModuleLen);
  copyText(result.build, sizeof result.build, info.LastBuild, info.LastBuildLen);
  copyText(result.function, sizeof result.function, info.LastFunction, info.LastFunctionLen);
  copyText(result.data, sizeof result.data, info.Data, info.DataLen);
}

PYLSUBERRINFO_1 infoOf(const VelaImplError::Result& result) {
  PYLSUBERRINFO_1 info{};
  info.Signature = PYLSUBERRINFO_SIGNATURE;
  info.Version = 1;
  info.LastCompCode = result.compCode;
  info.LastReturnCode = result.returnCode;
  info.LastOpType = result.opType;
  info.LastReason = result.reason;
  info.LastPosition = result.position;
  info.LastErrorType = result.errorType;
  info.LastModule = result.module;
  info.LastModuleLen = static_cast<uint32_t>(fieldLength(result.module));
  info.LastBuild = result.build;
  info.LastBuildLen = static_cast<uint32_t>(fieldLength(result.build));
  info.LastFunction = result.function;
  info.LastFunctionLen = static_cast<uint32_t>(fieldLength(result.function));
  info.LastLineNum = result.line;
  info.Data = result.data;
  info.DataLen = static_cast<uint32_t>(fieldLength(result.data));
  return info;
}

}  // namespace

void VelaImplError::capture() {
  PYLERRINFO_1 info{};
  info.Signature = PYLERRINFO_SIGNATURE;
  info.Version = 1;
  clear();
  if (!pylGetError(&info)) return;
  if (info.Status & PYLERRSTAT_MAIN) {
    fillResult(m_primary, info.Main);
    m_status = Vela::StatusPrimary;
    if (info.Status & PYLERRSTAT_SUB) {
      fillResult(m_secondary, info.Sub);
      m_status = Vela::StatusBoth;
    }
  }
}

namespace {

void fillResult(VelaImplError::Result& result, const PYLSUBERROR& error) {
  result.compCode = error.CompCode;
  result.returnCode = error.ReturnCode;
  result.reason = error.Reason;
  result.opType = error.OpType;
  result.position = error.Position;
  result.errorType = error.ErrorType;
  copyText(result.data, sizeof result.data, error.Data,
           static_cast<uint32_t>(strnlen(error.Data, sizeof error.Data)));
}

}  // namespace

void VelaImplError::setFrom(const PYLERROR& error) {
  clear();
  if (!(error.Status & PYLERRSTAT_MAIN)) return;
  fillResult(m_primary, error.Main);
  m_status = Vela::StatusPrimary;
  if (error.Status & PYLERRSTAT_SUB) {
    fillResult(m_secondary, error.Sub);
    m_status = Vela::StatusBoth;
  }
}

void VelaImplError::setCppError(int returnCode, int position, int errorType, const char* data,
                                int line, const char* modulePath, const char* function) {
  clear();
  m_status = Vela::StatusPrimary;
  m_primary.compCode = Vela::CompFailed;
  m_primary.returnCode = static_cast<uint32_t>(returnCode);
  m_primary.reason = 0;
  m_primary.opType = kObjectApiOpType;
  m_primary.position = position;
  m_primary.errorType = static_cast<uint32_t>(errorType);
  m_primary.line = static_cast<uint32_t>(line);
  copyTextField(m_primary.module, pylGetFileName(modulePath));
  copyTextField(m_primary.build, pylGetBuildStamp());
  copyTextField(m_primary.function, function);
  copyTextField(m_primary.data, data);
}

void VelaImplError::clear() {
  m_status = 0;
  m_primary = Result{};
  m_secondary = Result{};
}

const VelaImplError::Result* VelaImplError::result(Vela::ErrorSubclass which) const {
  if (which == Vela::Secondary) return m_status == Vela::StatusBoth ? &m_secondary : nullptr;
  return m_status != 0 ? &m_primary : nullptr;
}

const char* VelaImplError::getAdditionalInfo(Vela::ErrorSubclass which) {
  const Result* r = result(which);
  if (!r) return nullptr;
  int used = 0;
  if (r->data[0] != '\0') used = std::snprintf(m_info, sizeof m_info, "Data(%s) ", r->data);
  std::snprintf(m_info + used, sizeof m_info - static_cast<size_t>(used),
                "Module (%s:%u) Build(%s) Function(%s)", r->module, r->line, r->build, r->function);
  return m_info;
}

const char* VelaImplError::getText(Vela::ErrorSubclass which, Vela::ErrorFormat format) {
  PYLO_TRACE("VelaImplError::getText");
  const Result* r = result(which);
  if (!r) {
    PYLO_NOTE("No error.");
    return nullptr;
  }
  if (r->opType == kObjectApiOpType) {
    char code[32];
    char type[32];
    const int used = std::snprintf(
        m_text, sizeof m_text, "Error(%s) OpType(PYLOP_PYL_CPP) Pos(%d) ErrorType(%s)",
        returnCodeName(r->returnCode, code), r->position, errorTypeName(r->errorType, type));
    if (format == Vela::Full)
      std::snprintf(m_text + used, sizeof m_text - static_cast<size_t>(used), " %s",
                    getAdditionalInfo(which));
    return m_text;
  }
  const PYLSUBERRINFO_1 info = infoOf(*r);
  uint32_t size = sizeof m_text;
  pylFormatError(&info, format == Vela::Full ? VELA_ERROR_ERROR_FULL : VELA_ERROR_ERROR_COMPACT,
                 m_text, &size);
  return m_text;
}

void VelaImplError::trace(VelaTraceStream& stream) const {
  stream << "m_status=" << m_status << "; ";
  for (const Result* r : {result(Vela::Primary), result(Vela::Secondary)})
    if (r)
      stream << "rc=" << r->returnCode << "; opType=" << r->opType << "; reason=" << r->reason
             << "; ";
}
