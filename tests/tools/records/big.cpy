      * A group of 64 KB in a record past it: 65546 bytes.
       01 BIG.
          05 B-HEAD       PIC X(4).
          05 B-BLOCK.
             10 B-ROW OCCURS 1024 TIMES.
                15 B-NUM  PIC S9(5) COMP-3.
                15 B-TEXT PIC X(61).
          05 B-TAIL       PIC 9(6).
