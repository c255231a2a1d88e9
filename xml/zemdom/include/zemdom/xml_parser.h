// The XML core's parser: an XML text in memory to a DOM document, with the
// encoding it was read in and, on request, a summary of its internal DTD
// subset. External entities and external DTDs are never read: each reads
// as empty text.
#pragma once

#include <xercesc/framework/XMLAttDef.hpp>
#include <xercesc/validators/DTD/DTDAttDef.hpp>
#include <xercesc/validators/DTD/DTDElementDecl.hpp>
#include <xercesc/validators/DTD/DTDEntityDecl.hpp>
#include <xercesc/validators/common/ContentSpecNode.hpp>

#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "vobdom/xml_parser.h"
#include "zem_export.h"
#include "zemutil/auto_ptr.h"
#include "zemutil/encoding.h"
#include "zemutil/return_codes.h"

class ZemXmlSchema;

using ZemXmlString = std::u16string;

// Parse options the XML core reads itself; the others belong to VobXmlParser.
inline constexpr uint32_t ZEM_PARSE_RAW_ERRORS = 0x04;
inline constexpr uint32_t ZEM_PARSE_ALWAYS = 0x08;
inline constexpr uint32_t ZEM_PARSE_FORMAT_ERRORS = 0x80;
inline constexpr uint32_t ZEM_PARSE_ALLOWED = 0x3FF;

// Element name -> attribute name -> (default or fixed value, is fixed).
using ZemAttrMap = std::map<ZemXmlString, std::map<ZemXmlString, std::pair<ZemXmlString, bool>>>;

// One node of a DTD content model; the holders own the operands, the
// parent link does not own.
struct ZEM_EXPORT ZemContentNode {
  using ZemCnode = zemauto_ptr<ZemContentNode>;

  ZemCnode parent;
  ZemCnode first;
  ZemCnode second;
  uint32_t id = 0;
  int32_t type = 0;
};

struct ZEM_EXPORT ZemElementAttr {
  ZemXmlString name;
  int32_t type = 0;
  int32_t defaultType = 0;
  ZemXmlString value;
  std::vector<ZemXmlString> enumeration;
};

struct ZEM_EXPORT ZemElement {
  // modelType of an entry whose element declaration has not been seen.
  static constexpr int32_t kNotDeclared = 4;

  uint32_t id = 0;
  ZemXmlString name;
  std::set<uint32_t> childIds;
  std::vector<ZemElementAttr> attributes;
  std::map<ZemXmlString, uint32_t> children;
  int32_t modelType = kNotDeclared;
  ZemContentNode::ZemCnode content;
  bool redeclared = false;
};

using ZemElementList = std::list<ZemElement>;

class ZEM_EXPORT ZemXmlParser : public VobXmlParser {
 public:
  // Empties the given map and list. The grammar pool (may be null) is the
  // caller's and must outlive the parser.
  ZemXmlParser(uint32_t options, const char* encoding, ZemAttrMap* attrMap,
               ZemElementList* elements, xercesc::XMLGrammarPool* grammarPool = nullptr);
  ~ZemXmlParser() override;

  // Parses and hands the document over; fills docEncoding when given.
  xercesc::DOMDocument* parse(const void* data, uint32_t length, ZemXmlSchema** schema,
                              ZemEncoding* docEncoding);

  void endDocument() override;
  using VobXmlParser::resolveEntity;
  xercesc::InputSource* resolveEntity(xercesc::XMLResourceIdentifier* resource) override;
  void attDef(const xercesc::DTDElementDecl& elemDecl, const xercesc::DTDAttDef& attDef,
              bool ignoring) override;
  void elementDecl(const xercesc::DTDElementDecl& decl, bool isIgnored) override;

  // Element nesting a document may have (the base parser refuses more).
  static constexpr uint32_t kMaxDepth = VobXmlParser::kMaxElementDepth;

 private:
  static uint32_t updateOpt(uint32_t options);
  static const char* updateEnc(const char* encoding);
  virtual void parseImpl(const void* data, uint32_t length, ZemXmlSchema** schema);
  void parseContentNode(ZemElement& element, ZemContentNode::ZemCnode& holder,
                        const xercesc::ContentSpecNode* contentNode);
  ZemElement& findOrAddElement(const XMLCh* name);
  uint32_t declarationId(const XMLCh* qName) const;

  ZemAttrMap* m_attrMap;
  ZemElementList* m_elements;
};

// Parses the bytes into a DOM document that the caller owns. Failures raise
// ZEMRC_PARSE_ERROR (ZEMRC_FORMAT_ERROR with option 0x80) with the parser's
// message; option 0x04 lets the Xerces-C exception through.
ZEM_EXPORT xercesc::DOMDocument* zemParseDocImpl(const void* data, uint32_t length,
                                                 uint32_t options, const char* encoding,
                                                 ZemAttrMap* attrMap, ZemElementList* elements,
                                                 ZemXmlSchema** schema, ZemEncoding* docEncoding);

inline constexpr const char* ZEM_INVALID_OPTIONS_TEXT =
    "The ZEMINITOPT structure has an invalid Options value.";

// Raises the code with the message as detail text (ZEMOP_CORE); never returns.
[[noreturn]] ZEM_EXPORT void zemThrowCoreImpl(uint32_t returnCode, const std::string& msg);
