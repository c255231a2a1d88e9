// ZemBufInputSource: the input of a parse by a definition. Before the parse
// it settles the encoding, scans the prolog, checks the root element
// against the definition and, for a DTD definition, arranges for the
// definition's document type declaration to stand where the document's own
// stood (or after the XML declaration). The caller's buffer is not copied
// and must outlive the parse.
#pragma once
#include <xercesc/framework/MemBufInputSource.hpp>

#include <cstdint>
#include <string>

#include "vobcore/count_ref.h"
#include "vobmf/xml_doc_def.h"

struct ZemXmlInfo {
  std::u16string encoding;  // named by the XML declaration
  std::u16string rootName;  // local part with namespaces, else as written
  std::u16string rootUri;
  uint32_t xmlDeclEnd = 0;
  bool hasDocType = false;
  bool hasIntSubset = false;
  uint32_t insertPos = 0;  // where the document's own declaration starts
  uint32_t docTypeEnd = 0;
};

class ZemBufInputSource : public xercesc::MemBufInputSource {
 public:
  // Recognition, prolog scan, root checks (20003) and the decision to put
  // the definition's declaration in; scan errors raise SAXParseException.
  ZemBufInputSource(const XMLByte* buffer, uint32_t count, const VobXmlDocDef& def,
                    const char* encodingHint, uint32_t options);
  ~ZemBufInputSource() override;

  // Puts the definition's declaration in; at most once.
  void preParseBuffer();
  xercesc::BinInputStream* makeStream() const override;

  const ZemXmlInfo& getXmlInfo() const { return info_; }
  uint32_t getCount() const { return count_; }
  const std::string& getDtdDecl() const { return dtdDecl_; }

 private:
  void preParseBuffer(const char* encodingHint);
  bool insertsDocType() const;

  const XMLByte* buffer_;
  uint32_t length_;
  uint32_t count_;
  ZemXmlInfo info_;
  std::string dtdDecl_;
  VobCountRef<VobObject> defHold_;
  const VobXmlDocDef& def_;
  uint32_t options_;
  bool inserted_ = false;
};
