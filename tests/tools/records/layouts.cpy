      * Separate signs beside packed numbers at odd offsets, implied
      * decimals and P scaling, a folded sign, a right-justified text,
      * blank when zero, conditions, floats of 4 and 8 bytes, a binary,
      * a table of groups holding a table, both indexed, and a RENAMES
      * entry. 73 bytes.
       01 LAYOUTS.
          05 L-ODD        PIC X.
          05 L-LSEP       PIC S9(3) SIGN LEADING SEPARATE.
          05 L-PK1        PIC S9(4) COMP-3.
          05 L-TSEP       PIC S9(2) SIGN TRAILING SEPARATE.
          05 L-PK2        PIC S9(5)V99 COMP-3.
          05 L-V99        PIC 9V99.
          05 L-PPP9       PIC PPP9.
          05 L-9PP        PIC 9(3)PP.
          05 L-SV5        PIC SV9(5).
          05 L-OVER       PIC S9(3).
          05 L-JUST       PIC X(6) JUSTIFIED RIGHT.
          05 L-BWZ        PIC 9(4) BLANK WHEN ZERO.
          05 L-STATUS     PIC X.
             88 L-OPEN    VALUE 'O'.
             88 L-SHUT    VALUE 'S' 'C'.
          05 L-FLOAT      COMP-1.
          05 L-DOUBLE     COMP-2.
          05 L-BIN        PIC S9(4) BINARY.
          05 L-GRID OCCURS 2 TIMES INDEXED BY L-GX.
             10 L-CELL OCCURS 3 TIMES INDEXED BY L-CX.
                15 L-CV   PIC S9(3) COMP-3.
                15 L-CT   PIC X.
       66 L-HEAD RENAMES L-ODD THRU L-OVER.
