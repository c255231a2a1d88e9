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
# A format of its own (a record, or a redefined or redefining item) met in
# the file's order, with its description ("LEVEL NAME ..."): the name of
# the format it redefines, "" when none. vobfcbl writes a redefined item's
# format before those of its redefinitions, with only their own inner
# formats between, so the one redefined is the latest before of the same
# level and item name; names compare as vobfcbl's do, in any case and
# with _ for -, whatever they hold themselves.
function redefined_format(name, description,    word, target) {
  if (split(description, word, " ") < 2) return ""
  sub(/\.$/, "", word[2])
  target = match(description, / REDEFINES [^ .]+/) ? substr(description, RSTART + 11, RLENGTH - 11) : ""
  target = target == "" ? "" : own_format[word[1] + 0, cobol_name(target)]
  own_format[word[1] + 0, cobol_name(word[2])] = name
  return target
}
function cobol_name(name) {
  gsub(/_/, "-", name)
  return toupper(name)
}
