      * Texts and zoned numbers in the records' own code page.
       01 PAGES.
          05 P-NAME      PIC X(6).
          05 P-ZONED     PIC S9(3).
          05 P-SEP       PIC S9(2) SIGN LEADING SEPARATE.
          05 P-UNSIGNED  PIC 9(2).
          05 P-PACKED    PIC S9(3) COMP-3.
          05 P-BINARY    PIC S9(4) COMP.
          05 P-CODE      PIC X(2).
