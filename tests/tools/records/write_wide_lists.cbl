      * Writes one record of wide_lists.cpy to the file its argument
      * names: in WL-WIDE integers a double does not hold beside one it
      * does, in WL-LONG the ends of the unsigned range.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. WRITEWL.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT WL-FILE ASSIGN TO OUT-NAME
               ORGANIZATION SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD WL-FILE.
           COPY "wide_lists.cpy".
       WORKING-STORAGE SECTION.
       01 OUT-NAME PIC X(1024).
       PROCEDURE DIVISION.
           ACCEPT OUT-NAME FROM ARGUMENT-VALUE.
           OPEN OUTPUT WL-FILE.
           MOVE "LIST" TO WL-TAG.
           MOVE 123456789012345678 TO WL-WIDE(1).
           MOVE -9007199254740993 TO WL-WIDE(2).
           MOVE 5 TO WL-WIDE(3).
           MOVE -999999999999999999 TO WL-WIDE(4).
           MOVE 0 TO WL-LONG(1).
           COMPUTE WL-LONG(2) = 18446744073709551615.
           WRITE WIDE-LISTS.
           CLOSE WL-FILE.
           STOP RUN.
