# Awk functions over the lines of a vobfcbl import file, shared by the
# layout scripts beside it (read into their programs, not run alone).
# The value of attribute KEY on LINE; empty when it has none.
function attr(line, key) {
  return match(line, " " key "=\"[^\"]*\"") ? substr(line, RSTART + length(key) + 3, RLENGTH - length(key) - 4) : ""
}
# The bytes of an elementary format as its line gives them; -1 when unknown.
function format_width(line,    p) {
  if (line ~ /<(String|Binary) / && attr(line, "width") ~ /^[0-9]+$/) return attr(line, "width") + 0
  if (line !~ /<Number /) return -1
  p = attr(line, "presentation")
  if (p ~ /^u?int[0-9]+$/) { sub(/^u?int/, "", p); return p / 8 }
  if (p == "float") return 4
  if (p == "double") return 8
  if (p == "packedDecimal") return int(attr(line, "numberOfDigits") / 2) + 1
  if (p == "zonedDecimal") return attr(line, "numberOfDigits") + (attr(line, "signPosition") ~ /Separate$/)
  return -1
}
