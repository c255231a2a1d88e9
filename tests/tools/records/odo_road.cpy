      * A record of a varying length: a table whose count an item holds.
       01 ODOREC.
          05 O-COUNT     PIC 9(2) COMP.
          05 O-ITEM      OCCURS 0 TO 5 TIMES DEPENDING ON O-COUNT.
             10 O-AMOUNT PIC S9(5) COMP-3.
             10 O-CODE   PIC X(2).
