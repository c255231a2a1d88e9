      * A field of every kind a record holds, for values the XML gives:
      * the records written back from them are read by a GnuCOBOL
      * program, which must see those values. 160 bytes.
       01 READBACK.
          05 R-C-S1      PIC S9 COMP.
          05 R-C-U2      PIC 99 COMP.
          05 R-C-S4      PIC S9(4) COMP.
          05 R-C4-U4     PIC 9(4) COMP-4.
          05 R-B-S9      PIC S9(9) BINARY.
          05 R-B-U9      PIC 9(9) BINARY.
          05 R-C-S18     PIC S9(18) COMP.
          05 R-C-U18     PIC 9(18) COMP.
          05 R-C5-S4     PIC S9(4) COMP-5.
          05 R-C5-U9     PIC 9(9) COMP-5.
          05 R-C5-S18    PIC S9(18) COMP-5.
          05 R-P-S5      PIC S9(5) COMP-3.
          05 R-P-S4V2    PIC S9(4)V99 COMP-3.
          05 R-P-U4      PIC 9(4) COMP-3.
          05 R-P-S18     PIC S9(18) PACKED-DECIMAL.
          05 R-P-S31     PIC S9(31) COMP-3.
          05 R-Z-T       PIC S9(5).
          05 R-Z-L       PIC S9(3)V9 SIGN LEADING.
          05 R-Z-LS      PIC S9(4) SIGN LEADING SEPARATE.
          05 R-Z-TS      PIC S9(3)V99 SIGN TRAILING SEPARATE.
          05 R-Z-U       PIC 9(6).
          05 R-Z-31      PIC S9(25)V9(6) SIGN LEADING SEPARATE.
          05 FILLER      PIC X(2).
          05 R-TEXT      PIC X(6).
          05 R-ROW       OCCURS 3 TIMES.
             10 R-TV     PIC S9(3) COMP-3.
          05 R-DATE      PIC 9(8).
          05 R-DATE-R    REDEFINES R-DATE.
             10 R-YEAR   PIC 9(4).
             10 R-MD     PIC 9(4).
