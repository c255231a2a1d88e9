// ZemDcMdr: the process-wide factory of containers that follow a stored
// message-format definition, and the field layer's ZemDataCore once the
// layer binds this library (zemGetDcMdr). Given a format by name or as a
// cached format it parses a message into a container or creates an empty
// one; every request that needs no definition goes to the field layer's
// standalone XML support. Record definitions give record containers, XML
// document definitions documents bound to them (ZemDcXmlDocMdr); option
// RECORDS recognises the format of a message whose name is empty or
// missing (ZemMsgRecognizer).
#pragma once
#include <ostream>

#include "vobmf/data_def.h"
#include "vobutil/rc.h"
#include "zemdata/data_core.h"
#include "zemfmt/cached_fmt.h"
#include "zemmdr_export.h"

class ZemCachedFmtData;
class ZemDcComplexType;

class ZEMMDR_EXPORT ZemDcMdr : public ZemDataCore {
 public:
  ZemDcMdr() = default;
  ~ZemDcMdr() override;

  // The process-wide factory, built on first use.
  static ZemDcMdr& get();

  // The message parsed by the format; a null format parses standalone XML.
  // A record definition is parsed with options 0. Errors of the parse go to
  // rc (null returned); the internal error 21020 is raised.
  ZemDcObjectRef parse(VobRc& rc, const VobFastHeapRef& heap, const ZemCachedFmtPtr& format,
                       const ZemDataBuffer& data, const ZemEncoding& encoding, std::ostream* log,
                       uint32_t options, ZemEncoding* usedEncoding);
  // By format name: the name is trimmed and the trimmed name stored back.
  // STANDALONE without RECORDS parses standalone XML; an empty name without
  // RECORDS is 20306 "Empty formatName passed."; a missing format leaves
  // the repository's error attached to rc.
  ZemDcObjectRef parse(VobRc& rc, const VobFastHeapRef& heap, VobUniString& name,
                       const ZemDataBuffer& data, const ZemEncoding& encoding, std::ostream* log,
                       uint32_t options, ZemEncoding* usedEncoding) override;

  // An empty container of the format (ARRAY_ROOT: a record root as array).
  ZemDcObjectRef createObject(VobRc& rc, const VobFastHeapRef& heap, const ZemCachedFmtPtr& format,
                              uint32_t options);
  // By format name; STANDALONE without RECORDS, or STANDALONE with an
  // unknown or malformed name, creates a standalone document.
  ZemDcObjectRef createObject(VobRc& rc, const VobFastHeapRef& heap, VobUniString& name,
                              const VobUniString& nsUri, uint32_t options) override;

  // An empty formatName writes the node as it is; a named format must be an
  // XML document definition (else 20310 "Definition should be
  // XmlDocument."). Failures are raised.
  void writeXml(const XERCES_CPP_NAMESPACE::DOMNode* node, const VobUniString& formatName,
                ZemDataBuffer& out, const ZemEncoding& encoding, uint32_t options) override;

  ZemRef<ZemDcAssignment> getXmlFromRawAssignment(VobRc& rc, const ZemRef<ZemDcDefinition>& target,
                                                  const ZemRef<ZemDcDefinition>& source,
                                                  uint32_t options) override;
  ZemRef<ZemDcAssignment> getRawAssignment(VobRc& rc, const ZemRef<ZemDcDefinition>& target,
                                           const ZemRef<ZemDcDefinition>& source,
                                           uint32_t options) override;
  ZemRef<ZemDcDefinition> getUnionMemberDef(const ZemDcXmlUnionMember& member) override;

  // The container type of the definition's containers.
  static const ZemDcComplexType& getType(const VobDataDef& def);

  // Validates the definition and returns its prepared data (owned by the
  // caller). Failures go to rc, null returned; internal errors are raised.
  ZemCachedFmtData* validate(VobRc& rc, const VobDataDef& def);
};

extern "C" {
// The factory as the field layer's ZemDataCore; null when it cannot be
// built. Looked up by name.
ZEMMDR_EXPORT ZemDataCore* zemGetDcMdr();
}
