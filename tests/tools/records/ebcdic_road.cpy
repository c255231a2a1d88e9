      * Texts and zoned numbers of a mainframe's page with binary,
      * packed and floating fields beside them.
       01 EBCROAD.
          05 E-NAME      PIC X(5).
          05 E-BIN-S4    PIC S9(4) COMP.
          05 E-ZONED     PIC S9(5).
          05 E-BIN-U9    PIC 9(9) BINARY.
          05 E-SEP-T     PIC S9(3) SIGN TRAILING SEPARATE.
          05 E-C5-S18    PIC S9(18) COMP-5.
          05 E-PACK-O    PIC S9(5) COMP-3.
          05 E-PACK-E    PIC S9(4) COMP-3.
          05 E-PACK-U    PIC 9(3) COMP-3.
          05 E-FLOAT     COMP-1.
          05 E-DOUBLE    COMP-2.
          05 E-COUNT     PIC 9(3) COMP.
          05 E-ROWS OCCURS 0 TO 3 TIMES DEPENDING ON E-COUNT.
             10 E-R-CODE PIC X(2).
             10 E-R-BIN  PIC S9(4) COMP-5.
