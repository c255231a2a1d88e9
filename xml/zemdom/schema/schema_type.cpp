/*
 * Splits a type's "uri,local" name into its parts and, for a named type, registers it with the
 * schema and builds its prefixed name.
 */
#include "zemdom/schema_type.h"

#include "zemdom/schema_decl.h"
#include "zemdom/xml_schema.h"

ZemSchTypeDef& ZemSchTypeDef::cast(VobSchTypeDef& type) {
  return dynamic_cast<ZemSchTypeDef&>(type);
}

const VobSchTypeDef* ZemSchTypeDef::getBaseType() const { return m_baseType; }

void ZemSchTypeDef::setFullName(ZemXmlSchema* schema, const XMLCh* fullName, bool anonymous) {
  if (!fullName) return;
  const std::u16string text(fullName);
  const size_t comma = text.find(u',');
  m_namespaceText.clear();
  // "urn:a,T" gives namespace "urn:a" and name "T"; without a comma the whole text is the name and
  // the namespace is empty.
  if (comma == std::u16string::npos) {
    m_nameText = text;
  } else {
    m_nameText = text.substr(comma + 1);
    m_namespaceText = text.substr(0, comma);
  }
  m_namespaceUri = m_namespaceText.c_str();
  // Anonymous types keep their namespace but are neither registered nor given a name, so no lookup
  // by name finds them.
  if (anonymous) return;
  m_name = m_nameText.c_str();
  if (schema) schema->addType(ZemSchDeclKey(m_name, schema->getNamespaceId(m_namespaceUri)), this);
  const XMLCh* prefix = ZemXmlSchema::getNamespacePrefix(schema, m_namespaceUri);
  if (!prefix || !*prefix) {
    m_qName = m_name;
    return;
  }
  m_qNameText = std::u16string(prefix) + u":" + m_name;
  m_qName = m_qNameText.c_str();
}
