// ZemFormatter: the actor that writes a tree of record containers as a
// record message. Its raw context holds the writer over the output; a
// formatter made from another context writes in that context's code page
// and byte order (syntax objects encode their stopper bytes this way).
#pragma once
#include "zemfmt/actor.h"
#include "zemfmt/raw_field.h"
#include "zemfmt/writer.h"
#include "zemmdr_export.h"
#include "zemutil/encoding.h"

class ZEMMDR_EXPORT ZemRawFormatContext : public ZemRawContext {
 public:
  ZemRawFormatContext(ZemActor& actor, ZemDataBuffer& output);
  ~ZemRawFormatContext() override;

  ZemWriter& getWriter() { return writer_; }

 private:
  ZemWriter writer_;
};

class ZEMMDR_EXPORT ZemFormatter : public ZemIOActor {
 public:
  // The output (kept by address) outlives the formatter; so do the heaps.
  ZemFormatter(ZemDataBuffer& output, const VobFastHeapRef& containerHeap,
               const VobFastHeapRef& heap);
  // Writes with a copy of the parent context's converter and its byte order.
  ZemFormatter(ZemRawContext& parent, ZemDataBuffer& output, const VobFastHeapRef& containerHeap,
               const VobFastHeapRef& heap);
  ~ZemFormatter() override;

  // Writes the container's definition from the first byte of the output.
  void format(const ZemDcRef<ZemDcRawField>& valueToFormat, const ZemEncoding* encoding);
  ZemWriter& getWriter();
  ZemWriter* writer() override { return &getWriter(); }

  // Output bytes [from, to) only mark the place of an absent optional
  // item (a delimiter): at the end of the record they are left out, since
  // nothing after them needs the place kept and reading them back would
  // find an item there. Adjacent marks join.
  void markPlaceOnly(uint32_t from, uint32_t to);
  // Whether the last bytes written only mark the place of an absent item.
  bool endsWithPlaceOnly();
  // The record's length: what was written, less the place marks it ends with.
  uint32_t recordLength();

  void visitGroup(const VobGroupDef* def) override;
  void visitString(const VobStringDef* def) override;
  void visitNumber(const VobNumberDef* def) override;
  void visitDateTime(const VobDateTimeDef* def) override;
  void visitBinary(const VobBinaryDef* def) override;

 protected:
  ZemRawContext* createRawContext() override;

 private:
  uint32_t placeFrom_ = 0;
  uint32_t placeTo_ = 0;
};
