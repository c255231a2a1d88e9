/*
 * Duplicates a library error and renders it as text, folding the LDAP code, the secondary text and
 * the detail into one line.
 */
#include "tevcpp/dexception.h"

#include "connection/ds_ldap.h"
#include "values/dump_text.h"

DException* DException::copy() const {
  // The constructor call carries neither the LDAP code nor the detail, so both are set afterwards.
  auto* duplicate = new DException(infoMsg, errorCode, infoSMsg);
  duplicate->ldapErrorCode = ldapErrorCode;
  duplicate->detail = detail;
  return duplicate;
}

std::string DException::dumpText(int indent, bool /*compact*/) const {
  // A nonzero LDAP code takes precedence over infoSMsg.
  const char* secondary = ldapErrorCode != 0 ? ds_err2string(ldapErrorCode) : infoSMsg;
  // Secondary "a" with detail "b" shows "a: b"; without a secondary text it shows ": b".
  const std::string shown = detail.empty()
                                ? std::string(secondary ? secondary : "")
                                : std::string(secondary ? secondary : "") + ": " + detail;
  return dump::header(indent, "DException") + dump::field(indent + 2, "infoMsg", infoMsg) +
         dump::field(indent + 2, "infoSMsg",
                     secondary || !detail.empty() ? shown.c_str() : nullptr) +
         dump::number(indent + 2, "errorCode", errorCode) + dump::footer(indent);
}

char* DException::ToString() const { return dump::toText(dumpText(0, true)); }
