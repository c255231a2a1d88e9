           REPLACE ==PFX== BY ==NEW==.
       01 PFX-REC COPY M.
       01 R.
           COPY M REPLACING LEADING ==PFX-== BY ==X-==.
       01 S PIC X(4) USAGE IS DISPLAY VALUE 'AB' & 'CD'.
