/*
 * Gets the counter through synchronous searches, from a single attribute or by adding up one entry
 * per kind of operation. The caller's source value selects where a read begins and is updated with
 * what was learned; nothing else is kept between calls. Numbers arrive as length-counted text, are
 * parsed strictly and then cut to 32 bits, so a large count wraps.
 */
#include "modification_count.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "oslayer/ascii_text.h"
#include "result_codes.h"

namespace tevbkld {
namespace {

constexpr const char* kMonitorBase = "cn=monitor";
constexpr const char* kCountAttribute = "modsCompleted";
constexpr const char* kOperationsBase = "cn=Operations,cn=Monitor";
constexpr const char* kCompletedAttribute = "monitorOpCompleted";
constexpr const char* kModifyingOperations[] = {"Add", "Modify", "Delete", "Modrdn"};

// Frees a search result when it goes out of scope.
class Result {
 public:
  ~Result() {
    if (message_) ldap_msgfree(message_);
  }
  LDAPMessage** place() { return &message_; }
  LDAPMessage* get() const { return message_; }

 private:
  LDAPMessage* message_ = nullptr;
};

std::optional<int64_t> decimal(const berval* value) {
  // At most 20 characters leave room for the terminator in text and suffice for a sign and the 19
  // digits of the largest 64-bit value.
  if (!value || value->bv_len == 0 || value->bv_len > 20) return std::nullopt;
  char text[21];
  std::memcpy(text, value->bv_val, value->bv_len);
  text[value->bv_len] = '\0';
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an old value would look
  // like a failure. "42" gives 42; "42x" gives none.
  errno = 0;
  long long number = std::strtoll(text, &end, 10);
  if (errno != 0 || *end != '\0' || end == text) return std::nullopt;
  return number;
}

// The first value of attribute in entry, as a number.
std::optional<int64_t> firstNumber(LDAP* ld, LDAPMessage* entry, const char* attribute) {
  berval** values = ldap_get_values_len(ld, entry, attribute);
  if (!values) return std::nullopt;
  // The array ends with a null pointer, so an attribute without values passes null here, which
  // decimal turns into none.
  auto number = decimal(values[0]);
  ldap_value_free_len(values);
  return number;
}

std::optional<int32_t> sumOfModifyingOperations(LDAP* ld) {
  char* attrs[] = {const_cast<char*>("cn"), const_cast<char*>(kCompletedAttribute), nullptr};
  Result result;
  if (ldap_search_s(ld, kOperationsBase, LDAP_SCOPE_ONELEVEL, "(objectClass=*)", attrs, 0,
                    result.place()) != LDAP_SUCCESS)
    return std::nullopt;
  uint32_t sum = 0;  // wraps like the server's own 32-bit count
  int found = 0;
  for (LDAPMessage* e = ldap_first_entry(ld, result.get()); e; e = ldap_next_entry(ld, e)) {
    berval** names = ldap_get_values_len(ld, e, "cn");
    bool modifying = false;
    // Lengths are compared first, so "add" matches "Add" but a longer name that merely begins with
    // it does not.
    for (const char* op : kModifyingOperations)
      if (names && names[0] && names[0]->bv_len == std::strlen(op) &&
          osl::asciiCaseCompareN(names[0]->bv_val, op, names[0]->bv_len) == 0)
        modifying = true;
    if (names) ldap_value_free_len(names);
    if (!modifying) continue;
    if (auto completed = firstNumber(ld, e, kCompletedAttribute)) {
      // Unsigned arithmetic makes the wrap well defined: 4294967295 plus 2 gives 1.
      sum += static_cast<uint32_t>(*completed);
      ++found;
    }
  }
  // Tells a server without any readable operation count from one whose counts add up to 0.
  if (found == 0) return std::nullopt;
  return static_cast<int32_t>(sum);
}

}  // namespace

ModificationCount readModificationCount(LDAP* ld, CountSource& source) {
  ModificationCount out;
  if (source == CountSource::kOperationSum) {
    out.count = sumOfModifyingOperations(ld);
    // A sum that cannot be read is asked for the usual way next time, which
    // also gives the search's own result code.
    if (out.count) return out;
    source = CountSource::kUnknown;
  }
  char* attrs[] = {const_cast<char*>(kCountAttribute), nullptr};
  Result result;
  out.code = classicCode(ldap_search_s(ld, kMonitorBase, LDAP_SCOPE_BASE, "(objectclass=*)", attrs,
                                       0, result.place()));
  if (out.code != LDAP_SUCCESS) return out;
  LDAPMessage* entry = ldap_first_entry(ld, result.get());
  // The search succeeded but returned no entry: the code is success and the count stays empty, so
  // callers must test both.
  if (!entry) return out;
  if (auto count = firstNumber(ld, entry, kCountAttribute)) {
    out.count = static_cast<int32_t>(*count);
    source = CountSource::kAttribute;
  } else {
    // The attribute is missing or not a number. If the sum fails as well, source stays unknown and
    // the next read tries both again.
    out.count = sumOfModifyingOperations(ld);
    if (out.count) source = CountSource::kOperationSum;
  }
  return out;
}

}  // namespace tevbkld
