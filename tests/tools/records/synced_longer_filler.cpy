      * synced_longer.cpy with the slack bytes declared as a FILLER and
      * SYNCHRONIZED dropped: the same layout, which vobfcbl lengthens
      * the record for.
       01 SYNCED-LONGER.
          05 L-TEXT         PIC X(5).
          05 L-PARTS REDEFINES L-TEXT.
             10 L-P-MARK    PIC X.
             10 FILLER      PIC X(3).
             10 L-P-WORD    PIC S9(9) COMP.
          05 L-END          PIC X(2).
