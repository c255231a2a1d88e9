#include "result_text.h"

#include <cstring>

#include "name_table.h"
#include "oslayer/c_locale.h"
#include "pylxtra/pyl_error_codes.h"

namespace pyl {
namespace {

void appendName(ResultText& text, const NamePair* table, uint32_t code, const char* unknown) {
  if (const char* name = findName(table, code))
    text.append(name);
  else
    text.appendf("%s %x", unknown, code);
}

// Operation types whose reason is a product code printed by name.
struct ReasonTable {
  uint32_t opType;
  const char* title;
  const NamePair* names;
};

const ReasonTable kReasonTables[] = {
    {PYLOPTYPE_MQSERIES, "MQSeries", mqseriesReasonNames},
    {PYLOPTYPE_MSMQ, "MSMQ", msmqErrorNames},
    {PYLOPTYPE_OS, "WindowsNT", windowsErrorNames},
    {PYLOPTYPE_LDAP, "LDAP", ldapResultNames},
    {PYLOPTYPE_LDIF, "LDIF", ldifCodeNames},
    {PYLOPTYPE_CICS, "CICS", cicsErrorNames},
    {PYLOPTYPE_TIBRV, "TIB/RV", tibrvStatusNames},
};

const char* completionWord(uint32_t compCode) {
  if (compCode == PYLCC_ERROR) return "Error(";
  if (compCode == PYLCC_WARNING) return "Warning(";
  return "OK(";
}

void appendOperation(ResultText& text, const ResultFields& fields) {
  for (const ReasonTable& table : kReasonTables) {
    if (table.opType != fields.opType) continue;
    text.appendf("OpType(%s) Reason(", table.title);
    appendName(text, table.names, fields.reason, "UNKNOWN");
    text.append(") ");
    return;
  }
  switch (fields.opType) {
    case PYLOPTYPE_PYL:
      text.append("OpType(PYL) Reason(");
      if (fields.returnCode == PYLRC_EXCEPTION_CAUGHT)
        appendName(text, exceptionReasonNames, fields.reason, "UNKNOWN");
      text.append(") ");
      break;
    case PYLOPTYPE_CLIB: {
      text.appendf("OpType(C-Library) Reason(%s) ",
                   osl::cStrerror(static_cast<int>(fields.reason)));
      break;
    }
    case PYLOPTYPE_CTLIB:
      text.appendf("OpType(CT-Library) Reason(%x) ", fields.reason);
      break;
    default:
      text.appendf("OpType(%x) Reason(%x) ", fields.opType, fields.reason);
      break;
  }
}

}  // namespace

void appendResultText(ResultText& text, const ResultFields& fields) {
  text.append(completionWord(fields.compCode));
  appendName(text, returnCodeNames, fields.returnCode, "PYLRC_UNKNOWN_ERROR");
  text.append(") ");
  appendOperation(text, fields);
  if (fields.compCode != PYLCC_ERROR) return;
  text.appendf("Pos(%d) ErrorType(", fields.position);
  appendName(text, errorTypeNames, fields.errorType & ~(PYLETYPE_PUSH | PYLETYPE_FORCE_MAIN),
             "UNKNOWN");
  text.append(")");
}

}  // namespace pyl
