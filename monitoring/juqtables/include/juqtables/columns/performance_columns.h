// Columns of the five performance tables: the shared row head, the message
// size tables JUQ.APMSGSZ and JUQ.MSGSIZE, and JUQ.MSGRATE, JUQ.SVCTIME and
// JUQ.TFCCNTS. Each ends in the shared busflow column.
#pragma once

#define JUQ_PERFORMANCE_HEAD(TEXT, INT)  \
  TEXT(originnode, ORIGINNODE, 0, 64)    \
  TEXT(node, NODE, 64, 64)               \
  TEXT(startgroup, STARTGROUP, 128, 132) \
  TEXT(buselmt, BUSELMT, 260, 132)       \
  TEXT(startbusem, STARTBUSEM, 392, 264) \
  TEXT(busservc, BUSSERVC, 656, 132)     \
  TEXT(inittime, INITTIME, 788, 16)

#define JUQ_APMSGSZ_COLUMNS(TEXT, INT) \
  JUQ_PERFORMANCE_HEAD(TEXT, INT)      \
  INT(reqmsgsize, REQMSGSIZE, 804)     \
  INT(rspmsgsize, RSPMSGSIZE, 808)     \
  INT(drmsgsize, DRMSGSIZE, 812)       \
  INT(dtmsgsize, DTMSGSIZE, 816)       \
  INT(notmsgsize, NOTMSGSIZE, 820)     \
  TEXT(intstime, INTSTIME, 824, 16)    \
  TEXT(intetime, INTETIME, 840, 16)    \
  INT(avgaprqmsz, AVGAPRQMSZ, 856)     \
  INT(minaprqmsz, MINAPRQMSZ, 860)     \
  INT(maxaprqmsz, MAXAPRQMSZ, 864)     \
  INT(avgaprsmsz, AVGAPRSMSZ, 868)     \
  INT(minaprsmsz, MINAPRSMSZ, 872)     \
  INT(maxaprsmsz, MAXAPRSMSZ, 876)     \
  INT(avgapdrmsz, AVGAPDRMSZ, 880)     \
  INT(minapdrmsz, MINAPDRMSZ, 884)     \
  INT(maxapdrmsz, MAXAPDRMSZ, 888)     \
  INT(avgapdtmsz, AVGAPDTMSZ, 892)     \
  INT(minapdtmsz, MINAPDTMSZ, 896)     \
  INT(maxapdtmsz, MAXAPDTMSZ, 900)     \
  INT(avgapnomsz, AVGAPNOMSZ, 904)     \
  INT(minapnomsz, MINAPNOMSZ, 908)     \
  INT(maxapnomsz, MAXAPNOMSZ, 912)     \
  TEXT(hintstime, HINTSTIME, 916, 16)  \
  TEXT(hintetime, HINTETIME, 932, 16)  \
  INT(havaprqmsz, HAVAPRQMSZ, 948)     \
  INT(hmiaprqmsz, HMIAPRQMSZ, 952)     \
  INT(hmaaprqmsz, HMAAPRQMSZ, 956)     \
  INT(havaprsmsz, HAVAPRSMSZ, 960)     \
  INT(hmiaprsmsz, HMIAPRSMSZ, 964)     \
  INT(hmaaprsmsz, HMAAPRSMSZ, 968)     \
  INT(havapdrmsz, HAVAPDRMSZ, 972)     \
  INT(hmiapdrmsz, HMIAPDRMSZ, 976)     \
  INT(hmaapdrmsz, HMAAPDRMSZ, 980)     \
  INT(havapdtmsz, HAVAPDTMSZ, 984)     \
  INT(hmiapdtmsz, HMIAPDTMSZ, 988)     \
  INT(hmaapdtmsz, HMAAPDTMSZ, 992)     \
  INT(havapnomsz, HAVAPNOMSZ, 996)     \
  INT(hmiapnomsz, HMIAPNOMSZ, 1000)    \
  INT(hmaapnomsz, HMAAPNOMSZ, 1004)    \
  TEXT(busflow, BUSFLOW, 1008, 132)

