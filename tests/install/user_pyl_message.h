/* What the user's C programs over the messaging API share: a message
 * record whose header fields come from the put profile. */
#ifndef USER_PYL_MESSAGE_H
#define USER_PYL_MESSAGE_H

#include <string.h>

#include "pyl/pyl.h"

/* A version-3 message of the given format number; no data yet. */
static PYLMSG userMessage(int32_t format) {
  PYLMSG record;
  memset(&record, 0, sizeof record);
  record.Signature = PYLMSG_SIGNATURE;
  record.Version = PYLMSG_VERSION_3;
  record.Priority = record.Persistence = record.Feedback = PYL_FROM_PROFILE;
  record.Expiry = record.CodePage = record.Encoding = PYL_FROM_PROFILE;
  record.Format = format;
  return record;
}

#endif
