      * A table whose count an item holds, of up to 20000 rows: an XML
      * element of as many children.
       01 MANY-ROWS.
          05 MR-TAG      PIC X(2).
          05 MR-COUNT    PIC 9(5) COMP.
          05 MR-ROW OCCURS 0 TO 20000 DEPENDING ON MR-COUNT.
             10 MR-AMT   PIC S9(3) COMP-3.
             10 MR-CODE  PIC X.
