      * A customer record of the walk-through in README.md: texts (some
      * with blanks in front, right-aligned or at the end) and
      * unsigned zoned numbers, 52 bytes.
       01 CUSTOMER.
          05 CUST-ID       PIC X(6).
          05 CUST-NAME     PIC X(20).
          05 BALANCE       PIC 9(5)V99.
          05 ORDERS        PIC 9(3).
          05 CITY          PIC X(16).
