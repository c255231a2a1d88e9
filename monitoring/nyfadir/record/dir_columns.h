// The rows of the two directory tables. NYF.DIRPERF's row is also the
// monitor record the reader fills and the interval arithmetic works on.
#pragma once

#define NYF_DIRPERF_COLUMNS(TEXT, INT) \
  TEXT(originnode, ORIGINNODE, 0, 64)  \
  INT(acthreads, ACTHREADS, 64)        \
  INT(openconn, OPENCONN, 68)          \
  INT(newconn, NEWCONN, 72)            \
  INT(maxconn, MAXCONN, 76)            \
  INT(readwait, READWAIT, 80)          \
  INT(writewait, WRITEWAIT, 84)        \
  INT(operinit, OPERINIT, 88)          \
  INT(opercomplt, OPERCOMPLT, 92)      \
  INT(entrysent, ENTRYSENT, 96)        \
  INT(bytesent, BYTESENT, 100)         \
  TEXT(sverinit, SVERINIT, 104, 16)    \
  INT(opendbase, OPENDBASE, 120)       \
  TEXT(intstime, INTSTIME, 124, 16)    \
  TEXT(intetime, INTETIME, 140, 16)    \
  TEXT(version, VERSION, 156, 24)      \
  TEXT(server, SERVER, 180, 132)

#define NYF_DIRSTATUS_COLUMNS(TEXT, INT) \
  TEXT(originnode, ORIGINNODE, 0, 64)    \
  TEXT(server, SERVER, 64, 132)          \
  INT(state, STATE, 196)
