      * Signs leading and trailing, separate and folded, implied
      * decimals, repeated picture symbols, a filler, a right-justified
      * text, conditions, the largest packed number of 18 digits, a packed
      * number without a sign (its half-byte F) and a
      * table of groups holding a table of items and one of groups,
      * two deep. 75 bytes.
       01 CLAUSES.
          05 C-LEAD-SEP     PIC S9(5) SIGN LEADING SEPARATE.
          05 C-TRAIL-SEP    PIC S9(5) SIGN TRAILING SEPARATE.
          05 C-LEAD         PIC S9(5) SIGN LEADING.
          05 C-DEC          PIC S9(4)V9(2).
          05 C-CODE         PIC X(3)XX.
          05 FILLER         PIC X(2).
          05 C-RIGHT        PIC X(6) JUSTIFIED RIGHT.
          05 C-FLAG         PIC X.
             88 C-YES       VALUE 'Y'.
             88 C-NO        VALUE 'N'.
          05 C-BIN2         PIC S9(9) BINARY.
          05 C-PACKED       PIC S9(18) COMP-3.
          05 C-SMALL        PIC S9(3) COMP-3.
          05 C-UNSIGNED     PIC 9(3) COMP-3.
          05 C-TABLE OCCURS 2 TIMES.
             10 C-ROW OCCURS 3 TIMES.
                15 C-CELL   PIC 9(2).
             10 C-ITEMS     PIC X(2) OCCURS 2 TIMES.
