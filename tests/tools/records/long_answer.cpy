      * One-byte texts under a long name, many times over: the XML of a
      * record is some sixty times its length. 600 bytes.
       01 LONGANSWER.
          05 LA-CELL-OF-A-LONG-ANSWER PIC X OCCURS 600 TIMES.
