      * Writes one record of many_rows.cpy of as many rows as its
      * second argument says to the file its first argument names, as
      * GnuCOBOL writes a record of varying length: after a header of 4
      * bytes. Row I holds an amount of -999 to 999 by I and a letter.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. WRITEMANY.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT MR-FILE ASSIGN TO OUT-NAME
               ORGANIZATION SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD MR-FILE RECORD VARYING FROM 6 TO 60006 CHARACTERS.
           COPY "many_rows.cpy".
       WORKING-STORAGE SECTION.
       01 OUT-NAME PIC X(1024).
       01 ROWS-ARG PIC X(5).
       01 I        PIC 9(5).
       PROCEDURE DIVISION.
           ACCEPT OUT-NAME FROM ARGUMENT-VALUE.
           ACCEPT ROWS-ARG FROM ARGUMENT-VALUE.
           MOVE FUNCTION NUMVAL(ROWS-ARG) TO MR-COUNT.
           MOVE "MR" TO MR-TAG.
           PERFORM VARYING I FROM 1 BY 1 UNTIL I > MR-COUNT
             COMPUTE MR-AMT(I) = FUNCTION MOD(I, 1999) - 999
             MOVE FUNCTION CHAR(66 + FUNCTION MOD(I, 26))
                 TO MR-CODE(I)
           END-PERFORM.
           OPEN OUTPUT MR-FILE.
           WRITE MANY-ROWS.
           CLOSE MR-FILE.
           STOP RUN.
