// The elements of the in-flight document: one row per element with its
// form, the piece it belongs to, the record version the reader takes it
// from and its byte offset in that piece.
#pragma once

#include <cstdint>
#include <span>

namespace hoz {

enum class XmlForm { Number, Text, Theme };
enum class XmlPiece { Record, Extra, Header, Route, Flag };

struct XmlField {
  const char* name;
  XmlForm form;
  XmlPiece piece;
  uint32_t minVersion;
  uint32_t offset;
};

// The extra's fields as the table sees them: Node, Element, then
// EnvironmentType as a little-endian word.
inline constexpr uint32_t kExtraImageBytes = 133 + 133 + 4;

// "V", "SCP" and the record fields "ET" to "CON", in document order.
std::span<const XmlField> RecordFields();
// "SCV" and "SCN".
std::span<const XmlField> HeaderFields();
// The ten fields of a route; their names get the route number appended.
std::span<const XmlField> RouteFields();

}  // namespace hoz
