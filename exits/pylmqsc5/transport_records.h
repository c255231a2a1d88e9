// The core's transport records, turned into the exit's message and back.
#pragma once

#include <string>

#include "message_record.h"
#include "pyl/pyl_message.h"
#include "pyl/pyl_options.h"
#include "pyl/pyl_transport.h"
#include "transport_fields.h"

namespace mqsc {

using exitcommon::fieldText;

// The message a put sends: identifiers from the put options (or the
// record's identifier as correlation identifier), attributes, reply-to when
// the record carries one, the first subject, the put time. A new message
// identifier unless the options give one.
// The message views the record's data.
PutMessage messageOfPut(const PYLPUTOPT* options, const PYLXPUTREC& record);

// Every out field of the get record but the data: identifiers, attributes,
// reply-to, format name, put time, the subject style and subject in the
// first result word and the result area, the backout count in the second.
void fillGetRecord(const MessageHeader& message, uint32_t length, PYLXGETREC& record);

}  // namespace mqsc
