      * Binary numbers that GnuCOBOL truncates to their pictures' digits,
      * or with -fnotrunc fills to their bytes' range (COMP-5 always).
       01 TRUNCATION.
          05 T-S4    PIC S9(4) COMP.
          05 T-U4    PIC 9(4) BINARY.
          05 T-S9    PIC S9(9) COMP-4.
          05 T-U2    PIC 99 COMP-5.
          05 T-S2    PIC S99 COMP.
          05 T-U18   PIC 9(18) COMP.
