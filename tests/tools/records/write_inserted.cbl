      * Writes two records of inserted.cpy to the file its argument
      * names: values in every item, then zeros and spaces.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. WRITEINS.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT INS-FILE ASSIGN TO OUT-NAME
               ORGANIZATION SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD INS-FILE.
           COPY "inserted.cpy".
       WORKING-STORAGE SECTION.
       01 OUT-NAME PIC X(1024).
       PROCEDURE DIVISION.
           ACCEPT OUT-NAME FROM ARGUMENT-VALUE.
           OPEN OUTPUT INS-FILE.
           MOVE "I1" TO I-TAG.
           MOVE "ab cd" TO I-ALPHA.
           MOVE 123199 TO I-DATE.
           MOVE "abcde" TO I-TEXT.
           MOVE 123456 TO I-NUMBER.
           MOVE 123 TO I-ZEROS.
           MOVE "abcdef" TO I-CODE.
           WRITE INSERTED.
           MOVE "I2" TO I-TAG.
           MOVE SPACES TO I-ALPHA I-TEXT I-CODE.
           MOVE 0 TO I-DATE I-NUMBER I-ZEROS.
           WRITE INSERTED.
           CLOSE INS-FILE.
           STOP RUN.
