      * Writes one record of low_high.cpy to the file its first argument
      * names, its numbers holding 12 but the one its second argument
      * names (or the whole record) filled with LOW-VALUES or
      * HIGH-VALUES, or the packed and binary fields with SPACES.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. WRITELHV.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT LH-FILE ASSIGN TO OUT-NAME
               ORGANIZATION SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD LH-FILE.
           COPY "low_high.cpy".
       WORKING-STORAGE SECTION.
       01 OUT-NAME PIC X(1024).
       01 WHICH    PIC X(10).
       PROCEDURE DIVISION.
           ACCEPT OUT-NAME FROM ARGUMENT-VALUE.
           ACCEPT WHICH FROM ARGUMENT-VALUE.
           OPEN OUTPUT LH-FILE.
           MOVE "AAA" TO LH-TAG.
           MOVE 12 TO LH-ZONED LH-SZONED LH-PACKED LH-UPACKED LH-SEP
               LH-BIN LH-BWZ LH-FLOAT LH-DOUBLE.
           EVALUATE WHICH
             WHEN "low"    MOVE LOW-VALUES TO LOWHIGH
             WHEN "high"   MOVE HIGH-VALUES TO LOWHIGH
             WHEN "zoned"  MOVE LOW-VALUES TO LH-ZONED
             WHEN "szoned" MOVE HIGH-VALUES TO LH-SZONED
             WHEN "packed" MOVE LOW-VALUES TO LH-PACKED
             WHEN "upacked" MOVE HIGH-VALUES TO LH-UPACKED
             WHEN "sep"    MOVE LOW-VALUES TO LH-SEP
             WHEN "bwz"    MOVE LOW-VALUES TO LH-BWZ
             WHEN "bin"    MOVE HIGH-VALUES TO LH-BIN
             WHEN "float"  MOVE HIGH-VALUES TO LH-FLOAT
             WHEN "double" MOVE HIGH-VALUES TO LH-DOUBLE
             WHEN "floats" MOVE LOW-VALUES TO LH-FLOAT LH-DOUBLE
             WHEN "spaces"
               MOVE SPACES TO LOWHIGH
               MOVE 12 TO LH-ZONED LH-SZONED LH-UPACKED LH-SEP LH-BWZ
                   LH-FLOAT LH-DOUBLE
             WHEN "spacebin"
               MOVE SPACES TO LOWHIGH
               MOVE 12 TO LH-ZONED LH-SZONED LH-PACKED LH-UPACKED LH-SEP
                   LH-BWZ LH-FLOAT LH-DOUBLE
           END-EVALUATE.
           WRITE LOWHIGH.
           CLOSE LH-FILE.
           STOP RUN.
