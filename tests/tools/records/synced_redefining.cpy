      * A group of synchronized fields redefining a text at an even
      * offset: GnuCOBOL lays the group out where the record holds the
      * text, slack bytes before each binary field.
       01 SYNCED-REDEFINING.
          05 G-TAG          PIC X(2).
          05 G-TEXT         PIC X(10).
          05 G-PARTS REDEFINES G-TEXT.
             10 G-P-MARK    PIC X.
             10 G-P-HALF    PIC S9(4) COMP SYNC.
             10 G-P-WORD    PIC S9(9) COMP-5 SYNC.
          05 G-END          PIC X.
