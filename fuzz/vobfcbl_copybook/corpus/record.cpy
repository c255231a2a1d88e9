      * A record with every kind of clause.
       01 CUSTREC.
          05 CUST-ID        PIC 9(5).
          05 CUST-NAME      PIC X(20) VALUE SPACES.
          05 BALANCE        PIC S9(5)V99 COMP-3 VALUE -12.5.
          05 COUNTER        PIC S9(4) COMP SYNC.
          05 STATUS-CODE    PIC X.
             88 ACTIVE      VALUES 'A' 'B' THRU 'D'.
          05 AMOUNT         PIC S9(3)V9 SIGN LEADING SEPARATE.
          05 N              PIC 99.
          05 ITEMS OCCURS 1 TO 9 DEPENDING ON N
                   ASCENDING KEY IS ITEM-CODE INDEXED BY IX.
             10 ITEM-CODE   PIC X(2).
          05 EDITED         PIC ---,--9.99 BLANK WHEN ZERO.
          05 OLD REDEFINES EDITED PIC X(10).
       66 ALIAS RENAMES CUST-ID THRU CUST-NAME.
       77 FLAG PIC X VALUE ALL '*'.
