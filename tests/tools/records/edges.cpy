      * Binary, packed, zoned and floating numbers at the ends of their
      * range.
       01 EDGES.
          05 E-COMP-S3   PIC S9(3) COMP.
          05 E-COMP-U4   PIC 9(4) COMP.
          05 E-COMP-S5   PIC S9(5) COMP.
          05 E-COMP-U9   PIC 9(9) COMP.
          05 E-COMP-S10  PIC S9(10) COMP.
          05 E-COMP-S18  PIC S9(18) COMP.
          05 E-COMP-U18  PIC 9(18) COMP.
          05 E-BIN-S4    PIC S9(4) BINARY.
          05 E-BIN-U9    PIC 9(9) BINARY.
          05 E-BIN-S18   PIC S9(18) BINARY.
          05 E-C5-S4     PIC S9(4) COMP-5.
          05 E-C5-U4     PIC 9(4) COMP-5.
          05 E-C5-S9     PIC S9(9) COMP-5.
          05 E-C5-U9     PIC 9(9) COMP-5.
          05 E-C5-S18    PIC S9(18) COMP-5.
          05 E-C5-U18    PIC 9(18) COMP-5.
          05 E-PACK-S    PIC S9(7)V99 COMP-3.
          05 E-PACK-U    PIC 9(5) COMP-3.
          05 E-PACK-S18  PIC S9(18) PACKED-DECIMAL.
          05 E-ZONED-T   PIC S9(5).
          05 E-ZONED-L   PIC S9(3)V9 SIGN LEADING.
          05 E-SEP-T     PIC S9(4) SIGN TRAILING SEPARATE.
          05 E-SEP-L     PIC S99V99 SIGN LEADING SEPARATE.
          05 E-VPP       PIC VPP99.
          05 E-SVPP      PIC SVPP99.
          05 E-V         PIC V99.
          05 E-FLOAT     COMP-1.
          05 E-DOUBLE    COMP-2.
