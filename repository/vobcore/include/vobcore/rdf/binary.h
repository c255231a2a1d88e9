// The binary stream form of RDF models: a plain concatenation of 32-bit
// little-endian numbers and counted UTF-8 texts, depth first. Reading
// checks every count against the bytes that arrive and raises
// VOBRC_INVALID_VALUE for input that ends early or holds an unknown kind.
#pragma once

#include <memory>

#include "vobcore/rdf/model.h"
#include "vobcore_export.h"
#include "vobutil/data_stream.h"

VOBCORE_EXPORT VobDataOutput& operator<<(VobDataOutput& out, const RdfId& id);
VOBCORE_EXPORT VobDataInput& operator>>(VobDataInput& in, RdfId& id);
// A value with its kind; reading creates it.
VOBCORE_EXPORT VobDataOutput& operator<<(VobDataOutput& out, const RdfValue* value);
VOBCORE_EXPORT VobDataInput& operator>>(VobDataInput& in, std::unique_ptr<RdfValue>& value);
// An object with its class byte; reading creates it.
VOBCORE_EXPORT VobDataOutput& operator<<(VobDataOutput& out, const RdfObject* object);
VOBCORE_EXPORT VobDataInput& operator>>(VobDataInput& in, std::unique_ptr<RdfObject>& object);
// A whole definition; reading replaces what the definition held.
VOBCORE_EXPORT VobDataOutput& operator<<(VobDataOutput& out, const Rdf& rdf);
VOBCORE_EXPORT VobDataInput& operator>>(VobDataInput& in, Rdf& rdf);
