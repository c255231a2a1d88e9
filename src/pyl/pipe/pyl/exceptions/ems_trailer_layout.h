// Where each field of an exception lives in the exception trailer: the
// table both the writer and the reader of the trailer follow.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "pyl/pyl_exception.h"

namespace pyl::ems {

// Header fields that are no field of the record.
inline constexpr uint32_t kHeaderLengthAt = 0;
inline constexpr uint32_t kHeaderAndTextsAt = 4;
inline constexpr uint32_t kUserDataLengthAt = 156;
inline constexpr uint32_t kFrontLengthAt = 164;
inline constexpr int kShortWidth = 4;
inline constexpr int kLongWidth = 8;

// End block offsets.
inline constexpr uint32_t kEndFlagsAt = 0;
inline constexpr uint32_t kEndTrailerLengthAt = 4;
inline constexpr uint32_t kEndBlockLengthAt = 8;
inline constexpr uint32_t kEndVersionAt = 12;
inline constexpr uint32_t kEndSignatureAt = 16;

// A 32-bit field of the record written as a number of the header.
struct NumberField {
  uint32_t headerOffset;
  int width;
  size_t recordOffset;
};

// A text field of the record: its length in the header, its characters
// among the texts (in table order). It counts only when the exception
// carries its part and, for the sub result's text, when the status has a
// sub result.
struct TextField {
  uint32_t lengthOffset;
  size_t recordOffset;
  uint32_t size;
  uint32_t part;       // PYLEXC_...
  uint32_t statusBit;  // 0, or the status bit the text needs
};

inline constexpr size_t kNumberCount = 20;
inline constexpr size_t kTextCount = 11;

std::span<const NumberField, kNumberCount> numberFields();
std::span<const TextField, kTextCount> textFields();

uint32_t readNumber(const PYLEXCEPTION& exception, const NumberField& field);
void storeNumber(PYLEXCEPTION& exception, const NumberField& field, uint32_t value);

// The record's characters of a text field.
const char* textOf(const PYLEXCEPTION& exception, const TextField& field);
char* textOf(PYLEXCEPTION& exception, const TextField& field);

// The length a text has in the trailer of this exception: up to its NUL,
// within the field and leaving room for the NUL; 0 for a part the
// exception does not carry.
uint32_t textLength(const PYLEXCEPTION& exception, const TextField& field);

// The bytes of user data the trailer carries: UserBufLen with the user
// data flag, when the buffer holds that many; else 0.
uint32_t userDataLength(const PYLEXCEPTION& exception);

}  // namespace pyl::ems
