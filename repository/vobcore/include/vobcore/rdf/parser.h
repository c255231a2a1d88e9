// Reading the DOM document of a definition text into an Rdf. The dialect
// is small and fixed: every element is a typed node (a resource named by
// its type) or a property element; the vocabulary of a name is chosen by
// its prefix through the parse context, never by XML namespace
// declarations. Errors raise VOBRC_RDFPARSER_ERROR (21023) with texts
// beginning "Syntax error: ".
#pragma once

#include <xercesc/dom/DOM.hpp>

#include <map>
#include <memory>
#include <string>

#include "vobcore/rdf/model.h"
#include "vobcore_export.h"

// The reader's own names under "rdf-syntax": 0 ID, 1 bagID, 2 about,
// 3 aboutEach, 4 parseType, 5 resource, 6 Description.
class VOBCORE_EXPORT RdfParserScope {
 public:
  enum Code : uint32_t { ID = 0, BAG_ID, ABOUT, ABOUT_EACH, PARSE_TYPE, RESOURCE, DESCRIPTION };
  static const RdfSchema& schema();
  static RdfId getId(uint32_t code) { return schema().getId(code); }
  static uint32_t getCode(const RdfId& id) { return schema().getCode(id); }
};

// One level of the parse; prefixes are looked up through the parents.
class VOBCORE_EXPORT RdfParserContext {
 public:
  RdfParserContext() = default;
  // A child level for the node; counts itself in the parent.
  RdfParserContext(const xercesc::DOMNode* node, RdfParserContext* parent);

  // Enters the prefix unless this level has it already.
  void addSchema(const char* prefix, const std::u16string& schema);
  void addDefaultSchema(const std::u16string& schema) { addSchema("", schema); }
  // The schema of the nearest level that has the prefix, or null.
  const std::u16string* getSchema(const std::u16string& prefix) const;
  // Attributes whose name begins "xmlns", and xml:space, are not read.
  static bool xmlnsFilter(const xercesc::DOMNode* attribute);

  const xercesc::DOMNode* node() const { return m_node; }
  void nextChild() { ++m_childCount; }
  int32_t curChild() const { return m_childCount; }

 private:
  RdfParserContext* m_parent = nullptr;
  std::map<std::u16string, std::u16string> m_prefixes;
  const xercesc::DOMNode* m_node = nullptr;
  int32_t m_childCount = 0;
};

// The slot through which a step hands back the object it built.
class VOBCORE_EXPORT RdfParserResult {
 public:
  RdfParserResult& operator=(RdfObject* object) {
    m_obj.reset(object);
    return *this;
  }
  // Hand the object over; an empty slot or another kind is an internal error.
  RdfResource* toResource();
  RdfProperty* toProperty();
  RdfObject* operator->() const;

 private:
  std::unique_ptr<RdfObject> m_obj;
};

class VOBCORE_EXPORT RdfParser {
 public:
  // A new Rdf (the caller owns it) named by `id`; "rdf" is entered into the
  // context for "rdf-syntax" unless the caller entered it.
  Rdf* parseRdf(const xercesc::DOMDocument* doc, RdfParserContext& context,
                const std::u16string& id);
  // With a context of its own, in which no prefix but "rdf" is known.
  Rdf* parseRdf(const xercesc::DOMDocument* doc);
  // "schema#name" into an identifier; without a '#' after the first
  // character the whole text is the name.
  static RdfId convertID(const std::u16string& text);

  // Elements nested deeper raise VOBRC_RDFPARSER_ERROR.
  static constexpr int kMaxDepth = 200;

 private:
  // Counts one level of element nesting for its lifetime.
  class DepthGuard {
   public:
    explicit DepthGuard(RdfParser& parser);
    ~DepthGuard() { --m_parser.m_depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

   private:
    RdfParser& m_parser;
  };

  using Element = const xercesc::DOMElement*;
  bool obj(RdfParserContext& context, Element element, RdfParserResult& result);
  bool description(RdfParserContext& context, Element element, RdfParserResult& result);
  bool typedNode(RdfParserContext& context, Element element, RdfParserResult& result);
  bool propertyElt(RdfParserContext& context, Element element, RdfParserResult& result);
  RdfId convertTag(const RdfParserContext& context, const XMLCh* qualifiedName);
  static bool nonRdf(const xercesc::DOMNode* node);

  int m_depth = 0;
};
