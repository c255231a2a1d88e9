       01  REC.
           05  A(1) PIC X.
           05  PFX-B PIC 9.
       COPY M REPLACING ==A(1)== BY ==B== LEADING ==PFX-== BY ==NEW-==
           TRAILING ==B== BY ==C== D IN E BY "F".
