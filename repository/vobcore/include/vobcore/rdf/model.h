// The in-memory form of a stored definition: resources whose properties
// carry literal texts, nested resources or references by identifier, and
// the vocabularies (RdfSchema) that map names to small codes. All text is
// UTF-16 and compared unit by unit.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "vobcore_export.h"

class VobDataInput;
class VobDataOutput;

// The name of a type, a property or a resource within a vocabulary.
// `schemaNs` (the prefix it was read with) takes no part in comparisons.
class VOBCORE_EXPORT RdfId {
 public:
  RdfId() = default;
  RdfId(std::u16string name, std::u16string schema)
      : m_schema(std::move(schema)), m_name(std::move(name)) {}
  RdfId(std::u16string name, std::u16string schema, std::u16string schemaNs)
      : m_schema(std::move(schema)), m_name(std::move(name)), m_schemaNs(std::move(schemaNs)) {}

  const std::u16string& name() const { return m_name; }
  const std::u16string& schema() const { return m_schema; }
  const std::u16string& schemaNs() const { return m_schemaNs; }
  void setName(const std::u16string& name) { m_name = name; }
  void setSchema(const std::u16string& schema) { m_schema = schema; }
  void setSchemaNs(const std::u16string& schemaNs) { m_schemaNs = schemaNs; }

  bool operator==(const RdfId& other) const {
    return m_schema == other.m_schema && m_name == other.m_name;
  }
  bool operator!=(const RdfId& other) const { return !(*this == other); }
  bool operator<(const RdfId& other) const {
    return m_schema != other.m_schema ? m_schema < other.m_schema : m_name < other.m_name;
  }

 private:
  std::u16string m_schema;
  std::u16string m_name;
  std::u16string m_schemaNs;
};

// "schema:name" in the process code page.
VOBCORE_EXPORT std::ostream& operator<<(std::ostream& os, const RdfId& id);

// One row of a vocabulary as declared.
struct RdfSchemaElement {
  const char* name;
  int32_t code;
  bool operator<(const RdfSchemaElement& other) const { return code < other.code; }
};

// One stored row; code UINT_MAX marks an unset entry.
struct RdfSchemaElementEntry {
  std::u16string name;
  uint32_t code = UINT32_MAX;
};

class VOBCORE_EXPORT RdfSchema {
 public:
  static constexpr uint32_t kNoCode = UINT32_MAX;

  explicit RdfSchema(const char* id);

  const std::u16string& id() const { return m_id; }
  // Sizes the table to the largest code plus one and fills the rows' entries.
  void addElements(const RdfSchemaElement* rows, size_t count);
  // kNoCode for an unknown (or empty) name, or an identifier of another schema.
  uint32_t getCode(const std::u16string& name) const;
  uint32_t getCode(const RdfId& id) const;
  const std::u16string& getName(uint32_t code) const;
  RdfId getId(uint32_t code) const;

 private:
  std::u16string m_id;
  std::vector<RdfSchemaElementEntry> m_entries;
};

// The built-in vocabulary "rdf-syntax": 0 type, 1 bag, 2 seq, 3 alt.
class VOBCORE_EXPORT RdfSyntax {
 public:
  enum Code : uint32_t { TYPE = 0, BAG = 1, SEQ = 2, ALT = 3 };
  static const RdfSchema& schema();
  static RdfId getId(uint32_t code) { return schema().getId(code); }
  static uint32_t getCode(const RdfId& id) { return schema().getCode(id); }
};

class VOBCORE_EXPORT RdfObject {
 public:
  enum IdType : int32_t { ID_NONE = 0, ID_ID = 1, ID_BAG = 2 };

  virtual ~RdfObject() = default;
  virtual bool isPropertyObject() const = 0;
  // The binary form of the object part.
  virtual void read(VobDataInput& in);
  virtual void write(VobDataOutput& out) const;

  bool isResourceObject() const { return !isPropertyObject(); }
  IdType idType() const { return m_idType; }
  // Raises an internal error when there is no identifier.
  const RdfId& id() const;
  void setId(const RdfId& id);
  void setIdBag(const RdfId& id);
  void setIdNone() { m_idType = ID_NONE; }

 protected:
  RdfObject() = default;
  RdfObject(const RdfObject&) = default;
  RdfObject& operator=(const RdfObject&) = default;

 private:
  IdType m_idType = ID_NONE;
  RdfId m_id;
};

class RdfLiteral;
class RdfResource;
class RdfIdRef;

class VOBCORE_EXPORT RdfValue {
 public:
  enum ValueType : int32_t { LITERAL = 0, RESOURCE = 1, IDREF = 2 };

