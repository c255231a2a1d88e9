// Columns of the alerts and in-flight tables JUQ.ALERTS and JUQ.INFLIGHT.
#pragma once

#include "juqtables/columns/hop_columns.h"

#define JUQ_ALERTS_COLUMNS(TEXT, INT) \
  TEXT(originnode, ORIGINNODE, 0, 64) \
  TEXT(node, NODE, 64, 64)            \
  TEXT(name, NAME, 128, 132)          \
  INT(entrysev, ENTRYSEV, 260)        \
  INT(cont, CONT, 264)                \
  TEXT(message, MESSAGE, 268, 48)     \
  TEXT(dump, DUMP, 316, 48)           \
  TEXT(alerttime, ALERTTIME, 364, 16) \
  TEXT(inittime, INITTIME, 380, 16)

#define JUQ_INFLIGHT_COLUMNS(TEXT, INT)  \
  JUQ_HOP_HEAD(TEXT, INT)                \
  INT(appltime, APPLTIME, 1116)          \
  TEXT(msgrcvdttm, MSGRCVDTTM, 1120, 16) \
  TEXT(msgsnddttm, MSGSNDDTTM, 1136, 16) \
  INT(byterecvd, BYTERECVD, 1152)        \
  INT(bytesent, BYTESENT, 1156)          \
  INT(rowtype, ROWTYPE, 1160)            \
  TEXT(location, LOCATION, 1164, 256)    \
  TEXT(subsystem, SUBSYSTEM, 1420, 48)   \
  TEXT(nickname, NICKNAME, 1468, 132)    \
  INT(level, LEVEL, 1600)                \
  TEXT(id_zoomout, ID_ZOOMOUT, 1604, 64) \
  TEXT(id_zoomin, ID_ZOOMIN, 1668, 64)   \
  INT(rsptype, RSPTYPE, 1732)            \
  TEXT(msgformat, MSGFORMAT, 1736, 132)  \
  INT(transport, TRANSPORT, 1868)        \
  TEXT(nethigh, NETHIGH, 1872, 132)      \
  TEXT(netlow, NETLOW, 2004, 132)        \
  TEXT(subnet, SUBNET, 2136, 132)        \
  TEXT(branch, BRANCH, 2268, 132)        \
  TEXT(msgname, MSGNAME, 2400, 132)      \
  INT(elapsed, ELAPSED, 2532)            \
  INT(trantime, TRANTIME, 2536)          \
  TEXT(busflow, BUSFLOW, 2540, 132)      \
  TEXT(bussvcei, BUSSVCEI, 2672, 132)    \
  TEXT(operid, OPERID, 2804, 132)
