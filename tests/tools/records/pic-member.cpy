      * Fields whose pictures the copybook replacing_picture.cpy
      * changes through COPY ... REPLACING.
          05 PM-WHOLE     PIC 9(3).
          05 PM-PART      PIC 9(3)V99.
          05 PM-SIGNED    PIC S9(3).
          05 PM-EDITED    PIC Z(3)9(3).
          05 PM-TEXT      PIC X(2).
          05 PM-BINARY    PIC 9(3) COMP.
