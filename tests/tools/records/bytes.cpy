      * Binary fields of every usage at odd offsets, to hold every byte
      * value: runs of 0x00 and 0xFF, bytes that read as line ends, EOF
      * and NUL, and bytes the text page has no character for.
       01 BYTES-REC.
          05 B-TAG       PIC X(3).
          05 B-S18       PIC S9(18) COMP.
          05 B-U18       PIC 9(18) BINARY.
          05 B-S18-N     PIC S9(18) COMP-5.
          05 B-U18-N     PIC 9(18) COMP-5.
          05 B-S9        PIC S9(9) COMP-4.
          05 B-U9-N      PIC 9(9) COMP-5.
          05 B-S4        PIC S9(4) COMP.
          05 B-U4-N      PIC 9(4) COMP-5.
          05 B-PTR       USAGE POINTER.
          05 B-IDX       USAGE INDEX.
          05 B-END       PIC X.
