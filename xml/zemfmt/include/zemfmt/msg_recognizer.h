// ZemMsgRecognizer: tells the format of a message from the message itself.
// It reads the start of the message as XML up to the root element and finds
// the XML document definition of the root's name (and namespace) or,
// failing that, the record format named like an unprefixed root. A message
// that is not XML is only told as such; recognition reports no error.
#pragma once
#include <cstdint>
#include <string>

#include "vobcore/id.h"
#include "vobmf/xml_doc_def.h"
#include "zemmdr_export.h"

class ZemRootScanner;

class ZEMMDR_EXPORT ZemMsgRecognizer {
 public:
  enum RecState {
    REC_FOUND = 0,          // a definition (check-only: the message is XML)
    REC_NO_DEFINITION = 1,  // XML with a root element, no definition for it
    REC_NO_ROOT = 2,        // XML started, no root element reached
    REC_NOT_XML = 3,        // not XML; the initial state
  };

  ZemMsgRecognizer() = default;

  RecState recognize(const void* message, uint32_t length);
  RecState getState() const { return state_; }
  bool isXml() const { return state_ != REC_NOT_XML; }
  // The definition found (state REC_FOUND outside check-only mode).
  const VobId& getDataDefId() const { return defId_; }

  // Whether the message is XML, without looking for a definition.
  static bool isXmlDocument(const void* message, uint32_t length);

 private:
  void doXmlCheckOnly() { checkOnly_ = true; }
  void cleanup() { state_ = REC_NOT_XML; }
  void updateState(const ZemRootScanner& scanner, bool handleNamespaces);

  RecState state_ = REC_NOT_XML;
  bool checkOnly_ = false;
  VobId defId_;
};

// The smallest XML text of a document definition (the empty root element
// with its namespace declaration), in UTF-8; "noname" without a name.
ZEMMDR_EXPORT std::string zemCrtGenericXml(const VobXmlDocDef* def);
// The same for a root name (UTF-8) with a DTD text (process code page) as
// internal subset.
ZEMMDR_EXPORT std::string zemCrtGenericXml(const char* rootName, const char* dtd);
