      * Binary fields at the ends of their digits, signed display
      * numbers of every sign kind, packed numbers of odd, even and 31
      * digits, a text a binary redefines and a text of bytes. 154 bytes.
       01 EXTREMES.
          05 X-TAG      PIC X(2).
          05 X-C5-S18   PIC S9(18) COMP-5.
          05 X-C5-U18   PIC 9(18) COMP-5.
          05 X-C-S18    PIC S9(18) COMP.
          05 X-C-U18    PIC 9(18) COMP.
          05 X-C-U10    PIC 9(10) COMP.
          05 X-C5-S1    PIC S9 COMP-5.
          05 X-C-S4     PIC S9(4) COMP.
          05 X-Z-T      PIC S9(3).
          05 X-Z-L      PIC S9(3) SIGN LEADING.
          05 X-Z-LS     PIC S9(3) SIGN LEADING SEPARATE.
          05 X-Z-TS     PIC S9(3) SIGN TRAILING SEPARATE.
          05 X-Z-31     PIC S9(13)V9(18) SIGN TRAILING SEPARATE.
          05 X-P-ODD    PIC S9(5) COMP-3.
          05 X-P-EVEN   PIC S9(4) COMP-3.
          05 X-P-U      PIC 9(4) COMP-3.
          05 X-P-31     PIC S9(13)V9(18) COMP-3.
          05 X-P-SC     PIC S9(2)V9(16) COMP-3.
          05 X-TEXT     PIC X(4).
          05 X-TEXT-R   REDEFINES X-TEXT.
             10 X-TR-N  PIC S9(4) COMP-5.
             10 X-TR-X  PIC X(2).
          05 X-BYTES    PIC X(24).
