      * Clauses spelled out or added where a compiler takes them: USAGE
      * DISPLAY, a national text, VALUE on binary items and a pointer,
      * a table with its key and indexes.
       01 SPELLED.
          05 S-TAG     PIC X(2) USAGE DISPLAY.
          05 S-NAT     PIC N(3).
          05 S-NUM     PIC 9(3) USAGE IS DISPLAY.
          05 S-V-S4    PIC S9(4) COMP VALUE -12.
          05 S-V-U2    PIC 99 COMP-5 VALUE 99.
          05 S-V-S1    PIC S9 BINARY VALUE -9.
          05 S-V-FULL  PIC S9(4) COMP-5 VALUE -32768.
          05 S-PTR     USAGE POINTER VALUE NULL.
          05 S-ROW     OCCURS 3 TIMES ASCENDING KEY IS S-KEY
                       INDEXED BY S-IX S-IX2.
             10 S-KEY  PIC 9(2).
             10 S-VAL  PIC S9(4) COMP.
          05 S-END     PIC X.