#define JUQ_MSGSIZE_COLUMNS(TEXT, INT) \
  JUQ_PERFORMANCE_HEAD(TEXT, INT)      \
  INT(totreqmsiz, TOTREQMSIZ, 804)     \
  INT(totrspmsiz, TOTRSPMSIZ, 808)     \
  INT(totdrmsiz, TOTDRMSIZ, 812)       \
  INT(totdtmsiz, TOTDTMSIZ, 816)       \
  INT(totnotmsiz, TOTNOTMSIZ, 820)     \
  TEXT(intstime, INTSTIME, 824, 16)    \
  TEXT(intetime, INTETIME, 840, 16)    \
  INT(avgreqmsiz, AVGREQMSIZ, 856)     \
  INT(minreqmsiz, MINREQMSIZ, 860)     \
  INT(maxreqmsiz, MAXREQMSIZ, 864)     \
  INT(avgrspmsiz, AVGRSPMSIZ, 868)     \
  INT(minrspmsiz, MINRSPMSIZ, 872)     \
  INT(maxrspmsiz, MAXRSPMSIZ, 876)     \
  INT(avgdrmsgsz, AVGDRMSGSZ, 880)     \
  INT(mindrmsgsz, MINDRMSGSZ, 884)     \
  INT(maxdrmsgsz, MAXDRMSGSZ, 888)     \
  INT(avgdtmsgsz, AVGDTMSGSZ, 892)     \
  INT(mindtmsgsz, MINDTMSGSZ, 896)     \
  INT(maxdtmsgsz, MAXDTMSGSZ, 900)     \
  INT(avgnotmsiz, AVGNOTMSIZ, 904)     \
  INT(minnotmsiz, MINNOTMSIZ, 908)     \
  INT(maxnotmsiz, MAXNOTMSIZ, 912)     \
  TEXT(hintstime, HINTSTIME, 916, 16)  \
  TEXT(hintetime, HINTETIME, 932, 16)  \
  INT(havgreqmsz, HAVGREQMSZ, 948)     \
  INT(hminreqmsz, HMINREQMSZ, 952)     \
  INT(hmaxreqmsz, HMAXREQMSZ, 956)     \
  INT(havgrspmsz, HAVGRSPMSZ, 960)     \
  INT(hminrspmsz, HMINRSPMSZ, 964)     \
  INT(hmaxrspmsz, HMAXRSPMSZ, 968)     \
  INT(havdrmsgsz, HAVDRMSGSZ, 972)     \
  INT(hmidrmsgsz, HMIDRMSGSZ, 976)     \
  INT(hmadrmsgsz, HMADRMSGSZ, 980)     \
  INT(havdtmsgsz, HAVDTMSGSZ, 984)     \
  INT(hmidtmsgsz, HMIDTMSGSZ, 988)     \
  INT(hmadtmsgsz, HMADTMSGSZ, 992)     \
  INT(havgnotmsz, HAVGNOTMSZ, 996)     \
  INT(hminnotmsz, HMINNOTMSZ, 1000)    \
  INT(hmaxnotmsz, HMAXNOTMSZ, 1004)    \
  TEXT(busflow, BUSFLOW, 1008, 132)

#define JUQ_MSGRATE_COLUMNS(TEXT, INT) \
  JUQ_PERFORMANCE_HEAD(TEXT, INT)      \
  TEXT(intstime, INTSTIME, 804, 16)    \
  TEXT(intetime, INTETIME, 820, 16)    \
  INT(msgrate, MSGRATE, 836)           \
  INT(initrate, INITRATE, 840)         \
  INT(comprate, COMPRATE, 844)         \
  INT(drrate, DRRATE, 848)             \
  INT(dtrate, DTRATE, 852)             \
  INT(abortrate, ABORTRATE, 856)       \
  TEXT(hintstime, HINTSTIME, 860, 16)  \
  TEXT(hintetime, HINTETIME, 876, 16)  \
  INT(hmsgrate, HMSGRATE, 892)         \
  INT(hinitrate, HINITRATE, 896)       \
  INT(hcomprate, HCOMPRATE, 900)       \
  INT(hdrrate, HDRRATE, 904)           \
  INT(hdtrate, HDTRATE, 908)           \
  INT(habortrate, HABORTRATE, 912)     \
  TEXT(busflow, BUSFLOW, 916, 132)

#define JUQ_SVCTIME_COLUMNS(TEXT, INT) \
  JUQ_PERFORMANCE_HEAD(TEXT, INT)      \
  INT(servcetime, SERVCETIME, 804)     \
  INT(notsvctime, NOTSVCTIME, 808)     \
  TEXT(intstime, INTSTIME, 812, 16)    \
  TEXT(intetime, INTETIME, 828, 16)    \
  INT(avgsvctime, AVGSVCTIME, 844)     \
  INT(minsvctime, MINSVCTIME, 848)     \
  INT(maxsvctime, MAXSVCTIME, 852)     \
  INT(avgnostime, AVGNOSTIME, 856)     \
  INT(minnostime, MINNOSTIME, 860)     \
  INT(maxnostime, MAXNOSTIME, 864)     \
  TEXT(hintstime, HINTSTIME, 868, 16)  \
  TEXT(hintetime, HINTETIME, 884, 16)  \
  INT(havgsvctm, HAVGSVCTM, 900)       \
  INT(hminsvctm, HMINSVCTM, 904)       \
  INT(hmaxsvctm, HMAXSVCTM, 908)       \
  INT(havgnostm, HAVGNOSTM, 912)       \
  INT(hminnostm, HMINNOSTM, 916)       \
  INT(hmaxnostm, HMAXNOSTM, 920)       \
  TEXT(busflow, BUSFLOW, 924, 132)

#define JUQ_TFCCNTS_COLUMNS(TEXT, INT) \
  JUQ_PERFORMANCE_HEAD(TEXT, INT)      \
  TEXT(intstime, INTSTIME, 804, 16)    \
  TEXT(intetime, INTETIME, 820, 16)    \
  INT(reqcount, REQCOUNT, 836)         \
  INT(rspcount, RSPCOUNT, 840)         \
  INT(drcount, DRCOUNT, 844)           \
  INT(dtcount, DTCOUNT, 848)           \
  INT(notcount, NOTCOUNT, 852)         \
  TEXT(hintstime, HINTSTIME, 856, 16)  \
  TEXT(hintetime, HINTETIME, 872, 16)  \
  INT(hreqcount, HREQCOUNT, 888)       \
  INT(hrspcount, HRSPCOUNT, 892)       \
  INT(hdrcount, HDRCOUNT, 896)         \
  INT(hdtcount, HDTCOUNT, 900)         \
  INT(hnotcount, HNOTCOUNT, 904)       \
  TEXT(busflow, BUSFLOW, 908, 132)
