      * A record that is one field.
       01 ONE-NUMBER PIC S9(4) COMP.
