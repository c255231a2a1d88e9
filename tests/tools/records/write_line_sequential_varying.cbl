      * Writes five records of line_sequential_varying.cpy to the line
      * sequential file its argument names: each as long as its count
      * makes it, without its trailing blanks, rows past the count
      * holding what an earlier record left there.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. WRITELV.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT LV-FILE ASSIGN TO OUT-NAME
               ORGANIZATION LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD LV-FILE.
           COPY "line_sequential_varying.cpy".
       WORKING-STORAGE SECTION.
       01 OUT-NAME PIC X(1024).
       01 I PIC 9.
       PROCEDURE DIVISION.
           ACCEPT OUT-NAME FROM ARGUMENT-VALUE.
           OPEN OUTPUT LV-FILE.
           MOVE 5 TO LV-COUNT
           PERFORM VARYING I FROM 1 BY 1 UNTIL I > 5
             MOVE "zz" TO LV-CODE(I)
             COMPUTE LV-QTY(I) = 0 - I
           END-PERFORM
           MOVE "k1" TO LV-KEY
           MOVE 1 TO LV-COUNT
           WRITE LVREC
           MOVE "k2 " TO LV-KEY
           MOVE 3 TO LV-COUNT
           MOVE SPACES TO LV-CODE(3)
           WRITE LVREC
           MOVE "k3" TO LV-KEY
           MOVE 2 TO LV-COUNT
           MOVE "b " TO LV-CODE(2)
           WRITE LVREC
           MOVE 0 TO LV-COUNT
           WRITE LVREC
           MOVE 5 TO LV-COUNT
           MOVE SPACES TO LV-CODE(4) LV-CODE(5)
           WRITE LVREC
           CLOSE LV-FILE.
           STOP RUN.
