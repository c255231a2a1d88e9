      * Synchronized fields of every binary kind after fields of odd
      * lengths, and a packed one, which takes no slack.
       01 SYNCED.
          05 Y-TAG     PIC X.
          05 Y-FLOAT   COMP-1 SYNC.
          05 Y-MARK    PIC X.
          05 Y-DOUBLE  COMP-2 SYNC.
          05 Y-NOTE    PIC X(3).
          05 Y-PACKED  PIC S9(5) COMP-3 SYNC.
          05 Y-GROUP.
             10 Y-LEAD PIC X.
             10 Y-HALF PIC S9(4) COMP SYNC.
             10 Y-WORD PIC S9(9) BINARY SYNC.
          05 Y-END     PIC X.
          05 Y-LONG    PIC S9(18) COMP-5 SYNC.
          05 Y-BYTE    PIC S99 COMP-5 SYNC.
          05 Y-INDEX   USAGE INDEX SYNC.
          05 Y-LAST    PIC X.
          05 Y-U4      PIC 9(4) COMP-4 SYNC.
