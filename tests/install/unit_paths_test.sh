#!/usr/bin/env bash
# Installs the agents' sample systemd units as the install does (staged
# with DESTDIR) for the prefixes and folders a packager or a user may give,
# and checks the lines that name the programs and the agents' home: a
# system prefix keeps the home in the variable-data folder and the settings
# file in the settings folder, every other prefix holds its home itself;
# an absolute program folder is taken as it is; the root prefix (which
# cmake --install --prefix / hands over empty) installs the units into
# /lib/systemd/system; blanks and % are quoted for systemd.
#   unit_paths_test.sh SOURCE_DIR
set -euo pipefail
source=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cat >"$root/write_unit.cmake" <<EOF
include([[$source/cmake/VelaUnitPaths.cmake]])
vela_write_unit([[$source/monitoring/juqapipe/juqapipe.service]] "\${STAGED}/juqapipe.service"
  "\${PREFIX}" "\${BINDIR}" "\${LOCALSTATEDIR}" "\${SYSCONFDIR}")
EOF

# prefix (empty for /) | bindir | localstatedir | sysconfdir | unit folder | lines the
# unit holds (; between them) | a line it must not hold
cases=(
  "/usr|bin|var|etc|/usr/lib/systemd/system|ExecStart=/usr/bin/juqapipe;ExecStop=/usr/bin/juqapipe SHUTDOWN;Environment=ORVANE_HOME=/var/lib/quvo;Environment=ORVANE_QUVO_HOME=/var/lib/quvo;Environment=ORVANE_QUVO_SETTINGS=/etc/quvo/quvo.conf;StateDirectory=quvo|Environment=ORVANE_HOME=/usr"
  "|bin|var|etc|/lib/systemd/system|ExecStart=/bin/juqapipe;Environment=ORVANE_QUVO_HOME=/var/lib/quvo;StateDirectory=quvo|Environment=ORVANE_HOME=/"
  "/usr/|bin|/srv/state|/srv/conf|/usr/lib/systemd/system|ExecStart=/usr/bin/juqapipe;Environment=ORVANE_HOME=/srv/state/lib/quvo;Environment=ORVANE_QUVO_SETTINGS=/srv/conf/quvo/quvo.conf|StateDirectory=quvo"
  "/opt/quvo|/usr/bin|var|etc|/opt/quvo/lib/systemd/system|ExecStart=/usr/bin/juqapipe;Environment=ORVANE_HOME=/opt/quvo;Environment=ORVANE_QUVO_HOME=/opt/quvo|StateDirectory=quvo"
  "/usr/local|sbin|var|etc|/usr/local/lib/systemd/system|ExecStart=/usr/local/sbin/juqapipe;Environment=ORVANE_QUVO_HOME=/usr/local|Environment=ORVANE_QUVO_SETTINGS=/etc/quvo/quvo.conf"
  "/opt/quvo 100%|bin|var|etc|/opt/quvo 100%/lib/systemd/system|ExecStart=\"/opt/quvo 100%%/bin/juqapipe\";ExecStop=\"/opt/quvo 100%%/bin/juqapipe\" SHUTDOWN;Environment=\"ORVANE_HOME=/opt/quvo 100%%\"|Environment=ORVANE_QUVO_HOME=/opt/quvo"
)
count=0
for entry in "${cases[@]}"; do
  IFS='|' read -r prefix bindir localstatedir sysconfdir folder holds lacks <<<"$entry"
  stage=$root/stage$count
  ((++count))
  DESTDIR=$stage cmake -DSTAGED="$root/staged$count" -DPREFIX="$prefix" -DBINDIR="$bindir" \
    -DLOCALSTATEDIR="$localstatedir" -DSYSCONFDIR="$sysconfdir" -P "$root/write_unit.cmake" \
    >"$stage.log" 2>&1 || { cat "$stage.log" >&2; fail "$prefix: the unit was not installed"; }
  unit=$stage$folder/juqapipe.service
  [[ -f $unit ]] || fail "$prefix: no unit in $folder: $(cd "$stage" && find . -type f)"
  IFS=';' read -ra lines <<<"$holds"
  for line in "${lines[@]}"; do
    grep -qxF -- "$line" "$unit" || fail "$prefix: the unit lacks '$line': $(grep -v '^#' "$unit")"
  done
  ! grep -qxF -- "$lacks" "$unit" || fail "$prefix: the unit holds '$lacks'"
done
echo "unit paths checked: $count"
