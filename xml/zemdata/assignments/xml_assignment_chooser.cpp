// The choice among the XML assignments and the shared holder of the four
// XML assignment objects.
#include <new>

#include "vobutil/pool_ctrl.h"
#include "zemdata/data_core.h"
#include "zemdata/xml_assignment.h"
#include "zemdom/schema_decl.h"
#include "zemutil/allocation.h"

namespace {

VobMutex g_lock;
VobPoolCtrl g_ctrl;
VobPoolCtrlList g_list;

// One of each, in this order. Threads share them, so handles do not count
// them and they live until the process ends.
template <typename T>
ZemRef<ZemDcAssignment> zemSharedAssignment() {
  // setShared() runs before the first handle is made, so no handle ever counts this object and
  // dropping the last one does not delete it.
  auto* made = new T();
  made->setShared();
  return ZemRef<ZemDcAssignment>(made);
}

struct ZemDcXmlAssignments {
  ZemRef<ZemDcAssignment> sameDecl = zemSharedAssignment<ZemDcXmlSameDeclAssignment>();
  ZemRef<ZemDcAssignment> content = zemSharedAssignment<ZemDcXmlFromXmlContentAssignment>();
  ZemRef<ZemDcAssignment> fromDoc = zemSharedAssignment<ZemDcXmlFromDocAssignment>();
  ZemRef<ZemDcAssignment> toDoc = zemSharedAssignment<ZemDcXmlToDocAssignment>();

  // The lambda builds the holder for vobPoolGet, which gets the lock, the control and the list
  // declared above. Building the holder makes all four assignments at once through the member
  // initializers, in declaration order.
  static const ZemDcXmlAssignments& get() {
    return vobPoolGet<ZemDcXmlAssignments>(g_ctrl, g_lock, g_list, [] {
      return new (zemOperatorNew(sizeof(ZemDcXmlAssignments))) ZemDcXmlAssignments();
    });
  }
};

// Both have a declaration, and the target's is the any declaration or the
// source's.
bool zemSameXmlDecl(const ZemDcDefinition& target, const ZemDcDefinition& source) {
  // The any test looks at the target alone: a target of the any declaration takes a source of
  // whatever declaration, while a source of the any declaration still has to equal the target's. A
  // side without a declaration gives false.
  const ZemSchDecl* t = target.getSchDecl();
  const ZemSchDecl* s = source.getSchDecl();
  return t && s && (t->isAny() || t->equal(*s));
}

}  // namespace

ZemRef<ZemDcAssignment> ZemDcXmlSameDeclAssignment::get() {
  return ZemDcXmlAssignments::get().sameDecl;
}

ZemRef<ZemDcAssignment> ZemDcXmlFromXmlContentAssignment::get() {
  return ZemDcXmlAssignments::get().content;
}

ZemRef<ZemDcAssignment> ZemDcXmlFromDocAssignment::get(VobRc&, const ZemRef<ZemDcDefinition>&,
                                                       const ZemRef<ZemDcDefinition>&, uint32_t) {
  return ZemDcXmlAssignments::get().fromDoc;
}

ZemRef<ZemDcAssignment> ZemDcXmlToDocAssignment::get(VobRc&, const ZemRef<ZemDcDefinition>&,
                                                     const ZemRef<ZemDcDefinition>&, uint32_t) {
  return ZemDcXmlAssignments::get().toDoc;
}

// The order of the tests decides. An attribute on either side comes before the document tests, and
// a target document before a source document, so two documents get the to-document assignment.
// Both definitions are dereferenced at once and must not be null.
ZemRef<ZemDcAssignment> ZemDcXmlAssignment::get(VobRc& rc, const ZemRef<ZemDcDefinition>& target,
                                                const ZemRef<ZemDcDefinition>& source,
                                                uint32_t options) {
  const ZemDcDefinition& t = *target;
  const ZemDcDefinition& s = *source;
  if (t.isSupportedType(ZEMDC_XMLATTR) || s.isSupportedType(ZEMDC_XMLATTR))
    return getAnyAssignment();
  if (t.isXmlDoc()) return ZemDcXmlToDocAssignment::get(rc, target, source, options);
  if (s.isXmlDoc()) return ZemDcXmlFromDocAssignment::get(rc, target, source, options);
  if (s.isSupportedType(ZEMDC_RAWGROUP))
    return ZemDataCore::get().getXmlFromRawAssignment(rc, target, source, options);
  if (!s.isSupportedType(ZEMDC_XMLELEM)) return getAnyAssignment();
  // Copying a whole subtree needs the same namespace mode on both sides as well as matching
  // declarations. If one element is namespace enabled and the other is not, equal declarations
  // still lead to the copy by content.
  if (t.isXmlNsEnabled() == s.isXmlNsEnabled() && zemSameXmlDecl(t, s))
    return ZemDcXmlSameDeclAssignment::get();
  return ZemDcXmlFromXmlContentAssignment::get();
}
