      * Synchronized fields in table rows: a row that ends after the
      * field, one whose last field lies in a group of its own, one where
      * a later group starts GnuCOBOL's largest alignment again, a table
      * of synchronized fields, a table in a table and a row whose item
      * a group redefines.
       01 SYNCED-ROWS.
          05 R-TAG          PIC X.
          05 R-PAIR OCCURS 3 TIMES.
             10 R-P-MARK    PIC X.
             10 R-P-WORD    PIC S9(9) COMP SYNC.
             10 R-P-NOTE    PIC X(2).
          05 R-TAIL OCCURS 2 TIMES.
             10 R-T-MARK    PIC X.
             10 R-T-HALF    PIC S9(4) COMP-5 SYNC.
          05 R-NEST OCCURS 2 TIMES.
             10 R-N-MARK    PIC X.
             10 R-N-GROUP.
                15 R-N-LONG PIC S9(18) COMP SYNC.
                15 R-N-NOTE PIC X(3).
          05 R-RESET OCCURS 2 TIMES.
             10 R-R-MARK    PIC X.
             10 R-R-WORD    PIC 9(9) COMP SYNC.
             10 R-R-GROUP.
                15 R-R-NOTE PIC X.
          05 R-HALVES       PIC S9(4) COMP SYNC OCCURS 3 TIMES.
          05 R-OUTER OCCURS 2 TIMES.
             10 R-O-MARK    PIC X.
             10 R-O-INNER OCCURS 2 TIMES.
                15 R-I-MARK PIC X.
                15 R-I-FLOAT COMP-1 SYNC.
             10 R-O-END     PIC X.
          05 R-ALT OCCURS 2 TIMES.
             10 R-A-MARK    PIC X.
             10 R-A-WORD    PIC S9(9) COMP SYNC.
             10 R-A-CODE    PIC X(2).
             10 R-A-PARTS REDEFINES R-A-CODE.
                15 R-A-HIGH PIC X.
                15 R-A-LOW  PIC X.
             10 R-A-LAST    PIC X.
          05 R-END          PIC X.
