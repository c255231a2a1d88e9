// One block for the complex types of QNames, documents and processing
// instructions, built on first use.
#include "fields/xml_complex_types.h"

#include <new>

#include "vobutil/pool_ctrl.h"
#include "zemdata/type_id.h"
#include "zemutil/allocation.h"

namespace {

struct XmlTypes {
  ZemDcTypeIdList strings;
  ZemDcTypeIdList documentCanSet;
  ZemDcComplexTypeImpl qname;
  ZemDcComplexTypeImpl document;
  ZemDcComplexTypeImpl pi;
};

VobMutex g_lock;
VobPoolCtrl g_ctrl;
VobPoolCtrlList g_list;

XmlTypes* build() {
  auto* t = new (zemOperatorNew(sizeof(XmlTypes))) XmlTypes();
  t->strings.add(ZEMDC_STRING);
  // A document takes another document's root, or an element assigned to it.
  t->documentCanSet.add(ZEMDC_XMLDOC);
  t->documentCanSet.add(ZEMDC_XMLELEM);
  // A QName gives its text through its text form, not as a supported type.
  t->qname.set(ZEMDC_XMLQNAME, ZEMDC_NONE, nullptr, nullptr, nullptr);
  t->document.set(ZEMDC_XMLDOC, ZEMDC_NONE, nullptr, nullptr, &t->documentCanSet);
  t->pi.set(ZEMDC_XMLPISINGLE, ZEMDC_STRING, nullptr, &t->strings, &t->strings);
  return t;
}

XmlTypes& shared() { return vobPoolGet<XmlTypes>(g_ctrl, g_lock, g_list, build); }

}  // namespace

const ZemDcComplexType& ZemDcXmlComplexTypes::qname() { return shared().qname; }
const ZemDcComplexType& ZemDcXmlComplexTypes::document() { return shared().document; }
const ZemDcComplexType& ZemDcXmlComplexTypes::pi() { return shared().pi; }
