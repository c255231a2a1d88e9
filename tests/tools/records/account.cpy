      * An account record of the walk-through in README.md, as a COBOL
      * program writes it: texts with blanks at either end, a condition
      * name, a group that another item redefines, packed, signed zoned
      * and binary numbers (bytes such as 0x0A and 0x0D among them), a
      * table and a separate leading sign. 83 bytes.
       01 ACCOUNT.
          05 ACC-ID          PIC X(8).
          05 ACC-SINCE.
             10 SINCE-YEAR   PIC 9(4).
             10 SINCE-MONTH  PIC 9(2).
             10 SINCE-DAY    PIC 9(2).
          05 ACC-SINCE-TEXT REDEFINES ACC-SINCE PIC X(8).
          05 ACC-NAME        PIC X(20).
          05 ACC-STATUS      PIC X.
             88 ACC-OPEN     VALUE 'O'.
          05 ACC-BALANCE     PIC S9(7)V99 COMP-3.
          05 ACC-LIMIT       PIC S9(5)V99.
          05 ACC-BRANCH      PIC S9(4) COMP.
          05 ACC-MOVES OCCURS 3 TIMES.
             10 MOVE-AMOUNT  PIC S9(5)V99 COMP-3.
             10 MOVE-COUNT   PIC 9(4) COMP.
          05 ACC-RATE        PIC S9(3)V9(4) SIGN LEADING SEPARATE.
          05 ACC-CODE        PIC X(6).
