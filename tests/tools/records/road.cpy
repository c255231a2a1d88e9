      * A record sent through the messaging road: binary, packed, zoned
      * and floating numbers, and texts holding line ends, 0xFF and
      * UTF-8 letters.
       01 ROADREC.
          05 R-ID        PIC X(4).
          05 R-COMP-S4   PIC S9(4) COMP.
          05 R-COMP-U9   PIC 9(9) COMP.
          05 R-COMP-S18  PIC S9(18) COMP.
          05 R-C5-S9     PIC S9(9) COMP-5.
          05 R-C5-U4     PIC 9(4) COMP-5.
          05 R-PACK-S    PIC S9(7)V99 COMP-3.
          05 R-PACK-U    PIC 9(5) COMP-3.
          05 R-ZONED-T   PIC S9(5).
          05 R-SEP-L     PIC S9(3) SIGN LEADING SEPARATE.
          05 R-FLOAT     COMP-1.
          05 R-DOUBLE    COMP-2.
          05 R-TEXT      PIC X(8).
