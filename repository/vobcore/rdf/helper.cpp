/*
 * Gives loaders a resource's properties by name and reports those that are missing, repeated, of
 * the wrong kind or left over. The constructor copies the property pointers into a pending list,
 * lookups empty the slots they take, and checkUnexpected reports what still stands there, so it
 * must run after the lookups. The properties stay owned by the resource, which must outlive the
 * helper. Content errors go to the handler and the lookup then returns null, while too many
 * repeats or a missing type are raised here.
 */
#include "vobcore/rdf/helper.h"

#include <cstdio>
#include <string>

#include "vobutil/error.h"
#include "vobutil/text_conversion.h"

namespace {

constexpr const char* kFile = "vobrdf_helper";
constexpr const char* kRevision = "$Revision: 1.1 $";
constexpr int kCurrentVersion = 320;

std::string mbcs(const std::u16string& text) {
  return vobToMbcs(text.c_str(), static_cast<uint32_t>(text.size()), false);
}

}  // namespace

void RdfErrorHandler::error(const char* format, const char* first, const char* second) {
  char buffer[4096] = {};
  std::snprintf(buffer, sizeof buffer, format, first, second);
  error(buffer);
}

void RdfErrorHandler::propertyError(const RdfId& id, const char* format, const char* argument) {
  char buffer[4096];
  // The finished text is passed on as an argument, not as a format, so a percent sign inside it is
  // not interpreted again.
  std::snprintf(buffer, sizeof buffer, format, argument);
  propertyError(id, buffer);
}

void RdfErrorHandler::propertyError(const RdfId& id, const char* message) {
  error("property '%s' error: %s", mbcs(id.name()).c_str(), message);
}

void RdfErrorHandler::propertySyntaxError(const RdfId& id, const std::u16string& text) {
  error("unknown property '%s' syntax: '%s'", mbcs(id.name()).c_str(), mbcs(text).c_str());
}

VobVersion RdfErrorHandler::propertyVersion(const RdfId&) const { return VobVersion::v320(); }

RdfHelper::RdfHelper(const RdfResource& resource, RdfErrorHandler& handler)
    : m_pending(resource.properties().begin(), resource.properties().end()), m_handler(&handler) {}

RdfHelper::Cursor& RdfHelper::cursorOf(const RdfId& id) {
  // A loader asks a resource for a few names: a short list serves.
  for (Cursor& cursor : m_cursors)
    if (cursor.id == id) return cursor;
  m_cursors.push_back(Cursor{id});
  return m_cursors.back();
}

const RdfProperty* RdfHelper::take(Cursor& cursor) {
  // Goes on where the last search for this name stopped, so repeated calls cross the list once in
  // total. With pending properties a, b, a, the first call for a returns slot 0, the second
  // returns slot 2 and the third returns null.
  for (; cursor.next < m_pending.size(); ++cursor.next) {
    const RdfProperty*& slot = m_pending[cursor.next];
    if (slot == nullptr || slot->type() != cursor.id) continue;
    const RdfProperty* property = slot;
    slot = nullptr;
    ++cursor.next;
    ++cursor.taken;
    return property;
  }
  return nullptr;
}

const RdfProperty* RdfHelper::getProperty(const RdfId& id, PROP_OPT option) {
  Cursor& cursor = cursorOf(id);
  // Hands out one property per call, in list order, until null comes back. With a limit of 2,
  // taking a third one raises.
  if (option == PROP_MULTIPLE) {
    const RdfProperty* property = take(cursor);
    if (property && cursor.taken > m_handler->maxRepeats())
      vobRaise(VOB_RC(VOBRC_RDFLOADER_ERROR), 0, VobError::ERROR,
               {"RdfHelper::getProperty", __LINE__, kFile, kRevision},
               "Invalid RDF resource: more than " + std::to_string(m_handler->maxRepeats()) + " '" +
                   mbcs(id.name()) + "' properties");
    return property;
  }
  const RdfProperty* result = take(cursor);
  bool duplicated = false;
  // Takes the remaining properties of this name as well, so three copies give one duplicate error
  // and are not reported again as unexpected.
  while (take(cursor)) {
    if (!duplicated) m_handler->error("duplicated property '%s'", mbcs(id.name()).c_str());
    duplicated = true;
  }
  if (!result && option == PROP_REQUIRED)
    m_handler->error("missing property '%s'", mbcs(id.name()).c_str());
  // A duplicated property yields null, so that no caller works with an arbitrary one of the
  // copies.
  return duplicated ? nullptr : result;
}

const RdfValue* RdfHelper::getValue(const RdfId& id, PROP_OPT option) {
  const RdfProperty* property = getProperty(id, option);
  return property ? property->value() : nullptr;
}

template <typename T>
const T* RdfHelper::typedValue(const RdfId& id, PROP_OPT option, RdfValue::ValueType type,
                               const char* expected) {
  const RdfValue* value = getValue(id, option);
  if (!value) return nullptr;
  // The cast below relies on this test. The property is already taken, so a wrong kind is reported
  // here and not again by checkUnexpected.
  if (value->valueType() != type) {
    m_handler->propertyError(id, expected);
    return nullptr;
  }
  return static_cast<const T*>(value);
}

const std::u16string* RdfHelper::getLiteral(const RdfId& id, PROP_OPT option) {
  const auto* literal =
      typedValue<RdfLiteral>(id, option, RdfValue::LITERAL, "literal value expected");
  return literal ? &literal->value() : nullptr;
}

const RdfResource* RdfHelper::getResource(const RdfId& id, PROP_OPT option) {
  return typedValue<RdfResource>(id, option, RdfValue::RESOURCE, "resource value expected");
}

const RdfId* RdfHelper::getIdRef(const RdfId& id, PROP_OPT option) {
  const auto* ref =
      typedValue<RdfIdRef>(id, option, RdfValue::IDREF, "ID reference value expected");
  return ref ? &ref->value() : nullptr;
}

const RdfId& RdfHelper::getType() {
  // This lookup takes the type from the pending list like any other, so a second call on the same
  // helper finds none and raises. Keep the returned reference instead of asking again.
  const RdfId* type = getIdRef(RdfSyntax::getId(RdfSyntax::TYPE), PROP_OPTIONAL);
  if (!type)
    vobRaise(VOB_RC(VOBRC_RDFLOADER_ERROR), 0, VobError::ERROR,
             {"RdfHelper::getType", __LINE__, kFile, kRevision},
             "Invalid RDF resource: unknown type");
  return *type;
}

void RdfHelper::checkUnexpected() {
  // Above version 320 the check is skipped, so properties unknown to this code pass without an
  // error.
  if (m_handler->version().code() > kCurrentVersion) return;
  for (const RdfProperty* property : m_pending)
    if (property) unexpectedProperty(*property);
}

int RdfHelper::unexpectedProperty(const RdfProperty& property) {
  // The type is exempt because a loader may finish without having called getType.
  if (property.type() != RdfSyntax::getId(RdfSyntax::TYPE))
    m_handler->error("unexpected property '%s'", mbcs(property.type().name()).c_str());
  return 0;
}
