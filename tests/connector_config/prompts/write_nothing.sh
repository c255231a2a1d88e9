#!/bin/sh
# A key prompt whose operator entered nothing.
exit 0
