      * Writes one record of float_lists.cpy to the file its first
      * argument names: 1.5, -2.25 and the quiet not-a-number in the
      * COMP-1 rows, -0.5 and the quiet not-a-number in the COMP-2 rows
      * of FL-WIDE, 0.5 and 2.5 in those of FL-NARROW, unless its second
      * argument names a row to fill with HIGH-VALUES ("single" the
      * second COMP-1 row, "wide" the first of FL-WIDE) or "narrow",
      * 1.0E39 in the second of FL-NARROW.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. WRITEFL.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT FL-FILE ASSIGN TO OUT-NAME
               ORGANIZATION SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD FL-FILE.
           COPY "float_lists.cpy".
       01 FL-BYTES.
          05 FILLER        PIC X(4).
          05 FL-SINGLE-X   PIC X(4) OCCURS 3 TIMES.
          05 FL-WIDE-X     PIC X(8) OCCURS 2 TIMES.
          05 FILLER        PIC X(16).
       WORKING-STORAGE SECTION.
       01 OUT-NAME PIC X(1024).
       01 WHICH    PIC X(10).
       PROCEDURE DIVISION.
           ACCEPT OUT-NAME FROM ARGUMENT-VALUE.
           ACCEPT WHICH FROM ARGUMENT-VALUE.
           OPEN OUTPUT FL-FILE.
           MOVE "LIST" TO FL-TAG.
           MOVE 1.5 TO FL-SINGLE(1).
           MOVE -2.25 TO FL-SINGLE(2).
           MOVE X"0000C07F" TO FL-SINGLE-X(3).
           MOVE -0.5 TO FL-WIDE(1).
           MOVE X"000000000000F87F" TO FL-WIDE-X(2).
           MOVE 0.5 TO FL-NARROW(1).
           MOVE 2.5 TO FL-NARROW(2).
           EVALUATE WHICH
             WHEN "single" MOVE HIGH-VALUES TO FL-SINGLE-X(2)
             WHEN "wide"   MOVE HIGH-VALUES TO FL-WIDE-X(1)
             WHEN "narrow" MOVE 1.0E39 TO FL-NARROW(2)
           END-EVALUATE.
           WRITE FLOAT-LISTS.
           CLOSE FL-FILE.
           STOP RUN.
