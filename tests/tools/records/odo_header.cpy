      * A table whose count lies in a header group before it, as many
      * copybooks keep it.
       01 ODO-HEADER.
          05 OH-HEAD.
             10 OH-TAG      PIC X(2).
             10 OH-COUNT    PIC 9(2).
          05 OH-MID         PIC S9(4) COMP-5.
          05 OH-ROWS OCCURS 0 TO 4 TIMES DEPENDING ON OH-COUNT.
             10 OH-R-CODE   PIC X(3).
             10 OH-R-AMT    PIC S9(5) COMP-3.
