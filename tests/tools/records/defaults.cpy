      * Texts with defaults: bytes (figurative constants, hexadecimal
      * literals) and characters, and a key that has none.
       01 DEFAULTS.
          05 D-KEY       PIC X(2).
          05 D-HIGH      PIC X(3) VALUE HIGH-VALUES.
          05 D-LOW       PIC X(2) VALUE LOW-VALUES.
          05 D-HEX       PIC X(2) VALUE X'00FF'.
          05 D-EIGHTY    PIC X(1) VALUE X'80'.
          05 D-HOLE      PIC X(1) VALUE X'81'.
          05 D-SHORT     PIC X(3) VALUE X'C1'.
          05 D-TEXT      PIC X(6) VALUE 'Ça é'.
