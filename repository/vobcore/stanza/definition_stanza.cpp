/*
 * Defines the type information and the printable form of definition stanzas.
 */
#include "vobcore/stanza/definition_stanza.h"

VOB_RTTI_DEFINE(VobDefinitionStanza, VobStanza)

std::u16string VobDefinitionStanza::toString() const {
  return u"DefinitionStanza{ " + VobStanza::toString() + u" Definition(" + definition() + u") }";
}
