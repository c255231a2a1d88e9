// The words shared by the directory API and its implementation: entry
// types, attribute-name numbers and the enumerated settings of the typed
// entries.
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

// Search scopes.
enum pylSearchType : int32_t { pylSearchBase = 0, pylSearchOneLevel = 1, pylSearchSubtree = 2 };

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
// Load balancing of business components.
enum pylLoadBalanceType : int32_t {
  pylLoadBalanceUnused = 0,
  pylLoadBalanceLowCost = 1,
  pylLoadBalanceWeighted = 2
};
// Style of a location's data.
enum pylLocStyle : int32_t {
  pylLocStyleNone = 0,
  pylLocStyleZip = 1,
  pylLocStyleArea = 2,
  pylLocStyleCoord = 3
};
// Role and replication state of a directory server.
enum pylRepType : int32_t { pylRepMaster = 0, pylRepReplica = 1 };
enum pylRepStatType : int32_t { pylRepStatOn = 0, pylRepStatOff = 1, pylRepStatInit = 2 };
// Persistence of put profiles.
enum pylMsgPersistType : int32_t { pylPersistNo = 0, pylPersistYes = 1 };
// Operational status of a message partner's configuration.
enum pylOpStatusType : int32_t { pylOpStatusHalted = 0, pylOpStatusRunable = 1 };
