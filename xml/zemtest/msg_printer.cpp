#include "msg_printer.h"

#include <iostream>

#include "msg_record.h"
#include "vobdom/dom_helpers.h"
#include "vobdom/dom_writer.h"
#include "vobdom/xml_checks.h"
#include "vobmf/def_domains.h"
#include "vobmf/group_def.h"
#include "vobutil/hex_dump.h"
#include "vobutil/output_stream.h"
#include "vobutil/return_codes.h"
#include "vobutil/text_conversion.h"
#include "vobutil/trace_stream.h"
#include "zemdata/conversion.h"
#include "zemdata/xml_doc.h"
#include "zemfmt/cardinality.h"
#include "zemfmt/dc_mdr.h"
#include "zemfmt/fmt_cache.h"
#include "zemfmt/raw_array.h"
#include "zemfmt/raw_group.h"
#include "zemfmt/raw_primitive.h"
#include "zemutil/data_buffer.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

RAS1_DEFINE_UNIT("ZEMTEST");

namespace {

constexpr uint32_t kTreeWriteOptions = 34;
constexpr uint32_t kDocumentWriteOptions = 39;

std::u16string wide(const std::string& text) {
  return vobToUnicode(text.data(), static_cast<uint32_t>(text.size()), false);
}

void setDefinition(xercesc::DOMElement* element, const VobDataDef& def) {
  element->setAttribute(u"definition", wide(def.id().print()).c_str());
}

struct DocRelease {
  void operator()(xercesc::DOMDocument* doc) const { doc->release(); }
};

}  // namespace

ZemTestPrinter::ZemTestPrinter(const ZemDcRef<ZemDcRawField>& field, xercesc::DOMElement* node)
    : field_(field), node_(node) {}

void ZemTestPrinter::visitDef(const VobDataDef* /*def*/) {
  VOB_TRACE_ENTRY();
  zemThrow(VOBRC_INTERNAL_ERROR, "VOBRC_INTERNAL_ERROR", ZEMOP_CONVERSION, "ZEMOP_CONVERSION", "",
           0, __LINE__, "ZemTestPrinter::visitDef", "", "zemtest/zemtest", zemBuildDate(), nullptr,
           VobError::ERROR, 0, "");
}

void ZemTestPrinter::visitGroup(const VobGroupDef* def) {
  xercesc::DOMElement* group = zemAddElem(node_, u"Group");
  setDefinition(group, *def);
  auto* raw = static_cast<ZemDcRawGroup*>(field_->cast(ZEMDC_RAWGROUP));
  const uint32_t length = raw->getNumOfFields(0);
  for (uint32_t i = 0; i < length; ++i) {
    ZemDcRef<ZemDcRawField> item = raw->getRawFieldAt(i);
    if (!item->hasActualValue()) continue;
    xercesc::DOMElement* element = zemAddElem(group, u"Item");
    if (const VobGroupItem* groupItem = item->getGroupItem();
        groupItem != nullptr && groupItem->name().hasValue())
      element->setAttribute(u"name", groupItem->name().value().c_str());
    ZemTestPrinter(item, element).printField();
  }
}

void ZemTestPrinter::printField() {
  const ZemDcRef<ZemDcRawArray> array = zemAsArray(field_);
  if (!array) {
    field_->getDataDef().accept(*this);
    return;
  }
  xercesc::DOMElement* list = zemAddElem(node_, u"Array");
  for (uint32_t i = 0; i < array->getLen(); ++i) {
    xercesc::DOMElement* element = zemAddElem(list, u"Element");
    element->setAttribute(u"index", wide(std::to_string(i + 1)).c_str());
    ZemDcRef<ZemDcRawField> occurrence = array->getRawAt(i);
    if (!occurrence->hasValue()) continue;
    ZemTestPrinter printer(occurrence, element);
    occurrence->getDataDef().accept(printer);
  }
}

void ZemTestPrinter::visitNumber(const VobNumberDef*) { printPrimitive(u"Number"); }
void ZemTestPrinter::visitDateTime(const VobDateTimeDef*) { printPrimitive(u"DateTime"); }
void ZemTestPrinter::visitBinary(const VobBinaryDef*) { printPrimitive(u"Binary"); }
void ZemTestPrinter::visitString(const VobStringDef*) { printPrimitive(u"String"); }

void ZemTestPrinter::printPrimitive(const char16_t* name) {
  xercesc::DOMElement* element = zemAddElem(node_, name);
  setDefinition(element, field_->getDataDef());
  VobRc rc;
  const VobUniString text = zemAsPrimitive(field_)->getString(rc);
  if (rc.isError()) zemThrowRcCore(rc);
  // The print is XML: a text field holding a control byte or NUL is
  // refused by its field, not written raw or cut at the NUL.
  char reason[128];
  if (!vobCheckXmlText(text.data(), static_cast<uint32_t>(text.length()), reason)) {
    rc.setRc(static_cast<int32_t>(ZEMRC_CONVERSION_FAILED),
             "Cannot print the field " + field_->getPath().toString() +
                 ", its text contains not-allowed characters: " + reason);
    zemThrowRcCore(rc);
  }
  zemAddText(element, text.toUString().c_str());
}

void zemTestPrintMessage(const PYLMSG_3& message, std::ostream* debug) {
  ZemFmtCache& cache = zemGetFmtCache();
  const std::string formatName = zemTestFormatName(message);
  const VobId id = VobDataDefDomain::getInstance().parseId(wide(formatName));
  const ZemCachedFmtPtr format = cache.getFormat(id, nullptr);
  const uint32_t length = message.MsgLen > 0 ? static_cast<uint32_t>(message.MsgLen) : 0;
  ZemDataBuffer data(static_cast<char*>(message.MsgBuffer.pBuffer), length, length);
  if (debug != nullptr) {
    *debug << "Input message:\n--------------\n";
    vobDumpHex(*debug, message.MsgBuffer.pBuffer, length);
    *debug << "\n\nDebug output:\n-------------\n";
  }
  VobRc rc;
  const ZemDcObjectRef parsed =
      ZemDcMdr::get().parse(rc, VobFastHeapRef(), format, data, ZemEncoding(), debug, 0, nullptr);
  if (rc.isError()) zemThrowRcCore(rc);
  std::ostream& out = debug != nullptr ? *debug : std::cout;
  if (debug != nullptr) out << "\n\nParsed message:\n---------------\n\n";
  VobStdOutputStream stream(out);
  if (!parsed.hasValue()) {
    out << "<ParsedMessage/>" << std::endl;
  } else if (auto* raw = static_cast<ZemDcRawField*>(parsed->cast(ZEMDC_RAWFIELD))) {
    std::unique_ptr<xercesc::DOMDocument, DocRelease> document(zemCreateDoc(u"ParsedMessage"));
    ZemTestPrinter printer(ZemDcRef<ZemDcRawField>(raw), document->getDocumentElement());
    raw->getDataDef().accept(printer);
    vobWriteNode(document.get(), stream, kTreeWriteOptions, nullptr);
  } else if (auto* xml = static_cast<ZemDcXmlDoc*>(parsed->cast(ZEMDC_XMLDOC))) {
    vobWriteNode(xml->getDocument(), stream, kDocumentWriteOptions, nullptr);
  }
  out.flush();
}
