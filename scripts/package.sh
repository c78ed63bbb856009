#!/usr/bin/env bash
# Builds the Debian package from a Release build and checks it: the files it
# installs, the libraries it depends on, and that the program unpacked from it
# runs. Nothing is installed on this machine (dpkg -x into a temporary root).
#   bash scripts/package.sh [BUILD-DIRECTORY]     (default: build-package)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/build-env.sh
build=${1:-build-package}

bash scripts/setup-deps.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVELIN_TESTS=OFF -DTAVELIN_BENCH=OFF >/dev/null
cmake --build "$build"
rm -f "$build"/tavelin_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
debs=("$build"/tavelin_*.deb)
[[ -f ${debs[0]} ]] || { echo "package: cpack made no .deb" >&2; exit 1; }
deb=${debs[0]}
echo "package: $deb"

fail() { echo "package: $*" >&2; exit 1; }

# The files, as dpkg-deb lists them.
listing=$(dpkg-deb -c "$deb")
echo "$listing" | awk '{print "  " $1, $3, $6}'
for path in ./usr/bin/tavelin ./usr/share/applications/org.tavelin.Tavelin.desktop \
  ./usr/share/icons/hicolor/scalable/apps/org.tavelin.Tavelin.svg \
  ./usr/share/icons/hicolor/256x256/apps/org.tavelin.Tavelin.png ./usr/share/man/man1/tavelin.1.gz; do
  grep -q " $path\$" <<<"$listing" || fail "the package lacks $path"
done

depends=$(dpkg-deb -f "$deb" Depends)
echo "  Depends: $depends"
for library in libqt6widgets6 libxcb1 libglib2.0-0; do
  grep -q "$library" <<<"$depends" || fail "the package does not depend on $library"
done
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "  Recommends: $recommends"
grep -q fonts-jetbrains-mono <<<"$recommends" || fail "the package does not recommend the house font"

# The program as installed from the package, without a display.
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
program=$root/usr/bin/tavelin
grep -q '^Icon=org.tavelin.Tavelin$' "$root/usr/share/applications/org.tavelin.Tavelin.desktop" ||
  fail "the desktop entry names no icon"
version=$(dpkg-deb -f "$deb" Version)
status=0
said=$(env -u DISPLAY -u WAYLAND_DISPLAY LD_LIBRARY_PATH="$root/usr/lib/$(gcc -print-multiarch)" \
  "$program" --version 2>&1) || status=$?
((status == 0)) && [[ $said == *"$version"* ]] || fail "the installed program said \"$said\" (exit $status)"
echo "  tavelin --version: $said"
warnings=$(MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/tavelin.1.gz" 2>&1 >/dev/null)
[[ -z $warnings ]] || fail "the manual page does not render cleanly: $warnings"
echo "package: ok"
