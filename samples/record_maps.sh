#!/usr/bin/env bash
# Writes the import file (for vobimp) of a record format's XML document
# FORMATXML over the stored schema FORMAT.xsd, and of the two maps between
# them, FORMAT_toXml and FORMAT_fromXml, all in NAMESPACE:
#   record_maps.sh FORMAT NAMESPACE >maps.xml
# preserveXmlSpaces: COBOL texts are fixed-width, and blanks in front
# (right-aligned codes and amounts in X fields) belong to the value; a
# document that trims white space would lose them on the way back.
# A map without actions copies field by field, by name; actions in the
# map language (xml/zemmap/README.md) go in <actions><action>...</action>.
set -euo pipefail
# The folder it lies in, also when it is run through a link to it.
here=$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")
# shellcheck source=scripts/help.sh
source "$here/../scripts/help.sh"
answer_help "$0" "$@"
[[ $# -eq 2 ]] || { echo "usage: record_maps.sh FORMAT NAMESPACE" >&2; exit 2; }
format=$1 ns=$2
# A COBOL name: it becomes XML attribute values.
[[ $format =~ ^[A-Za-z0-9][A-Za-z0-9_-]*$ ]] || { echo "record_maps.sh: $format is no COBOL name" >&2; exit 2; }
cat <<EOF
<VelaDirectory xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
  <Namespace name="$ns">
    <MessageFormats>
      <XmlDocument name="${format}XML" docName="$format" xmlSchema="$format.xsd" preserveXmlSpaces="yes"/>
    </MessageFormats>
    <MessageMaps>
      <Map name="${format}_toXml" source=":$ns:$format" target=":$ns:${format}XML"/>
      <Map name="${format}_fromXml" source=":$ns:${format}XML" target=":$ns:$format"/>
    </MessageMaps>
  </Namespace>
</VelaDirectory>
EOF
