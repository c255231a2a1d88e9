/*
 * Builds the message texts of the command-line tools. Some functions return finished text with
 * their values filled in; others return a format whose "%s" marks are still open for the caller to
 * fill. Apart from warning(), which prints, the functions only return strings, so the decision to
 * report, continue or stop stays with the caller.
 */
#include "vobtool/tool_messages.h"

#include "tool_support.h"

#include <iostream>

#include "vobcore/id.h"
#include "vobcore/stanza/stanza.h"
#include "vobtool/utility_helper.h"
#include "vobtool_check.h"
#include "vobutil/insert.h"

namespace {

// Fills the one "%s" of the format whole, whatever the value's length.
std::string fill(const char* format, const std::string& value) {
  // The value is appended and never scanned again, so a "%s" inside it is kept as text. Filling
  // "Unknown option '%s'" with "%s" gives "Unknown option '%s'".
  std::string out;
  for (const char* p = format; *p; ++p) {
    // Looking one character ahead is allowed even on the last character, where the terminator is
    // read. A "%" not followed by "s" is copied as it is.
    if (p[0] == '%' && p[1] == 's') {
      out += value;
      // Skips the "%"; the loop's own step then skips the "s".
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

}  // namespace

std::string VobUtilityErrorMsg::optAlreadyDefined(const std::string& option) {
  return fill("Option '%s' has been already defined", option);
}
std::string VobUtilityErrorMsg::optMissedArgument(const std::string& option) {
  return fill("Missed argument for option '%s' ", option);
}
std::string VobUtilityErrorMsg::optUnknownOption(const std::string& option) {
  return fill("Unknown option '%s'", option);
}
std::string VobUtilityErrorMsg::optBadArgument(const std::string& option) {
  return fill("Bad argument for option '%s'", option);
}
std::string VobUtilityErrorMsg::optMissedOption(const std::string& option) {
  return fill("Missed option '%s'", option);
}
std::string VobUtilityErrorMsg::namespaceNotExists(const VobId& id) {
  // The root and the null id have no place in this message, so callers must sort them out before
  // asking for it.
  VOBTOOL_CHECK(!id.isRoot() && !id.isNull(), "Internal error: !id.isRoot() && !id.isNull()");
  return fill("Namespace '%s' does not exist", id.print());
}
std::string VobUtilityErrorMsg::rootNotExists(const std::string& rootDn) {
  return fill("The repository root '%s' does not exist", rootDn);
}
// An entry with an empty name cannot be identified by that name, so the message gives its type,
// the entry name made by the helper and the DN.
std::string VobUtilityErrorMsg::emptyName(const VobId& id) {
  std::u16string typeName;
  std::u16string entryName;
  VobUtilityHelper::makeEntryName(id, typeName, entryName);
  std::string dn = vobtool::mbcs(id.entryDn());
  // Drops one closing comma, so that "cn=a," is shown as "(cn=a)".
  if (!dn.empty() && dn.back() == ',') dn.pop_back();
  return "Empty name, found in: " + vobtool::mbcs(typeName) + " '" + vobtool::mbcs(entryName) +
         "' (" + dn + ")";
}
std::string VobUtilityErrorMsg::descriptorAlreadyExists(const VobStanza* stanza) {
  // Both the stanza and its free form may be null; the message then shows an empty DN between the
  // quotes.
  const VobFreeForm* form = stanza ? stanza->getFreeForm() : nullptr;
  return fill("Cannot create message descriptor (already exists) for DN:\n\t'%s'",
              form ? form->getDn() : std::string());
}
std::string VobUtilityErrorMsg::eofReached() { return "Internal error: Eof reached"; }
std::string VobUtilityErrorMsg::unexpectedException() { return "Unexpected exception"; }
// Returned with the "%s" open, as are the following texts that contain one. The caller must supply
// the values in the order in which the marks stand.
std::string VobUtilityErrorMsg::fileNotFound() { return "File %s was not found"; }
std::string VobUtilityErrorMsg::unexpectedRoot() { return "Unexpected [Root]:%s"; }
std::string VobUtilityErrorMsg::unexpectedElement() { return "Unexpected [Element]:%s"; }
std::string VobUtilityErrorMsg::unexpectedAttr() {
  // Two values are needed here: first the element, then its attributes.
  return "[Element]:%s has the unexpected [attribute(s)]:%s";
}
std::string VobUtilityErrorMsg::missingAttr() {
  return "[Element]:%s requires the [attribute]: %s";
}
std::string VobUtilityErrorMsg::contentToStringFailed() {
  return "(Internal) Cannot convert node's [%s] content to string";
}
// Takes two values, which are shown with a colon between them.
std::string VobUtilityErrorMsg::alreadyExists() { return "(%s: %s) already exists."; }
std::string VobUtilityErrorMsg::parseDocumentFailed() { return "Could not parse the document %s"; }
std::string VobUtilityErrorMsg::descriptionConflict() {
  return "[Element]:%s contains both description element and attribute";
}
std::string VobUtilityErrorMsg::pyldirNotSet() { return "PYLDIR environment variable is not set"; }
std::string VobUtilityErrorMsg::xmlWriteFailed() { return "Cannot write the XML document"; }
// Also serves as the default supplier of VobCmdInterpreter, so it has to remain callable without
// arguments.
std::string VobUtilityErrorMsg::emptyArgList() {
  return "No required command line argument(s) specified";
}
std::string VobUtilityErrorMsg::emptyDtdFileList() { return "Empty DTD files list"; }
std::string VobUtilityErrorMsg::emptyFileList() {
  return "There is no any file on command line.\nYou should specify at least one file for "
         "processing";
}
std::string VobUtilityErrorMsg::extraDtdFileList() {
  return "only one DTD file can be specified with -name option";
}
std::string VobUtilityErrorMsg::emptyQelIniFileList() {
  return "No Quellar INI file is found on command line.";
}
std::string VobUtilityErrorMsg::extraQelIniFileList() {
  return "only one Quellar INI file can be specified.";
}
// The placeholder is joined in directly and shown in quotes, so the user sees the exact text to
// put into the -uri value.
std::string VobUtilityErrorMsg::extraFileList(const std::string& placeholder) {
  return "Only one file can be specified with -uri option or \n\"" + placeholder +
         "\" placeholder must be specified in -uri param";
}
// The names appear as passed in, so a caller that wants the leading "-" shown must include it.
std::string VobUtilityErrorMsg::mutualExclusiveParams(const std::string& first,
                                                      const std::string& second) {
  return "Mutual exclusive switches (\"" + first + "\" and \"" + second +
         "\") were specified on command line";
}
std::string VobUtilityErrorMsg::fileNameNotMached(const std::string& argument) {
  return fill("file name not matched: %s", argument);
}
// Reports a file that lacks the requested type of schema. The overload below is for a file that is
// not a valid DTD and carries a detail text on a second, indented line.
std::string VobUtilityErrorMsg::schemaImportConflict(const std::string& fileName) {
  return VobInsert::subst("'%s' does not contain the schema of requested type",
                          VobTextInsert(fileName));
}
std::string VobUtilityErrorMsg::schemaImportConflict(const char* fileName,
                                                     const std::string& detail) {
  return VobInsert::subst("'%s' is not a valid DTD file\n\t%s", VobTextInsert(fileName),
                          VobTextInsert(detail));
}
// Goes to standard output, not to the error stream, and is flushed at once. A null text prints the
// prefix alone.
void VobUtilityErrorMsg::warning(const char* text) {
  std::cout << "WARNING: " << (text ? text : "") << std::endl;
}
