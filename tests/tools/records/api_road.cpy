      * Every binary kind GnuCOBOL writes, with a synchronized field,
      * a redefinition and texts of odd bytes: the records the helper
      * APIs carry byte for byte.
       01 API-ROAD.
          05 A-TEXT      PIC X(6).
          05 A-BIN-S1    PIC S99 COMP.
          05 A-BIN-U1    PIC 99 COMP.
          05 A-BIN-S2    PIC S9(4) COMP.
          05 A-BIN-U2    PIC 9(4) BINARY.
          05 A-BIN-S4    PIC S9(9) COMP-4.
          05 A-BIN-U4    PIC 9(9) COMP.
          05 A-BIN-S8    PIC S9(18) COMP.
          05 A-BIN-U8    PIC 9(18) COMP.
          05 A-C5-S1     PIC S99 COMP-5.
          05 A-C5-U2     PIC 9(4) COMP-5.
          05 A-C5-S4     PIC S9(9) COMP-5.
          05 A-C5-U4     PIC 9(9) COMP-5.
          05 A-C5-S8     PIC S9(18) COMP-5.
          05 A-C5-U8     PIC 9(18) COMP-5.
          05 A-PACK-ODD  PIC S9(5) COMP-3.
          05 A-PACK-EVEN PIC S9(4)V99 COMP-3.
          05 A-PACK-U    PIC 9(4) COMP-3.
          05 A-FLOAT     COMP-1.
          05 A-DOUBLE    COMP-2.
          05 A-PAD       PIC X.
          05 A-SYNC      PIC S9(9) COMP SYNC.
          05 A-RAW       PIC X(4).
          05 A-RAW-N     REDEFINES A-RAW PIC S9(9) COMP-5.
          05 A-ZONED     PIC S9(3).
