      * A table whose count an item holds, its rows of synchronized
      * binary fields of every size at odd offsets.
       01 ODOSYNC.
          05 OS-TAG      PIC X.
          05 OS-COUNT    PIC 9(4) COMP-5.
          05 OS-ROW      OCCURS 0 TO 4 TIMES DEPENDING ON OS-COUNT.
             10 OS-FLAG  PIC X.
             10 OS-U1    PIC 9(2) COMP-5 SYNC.
             10 OS-S2    PIC S9(4) COMP SYNC.
             10 OS-FLAG2 PIC X.
             10 OS-U4    PIC 9(9) BINARY SYNC.
             10 OS-FLAG3 PIC X.
             10 OS-S8    PIC S9(18) COMP-5 SYNC.
             10 OS-U8    PIC 9(18) COMP SYNC.
