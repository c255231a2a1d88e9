// The stored theme of a message or transaction: a theme-query result of
// the messaging core (a header and typed sections) kept as bytes, with the
// shape of a PYLBUFFER so a transaction can hand it out as one.
#pragma once

#include <cstdint>
#include <vector>

#include "pyl/pyl.h"
#include "yixfw320_export.h"

namespace yixfwk {
class ByteReader;
}
class yixETEArray;

// Section types of a stored theme.
inline constexpr uint32_t kYixThemeIdSection = 1;
inline constexpr uint32_t kYixWorkflowSection = 4;
inline constexpr uint32_t kYixEteSection = 8;
inline constexpr uint32_t kYixTrailerSection = 16;
inline constexpr uint32_t kYixBusinessNameSize = 133;

class YIXFW320_EXPORT yixVelaCommonData {
 public:
  yixVelaCommonData() = default;

  // Length of the encoded form: the theme and its length word.
  uint32_t getDataSize() const { return static_cast<uint32_t>(theme_.size()) + 4; }
  void encode(std::vector<uint8_t>& out) const;
  // -1 (and no theme) when the length word or a section header points past
  // the bytes that remain.
  int decode(yixfwk::ByteReader& in);

  // Replaces the stored bytes with the theme of handle (nothing for 0).
  int decodeVelaTheme(HPYL connection, HTHEME theme, bool responseSide);
  // Builds a theme for a put from the stored bytes (when *theme is 0) and
  // merges the trailers of each end-to-end item into it.
  int encodeVelaTheme(HPYL connection, HTHEME* theme, bool responseSide,
                      const yixETEArray* ete) const;
  // The business service (true) or component name of the first workflow
  // section into a 133-byte text; false and an empty text when none.
  bool getVelaBusiness(bool service, char* text) const;

  // The theme as status, length and data; valid while the object lives.
  PYLBUFFER* getBuffer();
  const std::vector<uint8_t>& bytes() const { return theme_; }
  // -1 when the bytes are not a well-formed theme-query result.
  int setBytes(const uint8_t* bytes, uint32_t length);

 private:
  std::vector<uint8_t> theme_;
  PYLBUFFER view_{};
};