  virtual ~RdfValue() = default;
  virtual ValueType valueType() const = 0;
  virtual void read(VobDataInput& in) = 0;
  virtual void write(VobDataOutput& out) const = 0;

  bool isLiteral() const { return valueType() == LITERAL; }
  bool isResource() const { return valueType() == RESOURCE; }
  bool isIdRef() const { return valueType() == IDREF; }
  // Raise an internal error when the kind differs.
  const RdfLiteral* toLiteral() const;
  const RdfResource* toResource() const;
  const RdfIdRef* toIdRef() const;

 protected:
  RdfValue() = default;
  RdfValue(const RdfValue&) = default;
  RdfValue& operator=(const RdfValue&) = default;
};

class VOBCORE_EXPORT RdfLiteral : public RdfValue {
 public:
  RdfLiteral() = default;
  explicit RdfLiteral(std::u16string value) : m_value(std::move(value)) {}
  // Text in the process code page.
  explicit RdfLiteral(const std::string& value);
  ValueType valueType() const override { return LITERAL; }
  void read(VobDataInput& in) override;
  void write(VobDataOutput& out) const override;
  const std::u16string& value() const { return m_value; }
  operator const std::u16string&() const { return m_value; }  // NOLINT

 private:
  std::u16string m_value;
};

class VOBCORE_EXPORT RdfIdRef : public RdfValue {
 public:
  RdfIdRef() = default;
  explicit RdfIdRef(RdfId value) : m_value(std::move(value)) {}
  ValueType valueType() const override { return IDREF; }
  void read(VobDataInput& in) override;
  void write(VobDataOutput& out) const override;
  const RdfId& value() const { return m_value; }
  void setValue(const RdfId& value) { m_value = value; }

 private:
  RdfId m_value;
};

class RdfProperty;

// A resource owns its properties, in document order.
class VOBCORE_EXPORT RdfResource : public RdfValue, public RdfObject {
 public:
  RdfResource() = default;
  RdfResource(const RdfResource&) = delete;
  RdfResource& operator=(const RdfResource&) = delete;
  ~RdfResource() override;

  ValueType valueType() const override { return RESOURCE; }
  bool isPropertyObject() const override { return false; }
  void read(VobDataInput& in) override;
  void write(VobDataOutput& out) const override;

  const std::vector<RdfProperty*>& properties() const { return m_properties; }
  // Takes the property over.
  void addProperty(RdfProperty* property);
  void addProperty(const RdfId& type, RdfValue* value);

 private:
  void clear();
  std::vector<RdfProperty*> m_properties;
};

// A property owns its value (null until set).
class VOBCORE_EXPORT RdfProperty : public RdfObject {
 public:
  RdfProperty() = default;
  RdfProperty(const RdfId& type, RdfValue* value) : m_type(type), m_value(value) {}
  RdfProperty(const RdfProperty&) = delete;
  RdfProperty& operator=(const RdfProperty&) = delete;

  bool isPropertyObject() const override { return true; }
  void read(VobDataInput& in) override;
  void write(VobDataOutput& out) const override;

  const RdfId& type() const { return m_type; }
  const RdfValue* value() const { return m_value.get(); }
  // Takes the value over; the previous one is deleted.
  void setValue(RdfValue* value) { m_value.reset(value); }

 private:
  RdfId m_type;
  std::unique_ptr<RdfValue> m_value;
};

// One definition: its top-level resources (owned) and a dictionary of the
// objects entered by name.
class VOBCORE_EXPORT Rdf {
 public:
  Rdf() = default;
  explicit Rdf(std::u16string id) : m_id(std::move(id)) {}
  Rdf(const Rdf&) = delete;
  Rdf& operator=(const Rdf&) = delete;
  ~Rdf();

  const std::u16string& id() const { return m_id; }
  const std::vector<RdfResource*>& resources() const { return m_resources; }
  // Names a resource without identifier "gen<n>" under this definition's id,
  // enters it and takes it over.
  void addResource(RdfResource* resource);
  // Enters a named object; a name already present is an internal error.
  void addObject(RdfObject* object);
  // The object entered under the identifier's name, or null.
  RdfObject* getObject(const RdfId& id) const;

 private:
  friend VOBCORE_EXPORT VobDataInput& operator>>(VobDataInput& in, Rdf& rdf);
  friend VOBCORE_EXPORT VobDataOutput& operator<<(VobDataOutput& out, const Rdf& rdf);
  std::u16string genId();
  void clear();

  std::u16string m_id;
  std::vector<RdfResource*> m_resources;
  std::map<std::u16string, RdfObject*> m_dict;
  int32_t m_counter = 0;
};
