// The editor's two dictionary objects: found or made, their entries loaded
// into the importer's sets, and the changed ones written back.
#include <memory>

#include "qel_importer.h"
#include "vobcore/accessor_error.h"
#include "vobcore/gen_object.h"
#include "vobcore/impl/gen_domain.h"
#include "vobcore/stanza/stanza.h"
#include "vobutil/text_conversion.h"

namespace {

constexpr const char* kEntry = "entry";

// The cast to uint32_t sets the limit for both conversions here: a text must have fewer than 2^32
// units. Its length is passed explicitly, not found by a terminator.
std::string narrow(const std::u16string& text) {
  return vobToMbcs(text.c_str(), static_cast<uint32_t>(text.size()), false);
}

std::u16string wide(const std::string& text) {
  return vobToUnicode(text.data(), static_cast<uint32_t>(text.size()), false);
}

// Refills the set from the texts; the texts that are no entry of its kind
// stay in the list, in order.
template <typename Entry>
void vobQelLoadEntrySet(VobQelEntrySet<Entry>& set, std::vector<std::u16string>& texts) {
  // The set is emptied first, so a reload drops entries that are no longer in the texts. Among
  // texts that compare equal the last one wins, because put erases the earlier entry before it
  // inserts.
  set.clear();
  std::vector<std::u16string> rejected;
  for (const std::u16string& text : texts) {
    // Each text gets a fresh entry, since a failed fromText leaves its object partly set; that
    // object dies with this loop pass and never reaches the set.
    auto entry = std::make_unique<Entry>();
    try {
      entry->fromText(narrow(text));
      set.put(std::move(entry));
    } catch (const VobStringTokenizer::TokenError&) {
      rejected.push_back(text);
    }
  }
  // The caller's list now holds just the leftovers, which lets loadDictionaries hand the same list
  // to the next kind's loader.
  texts.swap(rejected);
}

template <typename Entry>
void appendTexts(const VobQelEntrySet<Entry>& set, std::vector<std::u16string>& texts) {
  for (const std::unique_ptr<Entry>& entry : set.entries()) texts.push_back(wide(entry->toText()));
}

// The reference is taken from gen right after the check, so this relies on badCast not returning.
VobGenObject& genObject(const VobCountRef<VobObject>& object) {
  auto* gen = dynamic_cast<VobGenObject*>(object.get());
  if (!gen) VobAccessorError::badCast(*object, VobObject::rttiClassInfo());
  return *gen;
}

}  // namespace

// Built once, on first use. The pointer is released and never deleted, so the returned reference
// stays valid until the process ends; kAttributes is static for the same lifetime.
const VobGenDomain& vobQelDictionaryDomain() {
  static const VobGenDomain* const domain = [] {
    static const char* const kAttributes[] = {kEntry};
    auto made = std::make_unique<VobGenDomain>("Dictionary");
    made->setStanzaInfo("Dictionary", "320", 0, nullptr, 1, kAttributes, nullptr);
    made->setReservedChars(u"");
    made->registerInstance();
    return made.release();
  }();
  return *domain;
}

// An object the repository lacks is made in memory under the requested id. It is not stored here;
// writeDictionaries queues its stanza if entries changed.
VobCountRef<VobObject> VobQelImporter::findDictObject(const char* name) {
  const VobGenDomain& domain = vobQelDictionaryDomain();
  const VobId id = domain.parseId(name);
  if (m_repository.exists(id)) return m_repository.get(id);
  VobCountRef<VobGenObjectImpl> made = new VobGenObjectImpl(domain.createStanza(id, nullptr));
  made->setId(id);
  return VobCountRef<VobObject>(made->getPeer());
}

void VobQelImporter::loadDictionaries() {
  m_filtersObject = findDictObject("Quelmsg_DataFilters");
  // Row and column filters share one object. The row loader takes its texts out of this list, the
  // column loader takes its own from what is left, and the remainder is kept so that
  // writeDictionaries can put it back.
  m_keptFilterEntries = genObject(m_filtersObject).attrValueList(kEntry);
  vobQelLoadEntrySet(m_rowFilterSet, m_keptFilterEntries);
  vobQelLoadEntrySet(m_columnFilterSet, m_keptFilterEntries);
  m_variantsObject = findDictObject("Quelmsg_DataVariants");
  std::vector<std::u16string> variants = genObject(m_variantsObject).attrValueList(kEntry);
  vobQelLoadEntrySet(m_variantSet, variants);
}

void VobQelImporter::writeDictionaries() {
  if (m_variantsChanged) {
    std::vector<std::u16string> texts;
    appendTexts(m_variantSet, texts);
    VobGenObject& variants = genObject(m_variantsObject);
    variants.setAttrValueList(kEntry, texts);
    queueStanza(variants.detachStanza());
  }
  if (m_rowFiltersChanged || m_columnFiltersChanged) {
    // The sets are appended to the kept list itself, after the texts neither loader took. The list
    // therefore holds the full object content afterwards, and one load serves one write.
    appendTexts(m_rowFilterSet, m_keptFilterEntries);
    appendTexts(m_columnFilterSet, m_keptFilterEntries);
    VobGenObject& filters = genObject(m_filtersObject);
    filters.setAttrValueList(kEntry, m_keptFilterEntries);
    queueStanza(filters.detachStanza());
  }
}
