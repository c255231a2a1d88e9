      * Writes one record of packed_views.cpy's 8 bytes to the file its
      * first argument names, its packed fields written with other
      * pictures of their bytes: S9(5) for PV-EVEN and S9(5) for
      * PV-UNSIGNED. The second argument says what they hold: "fit"
      * values the copybook's pictures hold (1234 and 12345 written as
      * F), "digit" 12345 in PV-EVEN, "minus" -123 in PV-UNSIGNED, "plus"
      * 123 in PV-UNSIGNED with the sign of a signed field.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. WRITEPV.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PV-FILE ASSIGN TO OUT-NAME
               ORGANIZATION SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD PV-FILE.
       01 WRITTEN.
          05 W-TAG       PIC X(2).
          05 W-FIVE      PIC S9(5) COMP-3.
          05 W-SIGNED    PIC S9(5) COMP-3.
          05 W-UNSIGNED  REDEFINES W-SIGNED PIC 9(5) COMP-3.
       WORKING-STORAGE SECTION.
       01 OUT-NAME PIC X(1024).
       01 WHICH    PIC X(10).
       PROCEDURE DIVISION.
           ACCEPT OUT-NAME FROM ARGUMENT-VALUE.
           ACCEPT WHICH FROM ARGUMENT-VALUE.
           OPEN OUTPUT PV-FILE.
           MOVE "PV" TO W-TAG.
           MOVE 1234 TO W-FIVE.
           MOVE 12345 TO W-UNSIGNED.
           EVALUATE WHICH
             WHEN "digit" MOVE 12345 TO W-FIVE
             WHEN "minus" MOVE -123 TO W-SIGNED
             WHEN "plus"  MOVE 123 TO W-SIGNED
           END-EVALUATE.
           WRITE WRITTEN.
           CLOSE PV-FILE.
           STOP RUN.
