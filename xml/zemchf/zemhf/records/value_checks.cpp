/*
 * Compares the first two words of a caller's record with a rule and raises on the first mismatch.
 * The public overloads differ only in the rule they hand to check(), which does the work for all
 * of them. Nothing is stored, and a return means that the head is acceptable, not that the other
 * members are.
 */
#include "records/value_checks.h"

#include <cstdint>

#include "core/helper_trace.h"
#include "core/raise.h"
#include "zemutil/return_codes.h"

RAS1_DEFINE_UNIT("ZEM");

namespace zemhf {
namespace {

// The overloads fill this by position, so the order of the members matters. For a date, 1 and 2 at
// the end accept both versions and refuse 0 and 3.
struct RecordRule {
  uint32_t nullCode;
  const char* nullText;
  uint32_t code;
  uint32_t signature;
  uint32_t minVersion;
  uint32_t maxVersion;
};

// Every record begins with its signature and version words.
struct RecordHead {
  uint32_t Signature;
  uint32_t Version;
};

void check(const void* record, const RecordRule& rule) {
  // Errors carry the public function's name, not that of this helper.
  static constexpr const char* function = "zemMhCheckValue";
  if (!record) raise(rule.nullCode, rule.nullText, function, __LINE__);
  // Reached only with a record, since raise does not return. Just the first eight bytes are read,
  // whatever the record's full size.
  const auto* head = static_cast<const RecordHead*>(record);
  // Signature before version: in a block of another kind the second word is no version.
  if (head->Signature != rule.signature)
    raise(rule.code, "Invalid value of the Signature field.", function, __LINE__);
  if (head->Version < rule.minVersion || head->Version > rule.maxVersion)
    raise(rule.code, "Invalid value of the Version field.", function, __LINE__);
}

constexpr const char* kPointerNull = "Pointer is NULL.";
constexpr const char* kValueNull = "Value is NULL.";

}  // namespace

void zemMhCheckValue(const ZEMFIELDINFO* info) {
  ZEMHF_HELPER_TRACE;
  check(info, {ZEMRC_INVALID_FIELD_INFO, kPointerNull, ZEMRC_INVALID_FIELD_INFO,
               ZEMFIELDINFO_SIGNATURE, 1, 3});
}

void zemMhCheckValue(const ZEMMSGINFO* info) {
  ZEMHF_HELPER_TRACE;
  check(info, {ZEMRC_INVALID_MESSAGE_INFO, kPointerNull, ZEMRC_INVALID_MESSAGE_INFO,
               ZEMMSGINFO_SIGNATURE, 1, 1});
}

void zemMhCheckValue(const ZEMARRAYVALUE* value) {
  ZEMHF_HELPER_TRACE;
  check(value, {ZEMRC_INVALID_ARRAY_VALUE, kPointerNull, ZEMRC_INVALID_ARRAY_VALUE,
                ZEMARRAYVALUE_SIGNATURE, 1, 1});
}

void zemMhCheckValue(const ZEMDATE* value) {
  ZEMHF_HELPER_TRACE;
  check(value,
        {ZEMRC_INVALID_POINTER, kValueNull, ZEMRC_INVALID_DATETIME, ZEMDATE_SIGNATURE, 1, 2});
}

void zemMhCheckValue(const ZEMQNAME* value) {
  ZEMHF_HELPER_TRACE;
  check(value, {ZEMRC_INVALID_POINTER, kValueNull, ZEMRC_INVALID_QNAME, ZEMQNAME_SIGNATURE, 1, 1});
}

void zemMhCheckValue(const ZEMDURATION* value) {
  ZEMHF_HELPER_TRACE;
  check(value,
        {ZEMRC_INVALID_POINTER, kValueNull, ZEMRC_INVALID_DURATION, ZEMDURATION_SIGNATURE, 1, 1});
}

}  // namespace zemhf
