*> The benchmark's 1-KB record of 40 fields (16 texts, 8 packed and 8 zoned
*> decimals, 4 big-endian 32-bit integers, 4 dates, the same values) turned
*> into XML by XML GENERATE as many times as the command line says; prints
*> the bytes written in all, so that no run is optimised away.
IDENTIFICATION DIVISION.
PROGRAM-ID. XMLGEN.
DATA DIVISION.
WORKING-STORAGE SECTION.
01 REC40.
   05 FA0 PIC X(47).
   05 FA1 PIC X(47).
   05 FA2 PIC X(47).
   05 FA3 PIC X(47).
   05 FA4 PIC X(47).
   05 FA5 PIC X(47).
   05 FA6 PIC X(47).
   05 FA7 PIC X(47).
   05 FA8 PIC X(47).
   05 FA9 PIC X(47).
   05 FB0 PIC X(47).
   05 FB1 PIC X(47).
   05 FB2 PIC X(47).
   05 FB3 PIC X(47).
   05 FB4 PIC X(47).
   05 FB5 PIC X(55).
   05 FB6 PIC S9(13)V99 COMP-3.
   05 FB7 PIC S9(13)V99 COMP-3.
   05 FB8 PIC S9(13)V99 COMP-3.
   05 FB9 PIC S9(13)V99 COMP-3.
   05 FC0 PIC S9(13)V99 COMP-3.
   05 FC1 PIC S9(13)V99 COMP-3.
   05 FC2 PIC S9(13)V99 COMP-3.
   05 FC3 PIC S9(13)V99 COMP-3.
   05 FC4 PIC 9(18).
   05 FC5 PIC 9(18).
   05 FC6 PIC 9(18).
   05 FC7 PIC 9(18).
   05 FC8 PIC 9(18).
   05 FC9 PIC 9(18).
   05 FD0 PIC 9(18).
   05 FD1 PIC 9(18).
   05 FD2 PIC S9(9) COMP.
   05 FD3 PIC S9(9) COMP.
   05 FD4 PIC S9(9) COMP.
   05 FD5 PIC S9(9) COMP.
   05 FD6 PIC X(10).
   05 FD7 PIC X(10).
   05 FD8 PIC X(10).
   05 FD9 PIC X(10).
01 OUT-TEXT PIC X(8000).
01 OUT-LEN PIC 9(9) COMP-5.
01 ARG PIC X(20).
01 RUNS PIC 9(9) COMP-5.
01 TOTAL PIC 9(18) COMP-5 VALUE 0.
PROCEDURE DIVISION.
    ACCEPT ARG FROM COMMAND-LINE
    MOVE FUNCTION NUMVAL(ARG) TO RUNS
    MOVE "Conversion benchmark text field of 47 bytes...." TO FA0
    MOVE "Conversion benchmark text field of 47 bytes...." TO FA1
    MOVE "Conversion benchmark text field of 47 bytes...." TO FA2
    MOVE "Conversion benchmark text field of 47 bytes...." TO FA3
    MOVE "Conversion benchmark text field of 47 bytes...." TO FA4
    MOVE "Conversion benchmark text field of 47 bytes...." TO FA5
    MOVE "Conversion benchmark text field of 47 bytes...." TO FA6
    MOVE "Conversion benchmark text field of 47 bytes...." TO FA7
    MOVE "Conversion benchmark text field of 47 bytes...." TO FA8
    MOVE "Conversion benchmark text field of 47 bytes...." TO FA9
    MOVE "Conversion benchmark text field of 47 bytes...." TO FB0
    MOVE "Conversion benchmark text field of 47 bytes...." TO FB1
    MOVE "Conversion benchmark text field of 47 bytes...." TO FB2
    MOVE "Conversion benchmark text field of 47 bytes...." TO FB3
    MOVE "Conversion benchmark text field of 47 bytes...." TO FB4
    MOVE "The last text field is wider, so the record is 1 KB...." TO FB5
    MOVE 123456.78 TO FB6
    MOVE 123456.78 TO FB7
    MOVE 123456.78 TO FB8
    MOVE 123456.78 TO FB9
    MOVE 123456.78 TO FC0
    MOVE 123456.78 TO FC1
    MOVE 123456.78 TO FC2
    MOVE 123456.78 TO FC3
    MOVE 123456789 TO FC4
    MOVE 123456789 TO FC5
    MOVE 123456789 TO FC6
    MOVE 123456789 TO FC7
    MOVE 123456789 TO FC8
    MOVE 123456789 TO FC9
    MOVE 123456789 TO FD0
    MOVE 123456789 TO FD1
    MOVE 123456 TO FD2
    MOVE 123456 TO FD3
    MOVE 123456 TO FD4
    MOVE 123456 TO FD5
    MOVE "2026-12-17" TO FD6
    MOVE "2026-12-17" TO FD7
    MOVE "2026-12-17" TO FD8
    MOVE "2026-12-17" TO FD9
    PERFORM RUNS TIMES
        XML GENERATE OUT-TEXT FROM REC40 COUNT IN OUT-LEN
        ADD OUT-LEN TO TOTAL
    END-PERFORM
    DISPLAY TOTAL
    STOP RUN.
