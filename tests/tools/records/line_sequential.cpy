      * Text records a GnuCOBOL program writes to a line sequential
      * file, which drops each record's trailing blanks: 20 bytes.
       01 LINEREC.
          05 LS-NAME      PIC X(8).
          05 LS-AMOUNT    PIC S9(4) SIGN TRAILING SEPARATE.
          05 LS-CODE      PIC X(2).
          05 LS-NOTE      PIC X(5).
