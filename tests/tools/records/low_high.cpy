      * Numbers of every decimal, binary and floating kind, each of which
      * a program may fill with LOW-VALUES or HIGH-VALUES.
       01 LOWHIGH.
          05 LH-TAG      PIC X(3).
          05 LH-ZONED    PIC 9(4).
          05 LH-SZONED   PIC S9(3).
          05 LH-PACKED   PIC S9(5) COMP-3.
          05 LH-UPACKED  PIC 9(3) COMP-3.
          05 LH-SEP      PIC S9(3) SIGN LEADING SEPARATE.
          05 LH-BIN      PIC S9(4) COMP.
          05 LH-BWZ      PIC 9(3) BLANK WHEN ZERO.
          05 LH-FLOAT    COMP-1.
          05 LH-DOUBLE   COMP-2.
