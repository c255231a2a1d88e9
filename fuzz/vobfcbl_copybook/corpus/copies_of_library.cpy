       01 A-REC.
           COPY M OF LIB.
       01 B-REC.
           COPY M IN LIB REPLACING ==PFX-== BY ==B-==.
