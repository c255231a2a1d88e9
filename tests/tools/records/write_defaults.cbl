      * Writes one record of defaults.cpy, as its VALUE clauses give it,
      * with K1 as its key, to the file its first argument names.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. WRITEDEF.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT DEF-FILE ASSIGN TO OUT-NAME
               ORGANIZATION SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD DEF-FILE.
       01 DEF-RECORD PIC X(20).
       WORKING-STORAGE SECTION.
       01 OUT-NAME PIC X(1024).
           COPY "defaults.cpy".
       PROCEDURE DIVISION.
           ACCEPT OUT-NAME FROM ARGUMENT-VALUE.
           OPEN OUTPUT DEF-FILE.
           MOVE "K1" TO D-KEY.
           WRITE DEF-RECORD FROM DEFAULTS.
           CLOSE DEF-FILE.
           STOP RUN.
