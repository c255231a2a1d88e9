       01 A PIC X VALUE.
       05 .
       88 .
       78 LIMIT-VALUE VALUE 10 + 2.
