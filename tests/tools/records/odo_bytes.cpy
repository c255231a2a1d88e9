      * A table whose count an item holds, its rows of binary fields at
      * odd offsets.
       01 ODOBYTES.
          05 OB-TAG      PIC X.
          05 OB-COUNT    PIC 9(3) COMP-5.
          05 OB-ROW      OCCURS 0 TO 9 TIMES DEPENDING ON OB-COUNT.
             10 OB-S9    PIC S9(9) COMP.
             10 OB-FLAG  PIC X.
             10 OB-U18   PIC 9(18) COMP-5.
             10 OB-S4    PIC S9(4) BINARY.
