#include "loading/directory_error_text.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <utility>

#include "common/yix_trace.h"
#include "pylxtra/pyl_error_codes.h"

namespace {

constexpr size_t kTextSize = 200;
thread_local char errorText[kTextSize];
thread_local char errorWhere[kTextSize];
thread_local uint32_t whereOperation = 0;
thread_local uint32_t whereKind = 0;
thread_local unsigned errorCount = 0;
thread_local bool lastIsAbsence = false;
constexpr uint32_t kLdapNoSuchObject = 32;

struct CodeText {
  uint32_t code;
  const char* text;
};

const CodeText kOperations[] = {
    {0, "*Success* "},
    {80, "Get has failed "},
    {120, "Get has failed "},
    {81, "Open has failed "},
    {121, "Open has failed "},
    {82, "Bind has failed "},
    {83, "Search failed "},
    {123, "Search failed "},
    {84, "Get first entry failed "},
    {85, "Get DN failed "},
    {124, "Get DN failed "},
    {86, "Get next entry failed "},
    {125, "Get next entry failed "},
    {87, "Count entries failed "},
    {126, "Count entries failed "},
    {88, "Modify failed "},
    {127, "Modify failed "},
    {89, "Delete failed "},
    {128, "Delete failed "},
    {90, "Add failed "},
    {129, "Add failed "},
    {92, "Unbind has failed "},
    {95, "Connection Lost "},
    {96, "Invalid gateway "},
    {131, "Invalid gateway "},
    {97, "Modify name failed "},
    {132, "Rename failed "},
    {133, "Invalid attribute "},
};

const CodeText kLdapResults[] = {
    {0, "LDAP_SUCCESS"},
    {1, "LDAP_OPERATIONS_ERROR"},
    {2, "LDAP_PROTOCOL_ERROR"},
    {3, "LDAP_TIMELIMIT_EXCEEDED"},
    {4, "LDAP_SIZELIMIT_EXCEEDED"},
    {5, "LDAP_COMPARE_FALSE"},
    {6, "LDAP_COMPARE_TRUE"},
    {7, "LDAP_STRONG_AUTH_NOT_SUPPORTED"},
    {8, "LDAP_STRONG_AUTH_REQUIRED"},
    {9, "LDAP_PARTIAL_RESULTS"},
    {10, "LDAP_REFERRAL"},
    {11, "LDAP_ADMINLIMIT_EXCEEDED"},
    {12, "LDAP_UNAVAILABLE_CRITICAL_EXTENSION"},
    {13, "LDAP_CONFIDENTIALITY_REQUIRED"},
    {14, "LDAP_SASL_BIND_IN_PROGRESS"},
    {16, "LDAP_NO_SUCH_ATTRIBUTE"},
    {17, "LDAP_UNDEFINED_TYPE"},
    {18, "LDAP_INAPPROPRIATE_MATCHING"},
    {19, "LDAP_CONSTRAINT_VIOLATION"},
    {20, "LDAP_TYPE_OR_VALUE_EXISTS"},
    {21, "LDAP_INVALID_SYNTAX"},
    {32, "LDAP_NO_SUCH_OBJECT"},
    {33, "LDAP_ALIAS_PROBLEM"},
    {34, "LDAP_INVALID_DN_SYNTAX"},
    {35, "LDAP_IS_LEAF"},
    {36, "LDAP_ALIAS_DEREF_PROBLEM"},
    {48, "LDAP_INAPPROPRIATE_AUTH"},
    {49, "LDAP_INVALID_CREDENTIALS"},
    {50, "LDAP_INSUFFICIENT_ACCESS"},
    {51, "LDAP_BUSY"},
    {52, "LDAP_UNAVAILABLE"},
    {53, "LDAP_UNWILLING_TO_PERFORM"},
    {54, "LDAP_LOOP_DETECT"},
    {64, "LDAP_NAMING_VIOLATION"},
    {65, "LDAP_OBJECT_CLASS_VIOLATION"},
    {66, "LDAP_NOT_ALLOWED_ON_NONLEAF"},
    {67, "LDAP_NOT_ALLOWED_ON_RDN"},
    {68, "LDAP_ALREADY_EXISTS"},
    {69, "LDAP_NO_OBJECT_CLASS_MODS"},
    {70, "LDAP_RESULTS_TOO_LARGE"},
    {80, "LDAP_OTHER"},
    {81, "LDAP_SERVER_DOWN"},
    {82, "LDAP_LOCAL_ERROR"},
    {83, "LDAP_ENCODING_ERROR"},
    {84, "LDAP_DECODING_ERROR"},
    {85, "LDAP_TIMEOUT"},
    {86, "LDAP_AUTH_UNKNOWN"},
    {87, "LDAP_FILTER_ERROR"},
    {88, "LDAP_USER_CANCELLED"},
    {89, "LDAP_PARAM_ERROR"},
    {90, "LDAP_NO_MEMORY"},
};

template <size_t N>
const char* lookUp(const CodeText (&table)[N], uint32_t code, const char* otherwise) {
  for (const CodeText& entry : table)
    if (entry.code == code) return entry.text;
  return otherwise;
}

// Appends text, cut to the room left.
void append(const char* text) {
  const size_t used = std::strlen(errorText);
  std::snprintf(errorText + used, kTextSize - used, "%s", text);
}

void recordError(uint32_t operation, uint32_t kind, uint32_t result, int32_t, uint32_t, int32_t,
                 const char*, const char*, const char*, const char* where) {
  std::memset(errorText, 0, kTextSize);
  ++errorCount;
  lastIsAbsence = operation == PYLRC_LDIF_GET_FAILURE ||
                  (kind == PYLOPTYPE_LDAP && result == kLdapNoSuchObject);
  // A failure passed up again without a place keeps the place (or reason)
  // the directory gave it first.
  const bool again = operation == whereOperation && kind == whereKind;
  if (where && *where)
    std::snprintf(errorWhere, kTextSize, "%s", where);
  else if (!again)
    errorWhere[0] = '\0';
  whereOperation = operation;
  whereKind = kind;
  append(kind == PYLOPTYPE_LDIF ? "LDIF " : kind == PYLOPTYPE_LDAP ? "LDAP " : "");
  append(lookUp(kOperations, operation, "Unknown Error ! "));
  if (kind == PYLOPTYPE_LDAP) append(lookUp(kLdapResults, result, "Unknown LDAP error code"));
  // The text leaves out where: the trace is the one place that says which
  // entry, attribute or file line the directory could not take (it names
  // them, never a value).
  yixTraceError("Directory error: %s[%s]", errorText, where && *where ? where : "");
}

// A slot the directory layer has no business calling: the call is noted
// in the text and answered with failure.
template <uint32_t Slot>
uintptr_t unavailable() {
  std::snprintf(errorText, kTextSize, "Core service %u is not available to the loader ",
                static_cast<unsigned>(Slot));
  errorWhere[0] = '\0';
  whereOperation = whereKind = 0;
  ++errorCount;
  lastIsAbsence = false;
  return 0;
}

template <uint32_t... Slots>
constexpr auto tableOf(std::integer_sequence<uint32_t, Slots...>) {
  return std::array<PYLCORESERVICE, sizeof...(Slots)>{
      (Slots == PYLCS_RECORD_ERROR ? reinterpret_cast<PYLCORESERVICE>(&recordError)
                                   : reinterpret_cast<PYLCORESERVICE>(&unavailable<Slots>))...};
}

}  // namespace

const PYLCORESERVICE* yixLoaderCoreServices() {
  static const auto table = tableOf(std::make_integer_sequence<uint32_t, PYLCS_COUNT>{});
  return table.data();
}

const char* yixLastDirectoryErrorText() { return errorText; }

const char* yixLastDirectoryErrorWhere() { return errorWhere; }

unsigned yixDirectoryErrorCount() { return errorCount; }

bool yixLastDirectoryErrorIsAbsence() { return lastIsAbsence; }

void yixForgetDirectoryError() {
  errorText[0] = '\0';
  errorWhere[0] = '\0';
  whereOperation = whereKind = 0;
  lastIsAbsence = false;
}
