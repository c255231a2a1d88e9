      * Synchronized fields in redefined groups at odd offsets: one whose
      * redefinition vobfcbl counts longer than the group, one redefined
      * by a group of texts.
       01 SYNCED-REDEF.
          05 D-TAG          PIC X.
          05 D-PAIR.
             10 D-P-MARK    PIC X.
             10 D-P-WORD    PIC S9(9) COMP SYNC.
             10 D-P-HALF    PIC S9(4) COMP-5 SYNC.
          05 D-P-TEXT REDEFINES D-PAIR PIC X(9).
          05 D-MID          PIC X.
          05 D-SHORT.
             10 D-S-LONG    PIC S9(18) COMP SYNC.
          05 D-S-PARTS REDEFINES D-SHORT.
             10 D-S-HIGH    PIC X(4).
             10 D-S-LOW     PIC X(4).
          05 D-END          PIC X.
