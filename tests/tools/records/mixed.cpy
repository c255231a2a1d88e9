      * Binary usages of every size at the ends of the native range,
      * separate signs, a redefined item, fillers and high-values.
       01 MIXED.
          05 M-C4-S4     PIC S9(4) COMP-4.
          05 M-C4-U9     PIC 9(9) COMP-4.
          05 M-C4-S18    PIC S9(18) COMP-4.
          05 M-C5-U4     PIC 9(4) COMP-5.
          05 M-C5-S4     PIC S9(4) COMP-5.
          05 M-C5-U9     PIC 9(9) COMP-5.
          05 M-C5-S9     PIC S9(9) COMP-5.
          05 M-SEP-L     PIC S9(5) SIGN LEADING SEPARATE.
          05 M-SEP-T     PIC S9(5) SIGN TRAILING SEPARATE.
          05 FILLER      PIC X(2).
          05 M-HIGH      PIC X(3).
          05 M-DATE      PIC 9(8).
          05 M-DATE-R    REDEFINES M-DATE.
             10 M-YEAR   PIC 9(4).
             10 M-MD     PIC 9(4).
          05 M-TEXT      PIC X(4).
