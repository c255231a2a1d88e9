// Entry types of the messaging configuration and attribute-name numbers.
#pragma once

#include <cstdint>

// The kinds of directory entry; 0 selects the base table.
enum pylEntryType : int32_t {
  pylETBase = 0,
  pylETBusinessService = 1,
  pylETBusinessComponent = 2,
  pylETBusinessElement = 3,
  pylETBridge = 4,
  pylETMessageDescription = 5,
  pylETClient = 6,
  pylETStartup = 7,
  pylETLocation = 8,
  pylETAudit = 9,
  pylETSubnetUtils = 10,
  pylETErrorProfile = 11,
  pylETPutProfile = 12,
  pylETGetProfile = 13,
  pylETDictionary = 14,
  pylETGatewayConfiguration = 15,
  pylETToMessagePartner = 16,
  pylETFromMessagePartner = 17,
  pylETLdapServer = 18,
  pylETGatewayDomain = 19,
  pylETNode = 20,
};

// The number of an attribute name in the attribute-name table (1 to 174).
enum pylAttributeType : int32_t {
  pylAttrFirst = 1,
  pylAttrDescription = 32,
  pylAttrLast = 174,
};

// End-to-end control of business services, clients and message descriptions.
enum pylEtoEType : int32_t { pylEtoEOff = 0, pylEtoEEte = 1, pylEtoEComponent = 2 };
// Performance control of bridges, business elements and clients.
enum pylPerfControlType : int32_t { pylPerfNone = 0, pylPerfAggregate = 64, pylPerfDetail = 128 };
// Connection of bridges, business elements and clients.
enum pylConnectionType : int32_t { pylConnLocal = 0, pylConnRpc = 1 };
// Transactions of bridges, get and put profiles.
enum pylTransType : int32_t { pylTransNone = 0, pylTransLocal = 1, pylTransGlobal = 2 };
// Profile type of get and put profiles.
enum pylProfType : int32_t { pylProfDefault = 0, pylProfOverride = 1 };
