      * Blank when zero, P scaling, floats of 4 and 8 bytes, native and
      * synchronized binaries, and an elementary item another redefines.
      * 29 bytes.
       01 USAGES.
          05 U-BWZ          PIC 9(4) BLANK WHEN ZERO.
          05 U-SCALED       PIC 99PPP.
          05 U-FLOAT        COMP-1.
          05 U-DOUBLE       COMP-2.
          05 U-NATIVE       PIC S9(4) COMP-5.
          05 U-SYNC         PIC S9(4) COMP SYNC.
          05 U-TEXT         PIC X(4).
          05 U-NUM REDEFINES U-TEXT PIC 9(4).
          05 U-ZONED        PIC 9(3).
