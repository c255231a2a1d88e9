// ZemGenFiller: fills an empty record container with sample values, so that
// a tool can write a complete sample message of a record format. The caller
// makes the container, owns a counter (the message-generation service
// starts it at 1) and lets the definition accept a filler on the root;
// successive numbers, binaries and strings differ by the counter.
#pragma once
#include <cstdint>
#include <string>

#include "vobmf/data_def.h"
#include "vobmf/xml_doc_def.h"
#include "zemdata/interfaces.h"
#include "zemmdr_export.h"

class ZEMMDR_EXPORT ZemGenError {
 public:
  ZemGenError() = default;
  explicit ZemGenError(std::string message) : message_(std::move(message)) {}
  ZemGenError(const ZemGenError& other) = default;
  ZemGenError& operator=(const ZemGenError& other) = default;
  ~ZemGenError() = default;

  const char* what() const { return message_.c_str(); }

 private:
  std::string message_;
};

class ZEMMDR_EXPORT ZemGenFiller : public VobVisitor {
 public:
  // Both are kept by reference; the field is counted.
  ZemGenFiller(const ZemDcRef<ZemDcField>& field, uint32_t& counter);
  ZemGenFiller(const ZemGenFiller& other);
  ZemGenFiller& operator=(const ZemGenFiller&) = delete;
  virtual ~ZemGenFiller();

  // Variants and plain primitives: ZemGenError "Internal error".
  void visitDef(const VobDataDef* def) override;
  // The field's XML document gets a sample document of the definition
  // (zemGenerateXml); its errors pass unchanged.
  void visitXmlDoc(const VobXmlDocDef* def) override;
  void visitGroup(const VobGroupDef* def) override;
  void visitNumber(const VobNumberDef* def) override;
  void visitDateTime(const VobDateTimeDef* def) override;
  void visitBinary(const VobBinaryDef* def) override;
  void visitString(const VobStringDef* def) override;

 private:
  // The first listed value of a primitive, when it lists any; true when
  // it was set.
  bool setFirstListedValue(const VobPrimitiveDef& def);
  void set(const ZemDcObjectRef& value);

  uint32_t& counter_;
  ZemDcRef<ZemDcField> field_;
};
