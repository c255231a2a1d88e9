      * Signs folded into the last or the first digit, every digit with
      * either sign, beside a text and a separate sign. 15 bytes.
       01 OVERPUNCH.
          05 O-NAME       PIC X(5).
          05 O-TRAIL      PIC S9(3).
          05 O-LEAD       PIC S9(3) SIGN LEADING.
          05 O-FRAC       PIC SV99.
          05 O-SEP        PIC S9 SIGN LEADING SEPARATE.
