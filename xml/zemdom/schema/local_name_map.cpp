// Content elements and attributes of a complex type by local name.
#include <xercesc/util/XMLUni.hpp>

#include "vobutil/insert.h"
#include "vobutil/trace_stream.h"
#include "zemdom/schema_complex_type.h"
#include "zemdom/schema_content.h"
#include "zemdom/xml_schema.h"
#include "zemutil/return_codes.h"

RAS1_DEFINE_UNIT("ZEM");

namespace {

// Finds declarations by local name alone, ignoring namespaces. Each name has one slot for an
// element (0) and one for an attribute (1), so the two kinds never make each other ambiguous.
class ZemSchLocalNameMap : public ZemSchComplexTypeDef::LocalNameMap {
 public:
  explicit ZemSchLocalNameMap(ZemSchComplexTypeDef& type) {
    for (const auto& [element, fromWildcard] : type.getContentItems())
      addDecl(dynamic_cast<const ZemSchDecl*>(element), fromWildcard);
    for (const VobSchAttributeDecl* attribute : type.getAttributes())
      addDecl(dynamic_cast<const ZemSchDecl*>(attribute), false);
    if (const VobSchWildcard* wildcard = type.getAttributeWildcard())
      for (const VobSchDecl* decl : wildcard->getDeclarationsMatchingWildcard())
        addDecl(dynamic_cast<const ZemSchDecl*>(decl), true);
  }

  // An element is preferred unless there is none, or it came from a wildcard while the attribute
  // was declared directly. With both present, flags 0x4 picks the attribute; 0 and 0xC pick the
  // element.
  ZemSchDecl* findDecl(VobRc& rc, const VobUniString& name) const override {
    const auto found = m_entries.find(name);
    if (found == m_entries.end()) return nullptr;
    const Entry& entry = found->second;
    const bool attribute =
        !entry.decls[0] || (entry.decls[1] && (entry.flags & 0x4) && !(entry.flags & 0x8));
    return pick(rc, name, entry, attribute ? 1 : 0);
  }

  ZemSchDecl* findDecl(VobRc& rc, bool isAttribute, const VobUniString& name) const override {
    const auto found = m_entries.find(name);
    if (found == m_entries.end()) return nullptr;
    return pick(rc, name, found->second, isAttribute ? 1 : 0);
  }

 private:
  struct Entry {
    ZemSchDecl* decls[2] = {nullptr, nullptr};
    uint32_t flags = 0;  // bit k ambiguous, bit 2+k from a wildcard
  };

  // Direct declarations outrank those from wildcards, whatever the order of arrival. Two of equal
  // rank make the name ambiguous: two directly declared attributes called id in different
  // namespaces set bit 0x2, and the first stays in the slot.
  void addDecl(const ZemSchDecl* decl, bool fromWildcard) {
    if (!decl) return;
    const int k = decl->getDeclType() == VobSchDecl::ATTRIBUTE_DECL ? 1 : 0;
    const XMLCh* name = decl->getName();
    Entry& entry = m_entries[VobUniString(name ? name : u"")];
    const uint32_t wildcardBit = 1u << (2 + k);
    if (!entry.decls[k]) {
      entry.decls[k] = const_cast<ZemSchDecl*>(decl);
      if (fromWildcard) entry.flags |= wildcardBit;
    } else if (fromWildcard == ((entry.flags & wildcardBit) != 0)) {
      entry.flags |= 1u << k;
    } else if (!fromWildcard) {
      // The first direct declaration replaces the wildcard ones and clears the ambiguity they
      // caused among themselves.
      entry.decls[k] = const_cast<ZemSchDecl*>(decl);
      entry.flags &= ~((1u << k) | wildcardBit);
    }
  }

  // An ambiguous name sets rc but still returns the first declaration, so a caller must check rc
  // and not just test for null.
  static ZemSchDecl* pick(VobRc& rc, const VobUniString& name, const Entry& entry, int k) {
    if (entry.flags & (1u << k)) {
      rc.setRc(ZEMRC_FIELD_NOT_UNIQUE,
               VobInsert::subst("Field '%s' is not unique.",
                                VobUniInsert(std::u16string(name.data(), name.length()))));
    }
    return entry.decls[k];
  }

  std::map<VobUniString, Entry, VobUniStringLess> m_entries;
};

}  // namespace

// The map is built on first use and only for XML Schema types; for a DTD or a missing schema
// nothing is built here.
const ZemSchComplexTypeDef::LocalNameMap* ZemSchComplexTypeDef::getLocalNameMap(bool needLock) {
  VOB_TRACE_ENTRY(<< "");
  ZemXmlSchema* schema = getSchema();
  if (!schema || !schema->isXmlSchema()) return m_localNameMap.get();
  if (!m_localNameMapBuilt) {
    ZemMutexLock lock;
    if (needLock) lock.lock(schema->getMutex());
    // Checked again because another thread may have built the map during the wait.
    if (!m_localNameMapBuilt) {
      m_localNameMap = std::make_unique<ZemSchLocalNameMap>(*this);
      m_localNameMapBuilt = true;
    }
  }
  if (trc.entryTraced())
    trc.os(__LINE__) << "Return - " << static_cast<const void*>(m_localNameMap.get()) << std::flush;
  return m_localNameMap.get();
}
