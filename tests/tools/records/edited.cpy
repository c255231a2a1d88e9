      * Numeric-edited items: floating and fixed signs, a currency sign,
      * CR, zero suppression, check protection, a group separator, blank
      * when zero, floating signs written with a repetition, integer parts
      * of suppressed digits only, and none at all. 93 bytes.
       01 EDITED.
          05 N-FLOAT-MINUS  PIC ----9.
          05 N-FLOAT-DEC    PIC ---9.99.
          05 N-GROUPED      PIC ---,--9.
          05 N-FLOAT-PLUS   PIC ++++9.
          05 N-FIXED-MINUS  PIC -9999.
          05 N-TRAIL-MINUS  PIC ZZZ9-.
          05 N-CREDIT       PIC ZZZ9CR.
          05 N-DOLLAR       PIC $$$9.99.
          05 N-SUPPRESSED   PIC ZZZ9.99.
          05 N-STARS        PIC ***9.99.
          05 N-BLANK-ZERO   PIC ---9 BLANK WHEN ZERO.
          05 N-REPEAT-MINUS PIC -(4)9.
          05 N-REPEAT-PLUS  PIC +(3)9.99.
          05 N-CENTS        PIC ZZZ.99.
          05 N-FLOAT-CENTS  PIC ---.99.
          05 N-FRACTION     PIC -.99.
