#!/usr/bin/env bash
# Installs the build into a throw-away DESTDIR, runs the installed game from an unrelated folder,
# checks what it wrote with the installed portolan-save, and validates the menu entry and metainfo.
# With --deb it also builds the Debian package and checks its contents and that its game starts.
# Usage: check_install.sh BUILD_DIR [--deb]
set -euo pipefail
build="$1"
deb="${2:-}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() { echo "check_install: $*" >&2; exit 1; }

DESTDIR="$work/root" cmake --install "$build" --prefix /usr >"$work/install.log"
root="$work/root/usr"
for f in bin/portolan bin/portolan-save share/portolan/PortProperties share/applications/portolan.desktop \
         share/icons/hicolor/scalable/apps/portolan.svg share/icons/hicolor/48x48/apps/portolan.png \
         share/metainfo/io.github.portolan.portolan.metainfo.xml share/man/man6/portolan.6.gz \
         share/man/man1/portolan-save.1.gz bin/portolan-cloud share/man/man8/portolan-cloud.8.gz \
         lib/systemd/system/portolan-cloud.service share/doc/portolan/examples/portolan-cloud.conf; do
  [ -e "$root/$f" ] || fail "missing after install: $f"
done

grep -q "^ExecStart=/usr/bin/portolan-cloud " "$root/lib/systemd/system/portolan-cloud.service" ||
  fail "the service unit does not start the installed portolan-cloud"
"$root/bin/portolan-cloud" --help | grep -q -- "--db" || fail "the installed portolan-cloud does not run"

# The installed game must not lean on the build or source tree: run it from elsewhere, without the
# checkout's content reachable through XDG_DATA_DIRS either.
# Ten seconds of game time, then a short scripted voyage that ends with a save.
cat >"$work/voyage.txt" <<'VOYAGE'
0 key LeftShift down
1 key LeftShift up
3 stop
4 save
5 end
VOYAGE
run_game() { # ROOT DATA
  (cd "$work" && env -u XDG_DATA_DIRS "$1/bin/portolan" --headless --frames 600 --data-dir "$2" >"$work/run.log" 2>&1 &&
    env -u XDG_DATA_DIRS "$1/bin/portolan" --headless --start Game --script "$work/voyage.txt" --data-dir "$2" \
      >>"$work/run.log" 2>&1) || { cat "$work/run.log" >&2; fail "the installed game did not run from $1"; }
  grep -q "Content from $1/share/portolan" "$2/portolan.log" || fail "the game at $1 did not use its own content"
  for save in Game Player; do
    [ -f "$2/$save" ] || fail "the game at $1 wrote no $save file"
  done
  "$1/bin/portolan-save" check --as game "$2/Game" || fail "Game file written by $1 does not check"
  "$1/bin/portolan-save" check --as player "$2/Player" || fail "Player file written by $1 does not check"
}
run_game "$root" "$work/data"
"$root/bin/portolan" --version | grep -Eq '^portolan [0-9]+\.[0-9]+\.[0-9]+$' || fail "--version prints no version"

if (cd "$work" && env -u XDG_DATA_DIRS "$root/bin/portolan" --headless --frames 1 --content-dir "$work" >"$work/bad.log" 2>&1); then
  fail "a --content-dir without content was accepted"
fi
grep -q "holds no game content" "$work/bad.log" || fail "no clear message for a --content-dir without content"

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/share/applications/portolan.desktop"
else
  echo "check_install: desktop-file-validate not installed; menu entry not validated" >&2
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --pedantic "$root/share/metainfo/io.github.portolan.portolan.metainfo.xml"
else
  echo "check_install: appstreamcli not installed; metainfo not validated" >&2
fi

[ "$deb" = "--deb" ] || exit 0
(cd "$build" && cpack -G DEB -B "$work/deb" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
package="$(ls "$work"/deb/portolan_*.deb)"
dpkg-deb --info "$package" >"$work/info.txt"
grep -q '^ Depends:.*libsdl2' "$work/info.txt" || fail "the package does not depend on SDL"
grep -q '^ Depends:.*fonts-dejavu-core' "$work/info.txt" || fail "the package does not depend on its fonts"
outside="$(dpkg-deb --contents "$package" | awk '{print $6}' | grep -v '^\./$' | grep -v '^\./usr/' || true)"
[ -z "$outside" ] || fail "files outside /usr in the package: $outside"
dpkg -x "$package" "$work/extracted"
run_game "$work/extracted/usr" "$work/data-deb"
echo "check_install: $(basename "$package") installs, starts and checks"
