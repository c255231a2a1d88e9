#include "child_fields/elem_name_index.h"

#include "zemdata/xml_elem_base.h"

void ZemDcElemNameIndex::add(const ZemDcXmlId& id, uint32_t entry) {
  const ZemDcXmlName& name = id.getName();
  const VobUniString& text = ZemDcXmlElemBase::matchedNameText(name);
  Entries& filed = name.getUri().isUnknown() ? byQName_ : byLocalPart_;
  filed[std::u16string(text.data(), text.length())].push_back(entry);
}
