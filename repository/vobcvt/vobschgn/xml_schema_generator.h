// The XML Schema generator: one DOM document whose root is xs:schema.
// Every format becomes a global element; every definition referred to by
// name a global named type, written once; inline definitions anonymous
// types; groups complex types (xs:sequence, or xs:all for unordered groups
// of 1..1 items); primitives simple types with facets. Names are taken as
// they are stored.
#pragma once

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>

#include <map>
#include <memory>
#include <string>

#include "schema_generator.h"

class VobDataDef;
class VobGroupItem;
class VobObject;
class VobPrimitiveDef;

// Global type names: one per definition (keyed by its id text); a name
// already held by another definition is made longer with its scopes.
class VobSchemaTypeNames {
 public:
  // True when known; otherwise registers the definition and answers false.
  bool isKnown(const VobObject& def);
  // Empty when the definition has none.
  std::u16string typeName(const VobObject& def) const;
  void registerType(const VobObject& def);
  void clear();

 private:
  std::map<std::u16string, std::u16string> m_namesInUse;
  std::map<std::u16string, std::u16string> m_typeNames;
};

class VobXmlSchemaGenerator : public VobSchemaGenerator {
 public:
  VobXmlSchemaGenerator(VobRepository& repository, const VobXmlSchemaOptions& options);
  ~VobXmlSchemaGenerator() override;

  void addFormat(const VobGroupDef& group) override;
  void reset() override;
  void write(VobOutputStream& stream) override;
  bool isXmlSchema() const override { return true; }

  const xercesc::DOMDocument& document() const { return *m_document; }

  // The built-in type a primitive restricts, without "xs:".
  static std::u16string baseTypeName(const VobPrimitiveDef& def);
  // The decoded byte length of n characters of hex or Base64 text (n when
  // neither); needs the record-format library.
  static int32_t decodedLength(int32_t n, bool hex, bool base64);

 private:
  void createDocument();
  void checkEncoding() const;
  void addType(xercesc::DOMElement* parent, const VobDataDef& def, bool global);
  void addComplexType(xercesc::DOMElement* parent, const VobDataDef& def, bool global);
  void addChoice(xercesc::DOMElement* complexType, const VobDataDef& def);
  void addItemElement(xercesc::DOMElement* parent, const VobGroupItem& item);
  void addAnnotation(xercesc::DOMElement* node, const VobObject& def, bool withId, bool forElement);
  void addSimpleType(xercesc::DOMElement* parent, const VobDataDef& def, bool global);
  void addLengthFacets(xercesc::DOMElement* restriction, const VobPrimitiveDef& def);
  void addDigitFacets(xercesc::DOMElement* restriction, const VobPrimitiveDef& def);
  void addEnumerationFacets(xercesc::DOMElement* restriction, const VobPrimitiveDef& def);
  xercesc::DOMElement* append(xercesc::DOMElement* parent, const char16_t* name);
  void appendFacet(xercesc::DOMElement* restriction, const char16_t* name, int32_t value);
  std::u16string qualify(const std::u16string& name) const;

  const VobXmlSchemaOptions& m_options;
  xercesc::DOMDocument* m_document = nullptr;
  xercesc::DOMElement* m_root = nullptr;
  VobSchemaTypeNames m_typeNames;
};
