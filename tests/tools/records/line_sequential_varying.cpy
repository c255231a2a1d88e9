      * Text records of a varying length: a table whose count an item
      * holds, one record a line as a line sequential file holds them.
       01 LVREC.
          05 LV-KEY       PIC X(3).
          05 LV-COUNT     PIC 9.
          05 LV-ROW       OCCURS 0 TO 5 TIMES DEPENDING ON LV-COUNT.
             10 LV-QTY    PIC S9(3) SIGN LEADING SEPARATE.
             10 LV-CODE   PIC X(2).
