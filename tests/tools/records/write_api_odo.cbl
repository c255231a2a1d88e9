      * Writes three records of api_odo.cpy to the file its argument
      * names, as a sequential file of varying length: its table at no
      * row, at its most and at one.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. WRITEAPIO.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT ODO-FILE ASSIGN TO OUT-NAME
               ORGANIZATION SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD ODO-FILE RECORD VARYING FROM 3 TO 63.
           COPY "api_odo.cpy".
       WORKING-STORAGE SECTION.
       01 OUT-NAME PIC X(1024).
       01 I        PIC 9.
       PROCEDURE DIVISION.
           ACCEPT OUT-NAME FROM ARGUMENT-VALUE.
           OPEN OUTPUT ODO-FILE.
           MOVE 0 TO O-COUNT. MOVE "Z0" TO O-HEAD.
           WRITE API-ODO.
           MOVE 3 TO O-COUNT. MOVE "Z3" TO O-HEAD.
           PERFORM VARYING I FROM 1 BY 1 UNTIL I > 3
               COMPUTE O-BIN(I) = -1000 * I
               COMPUTE O-PACK(I) = 100 * I - 500
               COMPUTE O-FLT(I) = I / 4
               COMPUTE O-U8(I) = 18446744073709551615 - I
           END-PERFORM.
           WRITE API-ODO.
           MOVE 1 TO O-COUNT. MOVE "Z1" TO O-HEAD.
           WRITE API-ODO.
           CLOSE ODO-FILE.
           STOP RUN.
