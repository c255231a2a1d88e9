// Columns of the end-to-end tables JUQ.ETESTATUS, JUQ.ETECOMPS and
// JUQ.ETECOMPD.
#pragma once

#include "juqtables/columns/hop_columns.h"

#define JUQ_ETESTATUS_COLUMNS(TEXT, INT) \
  TEXT(originnode, ORIGINNODE, 0, 64)    \
  TEXT(clname, CLNAME, 64, 132)          \
  TEXT(clinitime, CLINITIME, 196, 16)    \
  INT(etestatus, ETESTATUS, 212)         \
  INT(etedata, ETEDATA, 216)             \
  INT(monittime, MONITTIME, 220)         \
  INT(monitcount, MONITCOUNT, 224)       \
  TEXT(node, NODE, 228, 64)

#define JUQ_ETECOMPS_COLUMNS(TEXT, INT) \
  TEXT(originnode, ORIGINNODE, 0, 64)   \
  TEXT(clname, CLNAME, 64, 132)         \
  TEXT(init, INIT, 196, 16)             \
  TEXT(clnode, CLNODE, 212, 64)         \
  TEXT(username, USERNAME, 276, 132)    \
  TEXT(msgsdttm, MSGSDTTM, 408, 16)     \
  TEXT(msgedttm, MSGEDTTM, 424, 16)     \
  INT(resptime, RESPTIME, 440)          \
  INT(appltime, APPLTIME, 444)          \
  INT(netwtime, NETWTIME, 448)          \
  TEXT(themeid, THEMEID, 452, 48)       \
  TEXT(busservc, BUSSERVC, 500, 132)    \
  INT(rsptype, RSPTYPE, 632)            \
  TEXT(branch, BRANCH, 636, 132)        \
  TEXT(busflow, BUSFLOW, 768, 132)

#define JUQ_ETECOMPD_COLUMNS(TEXT, INT)  \
  JUQ_HOP_HEAD(TEXT, INT)                \
  INT(transport, TRANSPORT, 1116)        \
  INT(appltime, APPLTIME, 1120)          \
  INT(accsvctime, ACCSVCTIME, 1124)      \
  TEXT(msgrcvdttm, MSGRCVDTTM, 1128, 16) \
  TEXT(msgsnddttm, MSGSNDDTTM, 1144, 16) \
  INT(byterecvd, BYTERECVD, 1160)        \
  INT(bytesent, BYTESENT, 1164)          \
  INT(rowtype, ROWTYPE, 1168)            \
  TEXT(location, LOCATION, 1172, 256)    \
  TEXT(subsystem, SUBSYSTEM, 1428, 48)   \
  TEXT(nickname, NICKNAME, 1476, 132)    \
  INT(level, LEVEL, 1608)                \
  TEXT(id_zoomout, ID_ZOOMOUT, 1612, 64) \
  TEXT(id_zoomin, ID_ZOOMIN, 1676, 64)   \
  INT(rsptype, RSPTYPE, 1740)            \
  TEXT(msgformat, MSGFORMAT, 1744, 132)  \
  TEXT(branch, BRANCH, 1876, 132)        \
  TEXT(busflow, BUSFLOW, 2008, 132)      \
  TEXT(bussvcei, BUSSVCEI, 2140, 132)    \
  TEXT(operid, OPERID, 2272, 132)
