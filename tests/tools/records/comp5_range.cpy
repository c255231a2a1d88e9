      * COMP-5 fields of 3 to 18 digits, signed and unsigned: GnuCOBOL
      * keeps their whole binary range, not only the picture's digits.
       01 C5REC.
          05 C5-U4   PIC 9(4) COMP-5.
          05 C5-S4   PIC S9(4) COMP-5.
          05 C5-U3   PIC 9(3) COMP-5.
          05 C5-S3   PIC S9(3) COMP-5.
          05 C5-U9   PIC 9(9) COMP-5.
          05 C5-S9   PIC S9(9) COMP-5.
          05 C5-U5   PIC 9(5) COMP-5.
          05 C5-U18  PIC 9(18) COMP-5.
          05 C5-S18  PIC S9(18) COMP-5.
          05 C5-U10  PIC 9(10) COMP-5.
          05 C5-S10  PIC S9(10) COMP-5.
