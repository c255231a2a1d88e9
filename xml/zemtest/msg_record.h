// The message record zemtest fills and hands around, and the format name of
// a message.
#pragma once

#include <cstddef>
#include <string>

#include "pyl/pyl.h"

// The record every source and connection starts from: version 3, the
// profile defaults (-2) in the words that take one, no data, no ids.
void zemTestInitMsg(PYLMSG_3& message);

// The format name: FormatName up to its first NUL when Format is -1, else
// "pylMsg" and the format number in at least eight digits.
std::string zemTestFormatName(const PYLMSG_3& message);

// Format -1 and FormatName the name, cut to the field's 132 bytes.
void zemTestSetFormatName(PYLMSG_3& message, const std::string& name);

// Points the message at the data (not copied); a library buffer the record
// held is freed first.
void zemTestSetData(PYLMSG_3& message, const void* data, size_t length);
