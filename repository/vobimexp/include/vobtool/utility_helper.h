// Helpers the repository tools share: display names and progress lines of
// entries, the line a caught error is printed as, namespace identifiers
// from relative names, wildcard file arguments, format groups by mask,
// and one property of a definition element of an export file.
#pragma once

#include <xercesc/dom/DOMNode.hpp>
#include <xercesc/framework/XMLBuffer.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "vobcore/domain_type.h"
#include "vobcore/id.h"
#include "vobtool_export.h"

class VobDomain;
class VobError;
class VobRepository;

class VOBTOOL_EXPORT VobUtilityHelper {
 public:
  // The display name of the id's domain and its text without a leading ':'.
  static void makeEntryName(const VobId& id, std::u16string& typeName, std::u16string& entryName);
  static std::u16string makeEntryTypeName(const VobDomain& domain);
  // Type name and action filled or cut to 25 characters, the entry name,
  // and a child count when above 0; printed when print is set.
  static std::string trace(const char* action, const VobId& id, bool print, int32_t count);
  // The error's message, with "ERROR: " in front unless it begins with
  // "ERROR" or "WARNI".
  static std::string makeErrorMsg(const VobError& error);
  static VobId nsRdnsToId(const std::vector<std::u16string>& rdns);
  // The domain of a definition kind (3, 4, 5, 8, 9); any other kind
  // raises VOBRC_BAD_PARAM.
  static const VobDomain& definitionDomain(VobDomainType kind);
  [[noreturn]] static void appExit(int code);
  // Each argument expanded; one that matches nothing is warned about.
  static std::vector<std::string> globArgs(const std::vector<std::string>& arguments);
  // Message formats stored as groups whose names the mask ("ns:name*")
  // accepts, appended in directory order.
  static void getIdListByMask(VobRepository& repository, const std::string& mask,
                              std::vector<VobId>& ids);
};

class VOBTOOL_EXPORT VobMdrUtil {
 public:
  // The element's attribute of that name, else the text of the one
  // descendant element of that name (null when none; two raise).
  static const XMLCh* getLiteral(const xercesc::DOMNode* node, const char16_t* name,
                                 xercesc::XMLBuffer& buffer);
  static const XMLCh* getLiteral(const xercesc::DOMNode* node, const char* name,
                                 xercesc::XMLBuffer& buffer);
};
