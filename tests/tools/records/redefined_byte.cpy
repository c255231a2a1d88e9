      * One-byte binaries redefining one-byte texts, a group of them
      * redefining a two-byte text, and a two-byte one redefining a
      * two-byte text: each as long as what it redefines in GnuCOBOL's
      * layout.
       01 REDEFINED-BYTE.
          05 R-TAG      PIC X.
          05 R-CHAR     PIC X.
          05 R-SIGNED   REDEFINES R-CHAR PIC S99 COMP-5.
          05 R-FLAG     PIC X.
          05 R-UNSIGNED REDEFINES R-FLAG PIC 9 COMP-5.
          05 R-PAIR     PIC X(2).
          05 R-BYTES    REDEFINES R-PAIR.
             10 R-HIGH  PIC 99 COMP-5.
             10 R-LOW   PIC S99 COMP-5.
          05 R-TEXT     PIC X(2).
          05 R-WORD     REDEFINES R-TEXT PIC 9(4) COMP-5.
