      * Order lines; the prefix ln- is replaced where they are copied.
           05  ln-count    pic 9(3) comp.
           05  ln-total    pic s9(7)v99 comp-3.
           copy src-flag.
