/*
 * Turns one child and its cardinality into pieces of a content model, adding them to the caller's
 * list without separators or parentheses. The unordered form names the child once and ignores its
 * range, while the ordered form repeats the name with the marks "?", "*" and "+".
 */
#include "vobdom/raw_names.h"
#include "vobtool/dtd_generator.h"

namespace {

std::u16string xmlName(const std::u16string& name) {
  const VobUniString converted = vobRawToXmlName(VobUniString(name));
  return std::u16string(converted.data(), converted.length());
}

// count copies of the child's XML name, each followed by the mark.
void append(std::vector<std::u16string>& pieces, const VobDtdChild& child, int64_t count,
            char16_t mark) {
  // Ranges that start at 0 ask for zero copies, which adds nothing.
  if (count <= 0) return;
  std::u16string piece = xmlName(child.name);
  if (mark) piece += mark;
  for (int64_t i = 0; i < count; ++i) pieces.push_back(piece);
}

}  // namespace

void VobDtdUnorderedFormatter::expand(std::vector<std::u16string>& pieces,
                                      const VobDtdChild& child) const {
  append(pieces, child, 1, 0);
}

void VobDtdOrderedFormatter::expand(std::vector<std::u16string>& pieces,
                                    const VobDtdChild& child) const {
  const int64_t lb = child.cardinality.lbound();
  const int64_t ub = child.cardinality.ubound();
  const int64_t limit = m_limit;
  // A limit of 0 means that names are repeated without bound.
  const auto cuts = [limit](int64_t bound) { return limit != 0 && limit < bound; };
  if (lb == ub) {
    // For 3..3 the result is a a a, or a+ with a limit of 2.
    if (cuts(lb)) return append(pieces, child, 1, u'+');
    return append(pieces, child, lb, 0);
  }
  if (child.cardinality.isUnbounded()) {
    if (lb == 0) return append(pieces, child, 1, u'*');
    // From 3 upwards: a a a+, or a a+ with a limit of 2.
    append(pieces, child, (cuts(lb) ? limit : lb) - 1, 0);
    return append(pieces, child, 1, u'+');
  }
  if (cuts(ub)) {
    // For 1..5 with a limit of 3: a a? a*. For 4..6 with a limit of 2, the lines below give a a+.
    if (limit > lb) {
      append(pieces, child, lb, 0);
      append(pieces, child, limit - lb - 1, u'?');
      return append(pieces, child, 1, u'*');
    }
    append(pieces, child, limit - 1, 0);
    return append(pieces, child, 1, u'+');
  }
  // For 1..3 without a limit: a a? a?.
  append(pieces, child, lb, 0);
  append(pieces, child, ub - lb, u'?');
}
