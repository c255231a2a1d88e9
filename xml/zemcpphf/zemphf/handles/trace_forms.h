// The forms in which trace lines show the object API's values. Printing
// never raises: a text that does not convert is shown as "NULL".
#pragma once

#include <ostream>

#include "handles/secret_name.h"
#include "zemphf/zem_date.h"
#include "zemphf/zem_duration.h"
#include "zemphf/zem_qname.h"
#include "zemphf/zem_range.h"
#include "zemphf/zem_str.h"
#include "zemphf/zem_types.h"

class ZemDataBuffer;

namespace zemphf {

void printStr(std::ostream& os, const ZemStr& text);
void printRange(std::ostream& os, const ZemRange& range);
void printQName(std::ostream& os, const ZemQName& name);
void printDuration(std::ostream& os, const ZemDuration& duration);
void printDate(std::ostream& os, const ZemDateEx& date);
void printBuffer(std::ostream& os, const ZemDataBuffer& buffer);

// Streams any of the forms above: os << form(value).
template <typename T, void (*P)(std::ostream&, const T&)>
struct Shown {
  const T& value;
  friend std::ostream& operator<<(std::ostream& os, const Shown& shown) {
    P(os, shown.value);
    return os;
  }
};

inline Shown<ZemStr, printStr> form(const ZemStr& v) { return {v}; }
inline Shown<ZemRange, printRange> form(const ZemRange& v) { return {v}; }
inline Shown<ZemQName, printQName> form(const ZemQName& v) { return {v}; }
inline Shown<ZemDuration, printDuration> form(const ZemDuration& v) { return {v}; }
inline Shown<ZemDateEx, printDate> form(const ZemDateEx& v) { return {v}; }
inline Shown<ZemDataBuffer, printBuffer> form(const ZemDataBuffer& v) { return {v}; }

// A value as shown, or the mask when it is a secret: os << masked(secret, form(value)).
template <typename T>
struct Masked {
  bool secret;
  const T& shown;
  friend std::ostream& operator<<(std::ostream& os, const Masked& m) {
    if (m.secret) return os << SECRET_MASK;
    return os << m.shown;
  }
};

template <typename T>
Masked<T> masked(bool secret, const T& shown) {
  return {secret, shown};
}

}  // namespace zemphf
