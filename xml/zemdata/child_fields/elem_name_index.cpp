/*
 * Files the entries of a children map by matched text: names with an unknown URI by qualified
 * name, other names by local part, and non-element entries in one list.
 */
#include "child_fields/elem_name_index.h"

#include "zemdata/xml_elem_base.h"

void ZemDcElemNameIndex::add(const ZemDcXmlId& id, uint32_t entry) {
  if (id.getType() != ZemDcXmlId::ID_ELEM) {
    others_.push_back(entry);
    return;
  }
  const ZemDcXmlName& name = id.getName();
  const VobUniString& text = ZemDcXmlElemBase::matchedNameText(name);
  Filed& filed = name.getUri().isUnknown() ? byQName_ : byLocalPart_;
  filed[std::u16string(text.data(), text.length())].push_back(entry);
}

void ZemDcElemNameIndex::clear() noexcept {
  byQName_.clear();
  byLocalPart_.clear();
  others_.clear();
}
