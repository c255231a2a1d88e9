      * Binary numbers of one and two digits.
       01 SMALL-BINARY.
          05 S-COMP-S1  PIC S9 COMP.
          05 S-BIN-U2   PIC 99 BINARY.
          05 S-COMP-S2  PIC S99 COMP.
