// The columns that open a row of one hop of a message, the same in
// JUQ.ETECOMPD and JUQ.INFLIGHT.
#pragma once

#define JUQ_HOP_HEAD(TEXT, INT)       \
  TEXT(originnode, ORIGINNODE, 0, 64) \
  TEXT(node, NODE, 64, 64)            \
  TEXT(init, INIT, 128, 16)           \
  TEXT(themeid, THEMEID, 144, 48)     \
  TEXT(username, USERNAME, 192, 132)  \
  TEXT(buscomp, BUSCOMP, 324, 132)    \
  TEXT(clname, CLNAME, 456, 132)      \
  TEXT(buselmt, BUSELMT, 588, 132)    \
  TEXT(bussvce, BUSSVCE, 720, 132)    \
  TEXT(buscmpelmt, BUSCMPELMT, 852, 264)
