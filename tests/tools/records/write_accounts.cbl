      * Writes 30 records of account.cpy to the file its argument names,
      * as COBOL writes a sequential file of fixed-length records: one
      * after the other, no line ends.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. WRITEACC.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT ACCOUNTS ASSIGN TO OUT-NAME
               ORGANIZATION SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD ACCOUNTS.
           COPY "account.cpy".
       WORKING-STORAGE SECTION.
       01 OUT-NAME PIC X(1024).
       01 I        PIC 99.
       01 J        PIC 9.
       PROCEDURE DIVISION.
           ACCEPT OUT-NAME FROM ARGUMENT-VALUE.
           OPEN OUTPUT ACCOUNTS.
           PERFORM VARYING I FROM 1 BY 1 UNTIL I > 30
               MOVE SPACES TO ACCOUNT
               STRING "ACC-" I DELIMITED BY SIZE INTO ACC-ID
               COMPUTE SINCE-YEAR = 1990 + I
               COMPUTE SINCE-MONTH = FUNCTION MOD(I, 12) + 1
               COMPUTE SINCE-DAY = FUNCTION MOD(I * 7, 28) + 1
               EVALUATE FUNCTION MOD(I, 4)
                   WHEN 0 MOVE " leading blank" TO ACC-NAME
                   WHEN 1 MOVE "Ada Lovelace" TO ACC-NAME
                   WHEN 2 MOVE "   three blanks" TO ACC-NAME
                   WHEN 3 MOVE SPACES TO ACC-NAME
               END-EVALUATE
               IF FUNCTION MOD(I, 3) = 0
                   SET ACC-OPEN TO TRUE
               ELSE
                   MOVE "C" TO ACC-STATUS
               END-IF
               COMPUTE ACC-BALANCE = I * 33333.37 * (-1) ** I
               COMPUTE ACC-LIMIT = I * 321.09
               IF FUNCTION MOD(I, 5) = 0
                   COMPUTE ACC-LIMIT = 0 - ACC-LIMIT
               END-IF
               IF FUNCTION MOD(I, 7) = 0
                   COMPUTE ACC-BRANCH = 0 - I
               ELSE
                   COMPUTE ACC-BRANCH = I + 9
               END-IF
               PERFORM VARYING J FROM 1 BY 1 UNTIL J > 3
                   COMPUTE MOVE-AMOUNT(J) = I * J * 10.01 * (2 - J)
                   COMPUTE MOVE-COUNT(J) = I * J + 7
               END-PERFORM
               COMPUTE ACC-RATE = I * 1.2345
               IF FUNCTION MOD(I, 4) = 0
                   COMPUTE ACC-RATE = 0 - ACC-RATE
               END-IF
               IF FUNCTION MOD(I, 2) = 0
                   MOVE "   A42" TO ACC-CODE
               ELSE
                   MOVE "B7    " TO ACC-CODE
               END-IF
               WRITE ACCOUNT
           END-PERFORM.
           CLOSE ACCOUNTS.
           STOP RUN.
