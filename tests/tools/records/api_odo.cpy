      * A table whose count an item holds, with binary fields in its
      * rows: records of varying length for the helper APIs.
       01 API-ODO.
          05 O-COUNT     PIC 99 COMP-5.
          05 O-HEAD      PIC X(2).
          05 O-ROWS      OCCURS 0 TO 3 TIMES DEPENDING ON O-COUNT.
             10 O-BIN    PIC S9(4) COMP.
             10 O-PACK   PIC S9(3) COMP-3.
             10 O-FLT    COMP-1.
             10 O-U8     PIC 9(18) COMP-5.
