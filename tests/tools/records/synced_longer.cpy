      * A group of synchronized fields redefining a text as long as the
      * group's fields: the slack GnuCOBOL lays before its binary field
      * makes the group longer than the text (-flarger-redefines-ok),
      * and GnuCOBOL lengthens the record after the text.
       01 SYNCED-LONGER.
          05 L-TEXT         PIC X(5).
          05 L-PARTS REDEFINES L-TEXT.
             10 L-P-MARK    PIC X.
             10 L-P-WORD    PIC S9(9) COMP SYNC.
          05 L-END          PIC X(2).
