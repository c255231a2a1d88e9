      * Right-justified texts, blank-when-zero numbers, separate signs,
      * floats, a text a binary redefines, a group a binary redefines
      * and edited pictures, for zeros, negatives, maxima and all-bits
      * bytes. 83 bytes.
       01 CORNERS.
          05 K-JUST         PIC X(6) JUSTIFIED RIGHT.
          05 K-JUST-1       PIC X JUST RIGHT.
          05 K-BWZ          PIC 9(5) BLANK WHEN ZERO.
          05 K-BWZ-EDIT     PIC ZZ9.99 BLANK WHEN ZERO.
          05 K-SEP-L        PIC S9(4) SIGN LEADING SEPARATE.
          05 K-SEP-T        PIC S9V9(3) SIGN TRAILING SEPARATE.
          05 K-FLOAT        COMP-1.
          05 K-DOUBLE       COMP-2.
          05 K-BYTES        PIC X(4).
          05 K-BYTES-N REDEFINES K-BYTES PIC S9(9) COMP-5.
          05 K-MINUS        PIC -(4)9.99.
          05 K-CREDIT       PIC ZZZ9.99CR.
          05 K-STARS        PIC **,**9.
          05 K-PLUS         PIC +9(3).
          05 K-DEBIT        PIC 9(3)DB.
          05 K-TEXT         PIC X(3).
          05 K-PAIR.
             10 K-PAIR-A    PIC 9(2).
             10 K-PAIR-B    PIC X(2).
          05 K-PAIR-N REDEFINES K-PAIR PIC S9(9) COMP-5.
