// Small builders the writer's parts share: vocabulary properties, literals
// of texts, numbers and table entries, the RDF type, and the checked casts
// of definition handles.
#pragma once

#include <memory>
#include <string>

#include "vobcore/accessor_error.h"
#include "vobcore/object.h"
#include "vobcore/rdf/model.h"
#include "vobmf/mf_factory.h"
#include "vobutil/xlat.h"

class VobFreeForm;

namespace mfwriter {

inline std::unique_ptr<RdfLiteral> literal(const std::u16string& text) {
  return std::make_unique<RdfLiteral>(text);
}
std::unique_ptr<RdfLiteral> number(int32_t value);
// The table's text for the value; the empty literal when it has none.
std::unique_ptr<RdfLiteral> tableText(const VobXlatEntry& table, int32_t value);

inline void add(RdfResource& resource, int32_t code, std::unique_ptr<RdfValue> value) {
  resource.addProperty(VobMfFactory::getId(code), value.release());
}
inline void add(RdfResource& resource, int32_t code, std::unique_ptr<RdfLiteral> value) {
  resource.addProperty(VobMfFactory::getId(code), value.release());
}
inline void add(RdfResource& resource, int32_t code, std::unique_ptr<RdfResource> value) {
  resource.addProperty(VobMfFactory::getId(code), value.release());
}
// The RDF "type" with a reference to the vocabulary's type.
void addType(RdfResource& resource, int32_t typeCode);

// The object as the class; VOBRC_BAD_CAST naming both classes otherwise.
template <typename T>
const T& castTo(const VobObject& object) {
  const T* cast = static_cast<const T*>(T::rttiClassInfo().constPtrCast(&object));
  if (!cast) VobAccessorError::badCast(object, T::rttiClassInfo());
  return *cast;
}

// Renders the resource; sets the free form's "definition" and returns the
// root element's tag name.
std::u16string renderDefinition(const RdfResource& resource, VobFreeForm& fform);

}  // namespace mfwriter
