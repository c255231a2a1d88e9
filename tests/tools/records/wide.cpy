      * Binary numbers of 8 bytes beside one of 4: each 8-byte field is a
      * double in the XML Schema, and its values beyond 2^53 must still
      * come back from XML as they were. 20 bytes.
       01 WIDE.
          05 W-SIGNED        PIC S9(18) COMP.
          05 W-UNSIGNED      PIC 9(18) COMP.
          05 W-WORD          PIC S9(9) COMP.
