// Record definitions made in memory and the runs of the record road over
// them, shared by the tests of the raw items.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "vela_test/trace_capture.h"
#include "vobmf/def_domains.h"
#include "vobmf/group_def.h"
#include "vobmf/primitive_def.h"
#include "zemdata/binary_value.h"
#include "zemdata/string_value.h"
#include "zemfmt/format_handling.h"
#include "zemfmt/raw_error.h"
#include "zemfmt/raw_primitive.h"
#include "zemutil/data_buffer.h"
#include "zemutil/encoding.h"

namespace zemtest {

// Ids are written as text such as ":fmt:S" and parsed by the shared definition domain, so tests
// can compare or reuse them by name.
inline VobId formatId(const char16_t* text) {
  return VobDataDefDomain::getInstance().parseId(text);
}

// Definitions made in memory; the builder keeps them alive.
struct Defs {
  // Holds one counted reference per definition. The references handed out by make point at the
  // separately allocated objects, so they stay valid when this vector grows, but not after the
  // Defs object is gone.
  std::vector<VobCountRef<VobObjectImpl>> kept;

  // The new object goes into kept before anything else touches it, so it has an owner from the
  // start. Without an id the definition stays unnamed.
  template <typename Impl>
  Impl& make(const char16_t* id = nullptr) {
    kept.emplace_back(new Impl);
    auto& impl = static_cast<Impl&>(*kept.back());
    if (id) impl.setId(formatId(id));
    return impl;
  }
  VobStringDefImpl& string(VobRange width, const char16_t* id = u":fmt:S") {
    auto& def = make<VobStringDefImpl>(id);
    def.setWidth(width);
    return def;
  }
  VobBinaryDefImpl& binary(VobRange width, VobPrimitiveDefScope::Format format,
                           const char16_t* id = u":fmt:B") {
    auto& def = make<VobBinaryDefImpl>(id);
    def.setWidth(width);
    def.setFormat(format);
    return def;
  }
  // Implementations are what the builder configures, while the record road takes the public
  // handle. The handle is the peer of the implementation, so it is reached through the object and
  // not built anew.
  static const VobDataDef& handle(VobDataDefImpl& impl) {
    return *vobPtrCast<VobDataDef>(impl.getPeer());
  }
  static VobRestriction values(std::initializer_list<const char16_t*> list) {
    VobRestriction restriction;
    for (const char16_t* value : list) restriction.addValue(value);
    return restriction;
  }
};

inline ZemDataBuffer bytes(const std::string& data) {
  ZemDataBuffer buffer;
  // One byte more than the data is asked for, so empty data still requests storage. For "abc" the
  // request is 4 bytes and the data length set below is 3.
  buffer.extendBuffer(static_cast<uint32_t>(data.size()) + 1);
  if (!data.empty()) std::memcpy(buffer.getBuffer(), data.data(), data.size());
  buffer.setDataLen(static_cast<uint32_t>(data.size()));
  return buffer;
}

inline std::string text(const ZemDataBuffer& buffer) {
  // The length is passed along, so zero bytes inside a record survive. The "" stands in for a
  // buffer with no storage, whose data length has to be 0.
  return std::string(buffer.getBuffer() ? buffer.getBuffer() : "", buffer.getDataLen());
}

// A record of one definition read and written through the record road.
inline ZemDcRef<ZemDcRawField> parse(const VobDataDef& def, const std::string& data,
                                     const ZemEncoding& encoding = ZemEncoding()) {
  const ZemCachedFmtPtr format(new ZemCachedFmt(def));
  return ZemFormatHandling::parse(format, bytes(data), encoding, nullptr, 0, VobFastHeapRef(),
                                  nullptr);
}

inline std::string format(const ZemDcRef<ZemDcRawField>& tree,
                          const ZemEncoding& encoding = ZemEncoding()) {
  ZemDataBuffer out;
  ZemFormatHandling::format(tree, out, encoding, 0);
  return text(out);
}

inline ZemDcRef<ZemDcRawPrimitive> primitive(const ZemDcRef<ZemDcRawField>& tree) {
  return ZemDcRef<ZemDcRawPrimitive>(
      static_cast<ZemDcRawPrimitive*>(tree->cast(ZEMDC_RAWPRIMITIVE)));
}

inline std::u16string stringOf(const ZemDcRef<ZemDcRawField>& tree) {
  const ZemDcRef<ZemDcString> value(primitive(tree)->getValue().toObjectRef());
  return value ? value->getString().toUString() : u"<none>";
}

inline std::string binaryOf(const ZemDcRef<ZemDcRawField>& tree) {
  const auto value = primitive(tree)->getValue();
  auto* binary = value ? static_cast<ZemDcBinary*>(value->cast(ZEMDC_BINARY)) : nullptr;
  return binary
             ? std::string(reinterpret_cast<const char*>(binary->getData()), binary->getDataLen())
             : "<none>";
}

// A new tree of the definition holding the text as its value.
inline ZemDcRef<ZemDcRawField> treeWith(const VobDataDef& def, const std::u16string& value) {
  const ZemDcRef<ZemDcRawField> tree(ZemDcRawField::create(def, VobFastHeapRef(), false, false));
  VobRc rc;
  primitive(tree)->setString(rc, VobUniString(value), 0);
  // A refused value fails the test with its message but does not stop it: the tree is returned
  // either way.
  EXPECT_TRUE(rc.isOk()) << (rc.getMsg() ? rc.getMsg() : "");
  return tree;
}

// The message of the record error the call raises, or "" when none.
template <typename Call>
std::string errorOf(Call call, uint32_t* code = nullptr, std::string* definition = nullptr) {
  // Both out parameters are written only when an error is caught, and the definition only for a
  // record error. Exceptions of other types pass through to the test.
  try {
    call();
  } catch (const ZemRawError& error) {
    if (code) *code = error.getReturnCode();
    if (definition) *definition = error.getDefinition();
    return error.what();
  } catch (const VobErrorFull& error) {
    if (code) *code = error.getReturnCode();
    return error.what();
  }
  return std::string();
}

using vela_test::tracedBy;

}  // namespace zemtest
