// The entry of a definition: a stanza whose "definition" attribute holds
// the object as RDF/XML text and whose "mdrtype" names its kind.
#pragma once

#include <string>

#include "vobcore/stanza/stanza.h"

class VOBCORE_EXPORT VobDefinitionStanza : public VobStanza {
  VOB_RTTI_DECLARE(VobDefinitionStanza);

 public:
  // Without a free form; the creating domain or the directory gives it.
  explicit VobDefinitionStanza(const VobId& id) : VobStanza(id) {}

  std::u16string definition() const { return getAttrValue("definition", false); }
  void setDefinition(const std::u16string& text) { setAttrValue("definition", text); }
  std::u16string mdrType() const { return getAttrValue("mdrtype", false); }
  void setMdrType(const std::u16string& type) { setAttrValue("mdrtype", type); }

  // "DefinitionStanza{ " the stanza's text " Definition(" definition ") }".
  std::u16string toString() const override;
};
