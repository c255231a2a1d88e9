// Columns of the server status, instances and information tables
// JUQ.SVRSTATUS, JUQ.INSTANCES and JUQ.INFO.
#pragma once

#define JUQ_SVRSTATUS_COLUMNS(TEXT, INT) \
  TEXT(originnode, ORIGINNODE, 0, 64)    \
  TEXT(node, NODE, 64, 64)               \
  TEXT(startgroup, STARTGROUP, 128, 132) \
  TEXT(buselmt, BUSELMT, 260, 132)       \
  TEXT(startbusem, STARTBUSEM, 392, 264) \
  TEXT(service, SERVICE, 656, 132)       \
  TEXT(parameter, PARAMETER, 788, 132)   \
  INT(actprocs, ACTPROCS, 920)           \
  INT(minprocs, MINPROCS, 924)           \
  INT(maxprocs, MAXPROCS, 928)           \
  INT(clsofsvc, CLSOFSVC, 932)           \
  INT(powerrate, POWERRATE, 936)         \
  INT(transport, TRANSPORT, 940)         \
  TEXT(nethigh, NETHIGH, 944, 132)       \
  TEXT(netlow, NETLOW, 1076, 132)        \
  INT(monprocs, MONPROCS, 1208)          \
  TEXT(subnet, SUBNET, 1212, 132)        \
  TEXT(subsystem, SUBSYSTEM, 1344, 48)   \
  INT(avail, AVAIL, 1392)                \
  INT(status, STATUS, 1396)

#define JUQ_INSTANCES_COLUMNS(TEXT, INT) \
  TEXT(originnode, ORIGINNODE, 0, 64)    \
  TEXT(node, NODE, 64, 64)               \
  TEXT(name, NAME, 128, 132)             \
  TEXT(inittime, INITTIME, 260, 16)      \
  INT(perfcoll, PERFCOLL, 276)           \
  INT(alertavail, ALERTAVAIL, 280)       \
  INT(alertlevel, ALERTLEVEL, 284)       \
  INT(etetrace, ETETRACE, 288)           \
  INT(eteavail, ETEAVAIL, 292)           \
  INT(etemontime, ETEMONTIME, 296)       \
  INT(etemoncnt, ETEMONCNT, 300)         \
  INT(iftrace, IFTRACE, 304)             \
  INT(ifavail, IFAVAIL, 308)             \
  INT(ifmontime, IFMONTIME, 312)         \
  INT(ifmoncount, IFMONCOUNT, 316)       \
  INT(transport, TRANSPORT, 320)         \
  TEXT(nethigh, NETHIGH, 324, 132)       \
  TEXT(netlow, NETLOW, 456, 132)         \
  TEXT(subnet, SUBNET, 588, 132)         \
  INT(objtype, OBJTYPE, 720)             \
  TEXT(subsystem, SUBSYSTEM, 724, 48)    \
  TEXT(busflow, BUSFLOW, 772, 132)       \
  TEXT(termtime, TERMTIME, 904, 16)

#define JUQ_INFO_COLUMNS(TEXT, INT)   \
  TEXT(originnode, ORIGINNODE, 0, 64) \
  TEXT(request, REQUEST, 64, 255)     \
  TEXT(response, RESPONSE, 319, 255)
