           05  ln-flag     pic x.
