/*
 * Writes RDF definitions to a byte stream and reads them back, each read following the field order
 * of its write. A kind number precedes a value and a count precedes repeated items, so the reader
 * knows what to build next. Resources, properties and values recurse into one another, and the
 * guard in the resource reader bounds that recursion. New objects stay in a unique_ptr until their
 * body has been read, so a failure midway frees them.
 */
#include "vobcore/rdf/binary.h"

#include "binary_io.h"
#include "check.h"

namespace {

std::unique_ptr<RdfValue> makeValue(uint32_t kind) {
  switch (kind) {
    case RdfValue::LITERAL:
      return std::make_unique<RdfLiteral>();
    case RdfValue::RESOURCE:
      return std::make_unique<RdfResource>();
    case RdfValue::IDREF:
      return std::make_unique<RdfIdRef>();
    default:
      vobCheck(__FILE__, __LINE__, "Internal error: false", VOB_RC(VOBRC_INTERNAL_ERROR));
  }
}

// Resources nested deeper than this are refused: a hostile stored form
// must not run the reader out of stack.
constexpr int kMaxDepth = 200;
// Kept per thread, so reads running in parallel do not add to one another's depth.
thread_local int t_depth = 0;

class DepthGuard {
 public:
  DepthGuard() {
    // The count is taken back before raising because no destructor runs for a constructor that
    // throws. With 200 levels open, the next one raises and leaves the count at 200.
    if (++t_depth > kMaxDepth) {
      --t_depth;
      vobRaise(VOB_RC(VOBRC_RDFPARSER_ERROR), 0, VobError::ERROR,
               {"RdfResource::read", __LINE__, "vobrdf_binary", "$Revision: 1.1 $"},
               "Invalid RDF binary form: resources nested too deep");
    }
  }
  ~DepthGuard() { --t_depth; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
};

}  // namespace

VobDataOutput& operator<<(VobDataOutput& out, const RdfId& id) {
  rdfWriteString(out, id.schema());
  rdfWriteString(out, id.name());
  rdfWriteString(out, id.schemaNs());
  return out;
}

VobDataInput& operator>>(VobDataInput& in, RdfId& id) {
  id.setSchema(rdfReadString(in));
  id.setName(rdfReadString(in));
  id.setSchemaNs(rdfReadString(in));
  return in;
}

void RdfObject::write(VobDataOutput& out) const {
  rdfWriteUInt32(out, static_cast<uint32_t>(m_idType));
  out << m_id;
}

void RdfObject::read(VobDataInput& in) {
  const uint32_t kind = rdfReadUInt32(in);
  if (kind > ID_BAG) rdfRaiseBadInput("unknown identifier kind");
  in >> m_id;
  m_idType = static_cast<IdType>(kind);
}

void RdfLiteral::write(VobDataOutput& out) const { rdfWriteString(out, m_value); }
void RdfLiteral::read(VobDataInput& in) { m_value = rdfReadString(in); }
void RdfIdRef::write(VobDataOutput& out) const { out << m_value; }
void RdfIdRef::read(VobDataInput& in) { in >> m_value; }

void RdfResource::write(VobDataOutput& out) const {
  RdfObject::write(out);
  rdfWriteUInt32(out, static_cast<uint32_t>(m_properties.size()));
  for (const RdfProperty* property : m_properties) property->write(out);
}

void RdfResource::read(VobDataInput& in) {
  const DepthGuard guard;
  // Reading into a filled resource replaces its properties instead of adding to them.
  clear();
  RdfObject::read(in);
  for (uint32_t count = rdfReadUInt32(in); count > 0; --count) {
    auto property = std::make_unique<RdfProperty>();
    property->read(in);
    addProperty(property.release());
  }
}

void RdfProperty::write(VobDataOutput& out) const {
  RDF_CHECK(m_value != nullptr, "Internal error: m_value");
  RdfObject::write(out);
  // The pointer overload writes the kind number first and dereferences the value, hence the check
  // above.
  out << m_type << m_value.get();
}

void RdfProperty::read(VobDataInput& in) {
  RdfObject::read(in);
  in >> m_type >> m_value;
}

VobDataOutput& operator<<(VobDataOutput& out, const RdfValue* value) {
  rdfWriteUInt32(out, static_cast<uint32_t>(value->valueType()));
  value->write(out);
  return out;
}

VobDataInput& operator>>(VobDataInput& in, std::unique_ptr<RdfValue>& value) {
  // The target is assigned last, so it keeps its former value if reading fails.
  std::unique_ptr<RdfValue> made = makeValue(rdfReadUInt32(in));
  made->read(in);
  value = std::move(made);
  return in;
}

VobDataOutput& operator<<(VobDataOutput& out, const RdfObject* object) {
  // One byte records which class follows; the reader takes any nonzero byte as a resource.
  const uint8_t isResource = object->isResourceObject() ? 1 : 0;
  out.write(&isResource, 1);
  object->write(out);
  return out;
}

VobDataInput& operator>>(VobDataInput& in, std::unique_ptr<RdfObject>& object) {
  std::unique_ptr<RdfObject> made;
  if (rdfReadByte(in))
    made = std::make_unique<RdfResource>();
  else
    made = std::make_unique<RdfProperty>();
  made->read(in);
  object = std::move(made);
  return in;
}

VobDataOutput& operator<<(VobDataOutput& out, const Rdf& rdf) {
  rdfWriteUInt32(out, static_cast<uint32_t>(rdf.m_counter));
  rdfWriteString(out, rdf.m_id);
  rdfWriteUInt32(out, static_cast<uint32_t>(rdf.m_resources.size()));
  // No class byte is needed here, since this list holds resources only.
  for (const RdfResource* resource : rdf.m_resources) resource->write(out);
  return out;
}

// The dictionary is not part of the form: getObject finds nothing in a
// definition read back.
VobDataInput& operator>>(VobDataInput& in, Rdf& rdf) {
  rdf.clear();
  // With the counter restored, genId goes on where the written definition stopped and does not
  // repeat its names.
  rdf.m_counter = static_cast<int32_t>(rdfReadUInt32(in));
  rdf.m_id = rdfReadString(in);
  for (uint32_t count = rdfReadUInt32(in); count > 0; --count) {
    auto resource = std::make_unique<RdfResource>();
    resource->read(in);
    // Appended directly, because addResource would give a resource without an identifier a
    // generated one.
    rdf.m_resources.push_back(resource.release());
  }
  return in;
}
