// ZemDataCore: the one door through which the field layer turns message
// bytes into field trees, creates empty messages, writes DOM nodes as XML
// and obtains the assignments and definitions that only the record support
// has. The record-format library implements it (bound at run time through
// its C entry point zemGetDcMdr); ZemDcStandaloneXml is the built-in
// implementation for documents without a stored definition.
#pragma once
#include <cstdint>
#include <ostream>

#include <xercesc/util/XercesDefs.hpp>
#include "vobutil/fast_heap.h"
#include "vobutil/rc.h"
#include "vobutil/uni_string.h"

#include "zem_export.h"
#include "zemdata/object.h"

XERCES_CPP_NAMESPACE_BEGIN
class DOMNode;
XERCES_CPP_NAMESPACE_END
class ZemDataBuffer;
class ZemEncoding;
class ZemDcAssignment;
class ZemDcDefinition;
class ZemDcXmlUnionMember;

// Option bits of parse and createObject.
struct ZemDataCoreOptions {
  static constexpr uint32_t ARRAY_ROOT = 0x8;       // createObject: a repeating root element
  static constexpr uint32_t ROOT_ELEMENT = 0x20;    // createObject: the root element
  static constexpr uint32_t NO_NAMESPACES = 0x200;  // root name taken without namespace
  static constexpr uint32_t STANDALONE = 0x400;     // standalone XML acceptable
  static constexpr uint32_t RECORDS = 0x800;        // records asked for
  static constexpr uint32_t SUPPORT_MASK = STANDALONE | RECORDS;
};

class ZEM_EXPORT ZemDataCore {
 public:
  ZemDataCore() = default;
  ZemDataCore(const ZemDataCore&) = default;
  ZemDataCore& operator=(const ZemDataCore&) = default;
  virtual ~ZemDataCore();

  // The implementation in use. The first call binds the record library
  // when it can be loaded, else the standalone implementation; the choice
  // lasts for the life of the process.
  static ZemDataCore& get();

  // A field tree for the message in data; null with the failure in rc.
  // name is read and rewritten by the implementation; log receives the
  // record engine's failure entries when given.
  virtual ZemDcObjectRef parse(VobRc& rc, const VobFastHeapRef& heap, VobUniString& name,
                               const ZemDataBuffer& data, const ZemEncoding& encoding,
                               std::ostream* log, uint32_t options, ZemEncoding* usedEncoding) = 0;
  // An empty message named by name (and nsUri); null with the failure in rc.
  virtual ZemDcObjectRef createObject(VobRc& rc, const VobFastHeapRef& heap, VobUniString& name,
                                      const VobUniString& nsUri, uint32_t options) = 0;
  // The node as XML text into out; formatName names a stored definition or
  // is empty. Failures are raised.
  virtual void writeXml(const XERCES_CPP_NAMESPACE::DOMNode* node, const VobUniString& formatName,
                        ZemDataBuffer& out, const ZemEncoding& encoding, uint32_t options) = 0;
  // The assignment of a record source into an XML target.
  virtual ZemRef<ZemDcAssignment> getXmlFromRawAssignment(VobRc& rc,
                                                          const ZemRef<ZemDcDefinition>& target,
                                                          const ZemRef<ZemDcDefinition>& source,
                                                          uint32_t options) = 0;
  // The assignment into a record target.
  virtual ZemRef<ZemDcAssignment> getRawAssignment(VobRc& rc, const ZemRef<ZemDcDefinition>& target,
                                                   const ZemRef<ZemDcDefinition>& source,
                                                   uint32_t options) = 0;
  // The definition of one member of an XML union.
  virtual ZemRef<ZemDcDefinition> getUnionMemberDef(const ZemDcXmlUnionMember& member) = 0;
};

// The record library's entry point: its ZemDataCore, which it keeps for the
// life of the process, or null.
extern "C" {
typedef ZemDataCore* (*ZemGetDcMdrFunction)();
}
inline constexpr const char* ZEM_MDR_LIBRARY = "zemmdr";
inline constexpr const char* ZEM_MDR_ENTRY = "zemGetDcMdr";

// Standalone XML documents only. Records, stored definitions and the
// record assignments fail with 20020 "MDR support is not available.".
class ZEM_EXPORT ZemDcStandaloneXml : public ZemDataCore {
 public:
  ZemDcStandaloneXml() = default;
  ~ZemDcStandaloneXml() override;

  // The process-wide instance.
  static ZemDcStandaloneXml& get();

  // Without STANDALONE: 20020 in rc and name untouched. Otherwise name
  // becomes empty and the text is parsed into a standalone document.
  ZemDcObjectRef parse(VobRc& rc, const VobFastHeapRef& heap, VobUniString& name,
                       const ZemDataBuffer& data, const ZemEncoding& encoding, std::ostream* log,
                       uint32_t options, ZemEncoding* usedEncoding) override;
  // An empty document whose root element is name (in nsUri unless
  // NO_NAMESPACES); ARRAY_ROOT gives a repeating root element over it,
  // ROOT_ELEMENT the root element, neither the document. name becomes
  // empty.
  ZemDcObjectRef createObject(VobRc& rc, const VobFastHeapRef& heap, VobUniString& name,
                              const VobUniString& nsUri, uint32_t options) override;
  // A non-empty formatName raises 20020.
  void writeXml(const XERCES_CPP_NAMESPACE::DOMNode* node, const VobUniString& formatName,
                ZemDataBuffer& out, const ZemEncoding& encoding, uint32_t options) override;
  // These three raise 20020: only the record library has record
  // definitions and union member definitions.
  ZemRef<ZemDcAssignment> getXmlFromRawAssignment(VobRc& rc, const ZemRef<ZemDcDefinition>& target,
                                                  const ZemRef<ZemDcDefinition>& source,
                                                  uint32_t options) override;
  ZemRef<ZemDcAssignment> getRawAssignment(VobRc& rc, const ZemRef<ZemDcDefinition>& target,
                                           const ZemRef<ZemDcDefinition>& source,
                                           uint32_t options) override;
  ZemRef<ZemDcDefinition> getUnionMemberDef(const ZemDcXmlUnionMember& member) override;

 private:
  // True with STANDALONE; otherwise 20020 in rc.
  static bool checkOpt(VobRc& rc, uint32_t options);
};
