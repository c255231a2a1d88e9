// A record library for the binding tests, built as libzemmdr.so in four
// variants: ZEM_TEST_MDR_OK answers with a data core whose results say
// which call made them; ZEM_TEST_MDR_NULL returns no data core;
// ZEM_TEST_MDR_THROWS raises from its entry point; ZEM_TEST_MDR_NO_ENTRY
// exports no entry point at all.
#include <cstring>

#include "vobutil/error.h"
#include "zemdata/data_core.h"
#include "zemdata/definition.h"
#include "zemdata/field_path.h"
#include "zemdata/interfaces.h"
#include "zemdata/string_value.h"
#include "zemutil/data_buffer.h"

namespace {

ZemDcObjectRef text(const std::string& value) {
  return zemDcCreate<ZemDcString>(VobFastHeapRef(), VobUniString(value.c_str()));
}

// Sets its target to its own name.
class NamedAssignment : public ZemDcAssignment {
 public:
  explicit NamedAssignment(const char* name) : name_(name) {}
  void assign(VobRc& rc, const ZemDcObjectRef& target, const ZemDcObjectRef&,
              uint32_t options) const override {
    ZemDcSettable::set(rc, target, text(name_), options);
  }

 private:
  const char* name_;
};

class TestRecordCore : public ZemDataCore {
 public:
  // Standalone-only parses go to the standalone implementation, as the
  // real record library does; record parses give "parsed <data>".
  ZemDcObjectRef parse(VobRc& rc, const VobFastHeapRef& heap, VobUniString& name,
                       const ZemDataBuffer& data, const ZemEncoding& encoding, std::ostream* log,
                       uint32_t options, ZemEncoding* usedEncoding) override {
    if ((options & ZemDataCoreOptions::SUPPORT_MASK) == ZemDataCoreOptions::STANDALONE)
      return ZemDcStandaloneXml::get().parse(rc, heap, name, data, encoding, log, options,
                                             usedEncoding);
    name = VobUniString("record");
    return text("parsed " + std::string(data.getBuffer(), data.getDataLen()));
  }
  ZemDcObjectRef createObject(VobRc&, const VobFastHeapRef&, VobUniString& name,
                              const VobUniString&, uint32_t) override {
    return text("created " + name.toString());
  }
  void writeXml(const XERCES_CPP_NAMESPACE::DOMNode*, const VobUniString& formatName,
                ZemDataBuffer& out, const ZemEncoding&, uint32_t) override {
    const std::string written = "<" + formatName.toString() + "/>";
    out.extendBuffer(static_cast<uint32_t>(written.size()));
    std::memcpy(out.getBuffer(), written.data(), written.size());
    out.setDataLen(static_cast<uint32_t>(written.size()));
  }
  ZemRef<ZemDcAssignment> getXmlFromRawAssignment(VobRc&, const ZemRef<ZemDcDefinition>&,
                                                  const ZemRef<ZemDcDefinition>&,
                                                  uint32_t) override {
    return ZemRef<ZemDcAssignment>(new NamedAssignment("xml from record"));
  }
  ZemRef<ZemDcAssignment> getRawAssignment(VobRc&, const ZemRef<ZemDcDefinition>&,
                                           const ZemRef<ZemDcDefinition>&, uint32_t) override {
    return ZemRef<ZemDcAssignment>(new NamedAssignment("record"));
  }
  ZemRef<ZemDcDefinition> getUnionMemberDef(const ZemDcXmlUnionMember&) override {
    return ZemDcDefinition::get(ZEMDC_STRING);
  }
};

}  // namespace

#if !defined(ZEM_TEST_MDR_NO_ENTRY)
extern "C" __attribute__((visibility("default"))) ZemDataCore* zemGetDcMdr() {
#if defined(ZEM_TEST_MDR_NULL)
  return nullptr;
#elif defined(ZEM_TEST_MDR_THROWS)
  vobRaise(VOB_RC(VOBRC_SHLIB_ERROR), 0, VobError::ERROR,
           {"zemGetDcMdr", __LINE__, "test_record_library", "$Revision: 1.1 $"},
           "the test record library refuses");
#else
  static TestRecordCore core;
  return &core;
#endif
}
#endif

// Tells the tests which library they reached.
extern "C" __attribute__((visibility("default"))) const char* zemTestRecordLibrary() {
  return "test record library";
}
