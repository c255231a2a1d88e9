// ZemParser: the actor that reads a record message into record containers.
// It owns the parse raw context with the reader over the input and writes
// the position dumps of the debug stream: a readable excerpt of the input
// around the bytes an item took.
#pragma once
#include <cstdint>
#include <string>

#include "zemfmt/actor.h"
#include "zemfmt/raw_field.h"
#include "zemfmt/reader.h"
#include "zemmdr_export.h"
#include "zemutil/encoding.h"

// The raw context of a parse: converter, byte order and the reader, which
// is also the stopper manager.
class ZEMMDR_EXPORT ZemRawParseContext : public ZemRawContext {
 public:
  ZemRawParseContext(ZemActor& actor, const ZemDataBuffer& input);
  ~ZemRawParseContext() override;

  ZemRawStopperMgr* getStopperMgr() override { return &reader_; }
  ZemReader& getReader() { return reader_; }
  const ZemReader& getReader() const { return reader_; }

 private:
  ZemReader reader_;
};

class ZEMMDR_EXPORT ZemParser : public ZemIOActor {
 public:
  // The input (kept by address) outlives the parser; so do the debug stream
  // and the heaps.
  ZemParser(ZemDataBuffer& input, std::ostream* debug, const VobFastHeapRef& containerHeap,
            const VobFastHeapRef& heap);
  ~ZemParser() override;

  // The reader of the raw context (built on first use).
  ZemReader& getReader();
  ZemReader* reader() override { return &getReader(); }

  // Reads the root's definition from the input at the read position, in
  // the encoding given or else the definition's code page and byte order.
  void parse(const ZemDcRef<ZemDcRawField>& root, const ZemEncoding* encoding);
  void visitGroup(const VobGroupDef* def) override;
  void visitString(const VobStringDef* def) override;
  void visitNumber(const VobNumberDef* def) override;
  void visitDateTime(const VobDateTimeDef* def) override;
  void visitBinary(const VobBinaryDef* def) override;

  // describe, then "\nCurrent raw format position: '<position>'" once the
  // raw context exists.
  std::string describe() const override;
  // The action path, then a dump of the last `length` bytes read (none when
  // the length is negative or beyond the position).
  std::string describeRead(int32_t length) const override;
  // The input around [start, end): a header line, an excerpt with "..."
  // where bytes are left out, and a line of "~" under the range. Empty
  // without a debug stream; never reads outside the input.
  std::string dumpPosition(uint32_t start, uint32_t end) const;
  // A line break and the dump, to the debug stream when there is one.
  void logPosition(uint32_t start, uint32_t end) const;

 protected:
  ZemRawContext* createRawContext() override;

 private:
  const ZemRawParseContext* parseContext() const;
};

// The printable form of a byte: itself from 0x20 to 0x7E, a C escape for
// bytes 7 to 13, "\xHH" otherwise.
ZEMMDR_EXPORT std::string zemEscapeByte(unsigned char byte);
// At most about `width` characters of the bytes: the front and the back
// half, joined by "..." when they do not fit.
ZEMMDR_EXPORT std::string zemFormatExcerpt(const char* bytes, uint32_t count, uint32_t width);
