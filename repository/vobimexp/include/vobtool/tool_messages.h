// The user messages of the repository tools, each made by one static
// function. Makers return their text; `warning` prints a "WARNING: " line.
// Templates keep their "%s" places for the caller to fill.
#pragma once

#include <string>

#include "vobtool_export.h"

class VobId;
class VobStanza;

class VOBTOOL_EXPORT VobUtilityErrorMsg {
 public:
  static std::string optAlreadyDefined(const std::string& option);
  static std::string optMissedArgument(const std::string& option);
  static std::string optUnknownOption(const std::string& option);
  static std::string optBadArgument(const std::string& option);
  static std::string optMissedOption(const std::string& option);
  // The root and the null identifier fail an internal check.
  static std::string namespaceNotExists(const VobId& id);
  // The directory holds no entry at the repository's root DN (no context
  // record reached it, or the store is not the repository's).
  static std::string rootNotExists(const std::string& rootDn);
  // An entry whose name, or that of an enclosing namespace, is empty:
  // named by its kind, its text form and its DN.
  static std::string emptyName(const VobId& id);
  static std::string descriptorAlreadyExists(const VobStanza* stanza);
  static std::string eofReached();
  static std::string unexpectedException();
  static std::string fileNotFound();
  static std::string unexpectedRoot();
  static std::string unexpectedElement();
  static std::string unexpectedAttr();
  static std::string missingAttr();
  static std::string contentToStringFailed();
  static std::string alreadyExists();
  static std::string parseDocumentFailed();
  static std::string descriptionConflict();
  static std::string pyldirNotSet();
  static std::string xmlWriteFailed();
  static std::string emptyArgList();
  static std::string emptyDtdFileList();
  static std::string emptyFileList();
  static std::string extraDtdFileList();
  static std::string emptyQelIniFileList();
  static std::string extraQelIniFileList();
  static std::string extraFileList(const std::string& placeholder);
  static std::string mutualExclusiveParams(const std::string& first, const std::string& second);
  static std::string fileNameNotMached(const std::string& argument);
  static std::string schemaImportConflict(const std::string& fileName);
  static std::string schemaImportConflict(const char* fileName, const std::string& detail);
  // "WARNING: " and the text on standard output.
  static void warning(const char* text);
};
