/*
 * Holds RDF definitions in memory: an Rdf owns resources, a resource owns properties, and a
 * property owns one value, which may be a resource again. Schemas translate between numeric codes
 * and element names. The dictionary in Rdf only points to objects and owns none of them, so it is
 * emptied together with the resources. Broken preconditions raise through RDF_CHECK.
 */
#include "vobcore/rdf/model.h"

#include <algorithm>

#include "check.h"
#include "vobutil/text_conversion.h"

std::ostream& operator<<(std::ostream& os, const RdfId& id) {
  return os << id.schema() << ':' << id.name();
}

RdfSchema::RdfSchema(const char* id) : m_id(vobToUnicode(id, VOB_NUL_TERMINATED, false)) {}

void RdfSchema::addElements(const RdfSchemaElement* rows, size_t count) {
  // Entries are indexed by code, so the largest code sets the size: codes 0 and 3 give four
  // entries, with 1 and 2 left at their defaults. Without rows, -1 + 1 gives an empty table.
  int32_t largest = -1;
  for (size_t i = 0; i < count; ++i) largest = std::max(largest, rows[i].code);
  m_entries.resize(static_cast<size_t>(largest + 1));
  for (size_t i = 0; i < count; ++i) {
    RdfSchemaElementEntry& entry = m_entries[static_cast<size_t>(rows[i].code)];
    entry.name = vobToUnicode(rows[i].name, VOB_NUL_TERMINATED, false);
    entry.code = static_cast<uint32_t>(rows[i].code);
  }
}

uint32_t RdfSchema::getCode(const std::u16string& name) const {
  for (const RdfSchemaElementEntry& entry : m_entries)
    if (entry.code != kNoCode && entry.name == name) return entry.code;
  return kNoCode;
}

uint32_t RdfSchema::getCode(const RdfId& id) const {
  // A name counts only within this schema; the same local name under another one gives kNoCode.
  return id.schema() == m_id ? getCode(id.name()) : kNoCode;
}

const std::u16string& RdfSchema::getName(uint32_t code) const {
  // The range is tested first, so a code past the table raises instead of indexing outside it.
  RDF_CHECK(code < m_entries.size() && m_entries[code].code != kNoCode,
            "Internal error: it.code() != UINT_MAX");
  return m_entries[code].name;
}

RdfId RdfSchema::getId(uint32_t code) const { return RdfId(getName(code), m_id); }

const RdfSchema& RdfSyntax::schema() {
  static const RdfSchema syntax = [] {
    static const RdfSchemaElement rows[] = {
        {"type", TYPE}, {"bag", BAG}, {"seq", SEQ}, {"alt", ALT}};
    RdfSchema made("rdf-syntax");
    made.addElements(rows, std::size(rows));
    return made;
  }();
  return syntax;
}

const RdfId& RdfObject::id() const {
  // Callers that may hold an object without an identifier must ask idType first.
  RDF_CHECK(m_idType != ID_NONE, "Internal error: m_idType != ID_NONE");
  return m_id;
}

void RdfObject::setId(const RdfId& id) {
  m_id = id;
  m_idType = ID_ID;
}

void RdfObject::setIdBag(const RdfId& id) {
  m_id = id;
  m_idType = ID_BAG;
}

const RdfLiteral* RdfValue::toLiteral() const {
  RDF_CHECK(valueType() == LITERAL, "Internal error: valueType() == LITERAL");
  return static_cast<const RdfLiteral*>(this);
}

const RdfResource* RdfValue::toResource() const {
  RDF_CHECK(valueType() == RESOURCE, "Internal error: valueType() == RESOURCE");
  return static_cast<const RdfResource*>(this);
}

const RdfIdRef* RdfValue::toIdRef() const {
  RDF_CHECK(valueType() == IDREF, "Internal error: valueType() == IDREF");
  return static_cast<const RdfIdRef*>(this);
}

RdfLiteral::RdfLiteral(const std::string& value)
    : m_value(vobToUnicode(value.c_str(), static_cast<uint32_t>(value.size()), false)) {}

RdfResource::~RdfResource() { clear(); }

void RdfResource::clear() {
  for (RdfProperty* property : m_properties) delete property;
  m_properties.clear();
}

void RdfResource::addProperty(RdfProperty* property) {
  // Owns the property until the vector has accepted it, since push_back can throw while growing.
  std::unique_ptr<RdfProperty> owned(property);
  m_properties.push_back(owned.get());
  owned.release();
}

void RdfResource::addProperty(const RdfId& type, RdfValue* value) {
  std::unique_ptr<RdfValue> owned(value);
  // If allocating the property fails, owned still frees the value.
  addProperty(new RdfProperty(type, owned.release()));
}

Rdf::~Rdf() { clear(); }

void Rdf::clear() {
  for (RdfResource* resource : m_resources) delete resource;
  m_resources.clear();
  m_dict.clear();
}

// With the counter at 5 this returns "gen5" and leaves 6.
std::u16string Rdf::genId() { return u"gen" + vobToUString(m_counter++); }

void Rdf::addResource(RdfResource* resource) {
  std::unique_ptr<RdfResource> owned(resource);
  if (resource->idType() == RdfObject::ID_NONE) resource->setId(RdfId(genId(), m_id));
  // Comes before the list is changed, because a name already in use raises here while owned can
  // still free the resource.
  addObject(resource);
  m_resources.push_back(owned.release());
}

void Rdf::addObject(RdfObject* object) {
  RDF_CHECK(object != nullptr, "Internal error: obj");
  RDF_CHECK(object->idType() != RdfObject::ID_NONE,
            "Internal error: obj->idType() != RdfObject::ID_NONE");
  // The insertion itself happens inside the check. The key is the local name alone, so two objects
  // with equal names collide even if their schemas differ, and getObject likewise ignores the
  // schema.
  RDF_CHECK(m_dict.emplace(object->id().name(), object).second,
            "Internal error: m_dict.insert( Dict::value_type( obj->id().name(), obj ) ).second");
}

RdfObject* Rdf::getObject(const RdfId& id) const {
  const auto found = m_dict.find(id.name());
  return found == m_dict.end() ? nullptr : found->second;
}
