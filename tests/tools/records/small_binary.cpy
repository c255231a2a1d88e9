      * Binary numbers of one and two digits, of every binary usage and
      * under a group's usage, beside wider ones.
       01 SMALL-BINARY.
          05 S-TAG      PIC X.
          05 S-COMP-S1  PIC S9 COMP.
          05 S-BIN-U2   PIC 99 BINARY.
          05 S-COMP-S2  PIC S99 COMP.
          05 S-C5-S2    PIC S99 COMP-5.
          05 S-C5-U2    USAGE COMP-5 PIC 99.
          05 S-C4-S2    PIC S99 COMP-4.
          05 S-S4       PIC S9(4) COMP.
          05 S-GROUP    USAGE COMP.
             10 S-IN-S2 PIC S99.
             10 S-IN-U5 PIC 9(5).
