// A document of plain elements whose every leaf holds text, laid out once:
// the UTF-8 bytes between the leaves' texts as vobWriteFlatDocument writes
// them, so that a write only adds the texts, each byte of them escaped and
// encoded through a table made for one single-byte code page.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vobdom/flat_writer.h"
#include "vobdom_export.h"
#include "vobutil/output_stream.h"

class VOBDOM_EXPORT VobFlatTemplate {
 public:
  // The layout of the elements' document (their texts do not count) for
  // texts that are bytes of the single-byte code page whose units
  // `byteUnits` gives (256), or null unless the options and encoding give
  // a UTF-8 target written without references (the one
  // vobWriteFlatDocument writes itself), the names write as UTF-8 and
  // every byte's unit is a character.
  static std::unique_ptr<VobFlatTemplate> make(const std::vector<VobFlatElement>& elements,
                                               uint32_t root, uint32_t options,
                                               const char* encoding, const char16_t* byteUnits);
  ~VobFlatTemplate();
  VobFlatTemplate(const VobFlatTemplate&) = delete;
  VobFlatTemplate& operator=(const VobFlatTemplate&) = delete;

  // The leaves, in the order their texts are written.
  const std::vector<uint32_t>& leaves() const { return leaves_; }
  // The most bytes write() touches for these texts (texts[i] the text of
  // leaves()[i]).
  size_t room(const std::string_view* texts) const;
  // Writes the document into `out`, which has room() bytes, and returns
  // how many it wrote: the same bytes as vobWriteFlatDocument of the
  // elements with those texts. Texts must not be empty.
  size_t write(const std::string_view* texts, char* out) const;
  // The same written to a stream.
  void write(const std::string_view* texts, VobOutputStream& stream) const;
  // Where a write in parts stands: the next leaf, and whether the
  // document is whole.
  struct Part {
    size_t leaf = 0;
    bool done = false;
  };
  // Writes on from `part` into `out`, which has `room` bytes, as far as
  // the room takes the most each leaf's piece and text may touch, and
  // moves `part` on; returns how many bytes it wrote. The parts one after
  // the other are the bytes write() writes.
  size_t writePart(const std::string_view* texts, Part& part, char* out, size_t room) const;
  // The room writePart needs to move on from `part`.
  size_t partRoom(const std::string_view* texts, const Part& part) const;
  // The room for a write in parts to start with: the whole document
  // where no text byte takes more than one, with little to spare.
  size_t startSize(const std::string_view* texts) const;
  // The encoding name vobWriteFlatDocument returns for the document.
  const std::u16string& encodingName() const { return encoding_; }
  // The memory the layout holds.
  size_t bytes() const;

 private:
  VobFlatTemplate();
  char* putText(char* at, std::string_view text) const;
  // writePart, or without bounds the whole document.
  template <bool kBounded>
  size_t writeFrom(const std::string_view* texts, Part& part, char* out, size_t room) const;

  std::vector<uint32_t> leaves_;
  // The pieces one after the other, with room to read a block past the
  // last: piece i goes before the text of leaf i, the last after them all.
  std::string pieces_;
  std::vector<uint32_t> pieceEnds_;
  std::u16string encoding_;
  // Each byte as the document writes it (its reference or its UTF-8),
  // at most 7 bytes, and the length.
  struct ByteForm {
    char bytes[7];
    uint8_t length;
  };
  std::array<ByteForm, 256> forms_{};
  size_t longestForm_ = 1;
  // Runs of ASCII bytes that the table leaves are copied as they are.
  struct Runs;
  std::unique_ptr<const Runs> runs_;
};
