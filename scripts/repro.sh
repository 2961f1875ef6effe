#!/usr/bin/env bash
# Rebuilds the release's artefacts twice and compares them byte for byte: the
# Debian packages (main and debug symbols), the browser site and the source
# release. The second build varies what reproducible-builds' own checks vary:
# it builds from a copy of the tree at another, longer path, with the clock a
# year and more ahead (faketime), another number of parallel jobs, another
# umask, locale and time zone. Names every file that differs; exits 1 if any
# does.
#   repro.sh [WORK_DIR, default build/repro]
set -euo pipefail

src=$(cd "$(dirname "$0")/.." && pwd)
work=$(mkdir -p "${1:-$src/build/repro}" && cd "${1:-$src/build/repro}" && pwd)
rm -rf "$work/a" "$work/b" "$work/elsewhere"
differ=0

build() {  # build a|b: every artefact once, in its own folder and environment
  local side=$1 umask_ lang tz jobs tree=$src clock=()
  if [ "$side" = a ]; then
    umask_=022 lang=C.UTF-8 tz=UTC jobs=1
  else
    umask_=002 lang=C tz=Pacific/Auckland jobs=3
    tree=$work/elsewhere/a/longer/path/to/the/source
    "$src/scripts/copy-tree.sh" "$tree"
    if command -v faketime >/dev/null; then
      clock=(faketime -f +400d)
    else
      echo "   (faketime is not installed: build b keeps today's clock)"
    fi
  fi
  echo "== build $side: from $tree, umask $umask_, LANG=$lang, TZ=$tz, $jobs job(s) at once," \
    "the clock at $("${clock[@]}" date -u '+%F %T') UTC"
  (
    umask "$umask_"
    export LANG=$lang LC_ALL=$lang TZ=$tz DEB_BUILD_OPTIONS="parallel=$jobs" JOBS=$jobs
    "${clock[@]}" "$tree/scripts/make-deb.sh" "$work/$side/deb" >"$work/$side.deb.log" 2>&1 ||
      { tail -n 30 "$work/$side.deb.log"; exit 1; }
    "${clock[@]}" "$tree/scripts/make-web.sh" "$work/$side/web" >"$work/$side.web.log" 2>&1 ||
      { tail -n 30 "$work/$side.web.log"; exit 1; }
    # The source release is the committed tree's, made by git from the checkout.
    "${clock[@]}" "$src/scripts/make-dist.sh" "$work/$side/dist" >/dev/null
  )
}

same_tree() {  # same_tree WHAT A_DIR B_DIR: every file that differs, by name; 1 if any
  local what=$1 a=$2 b=$3 out
  out=$(diff -r --brief --no-dereference "$a" "$b" 2>&1) || true
  if [ -n "$out" ]; then
    echo "DIFFERS in $what:"
    echo "${out//"$work/"/}"
    differ=1
    return 1
  fi
}

same_file() {  # same_file A B: equal bytes, or what inside differs
  local a=$1 b=$2 name
  name=$(basename "$a")
  if cmp -s "$a" "$b"; then
    echo "same: $name  sha256 $(sha256sum <"$a" | cut -d' ' -f1)"
    return
  fi
  echo "DIFFERS: $name  $(sha256sum <"$a" | cut -c1-16)…  vs  $(sha256sum <"$b" | cut -c1-16)…"
  differ=1
  case "$name" in
    *.deb)
      for side in a b; do
        mkdir -p "$work/unpacked/$side/$name"
        dpkg-deb -R "$work/$side/deb/$name" "$work/unpacked/$side/$name"
        dpkg-deb --fsys-tarfile "$work/$side/deb/$name" | tar -tvf - --full-time >"$work/unpacked/$side/$name.list"
      done
      same_tree "$name" "$work/unpacked/a/$name" "$work/unpacked/b/$name" || true
      diff "$work/unpacked/a/$name.list" "$work/unpacked/b/$name.list" | head -n 20 || true
      ;;
  esac
}

build a
build b
echo "== compare"
for deb in "$work"/a/deb/*.deb; do
  same_file "$deb" "$work/b/deb/$(basename "$deb")"
done
if same_tree site "$work/a/web/site" "$work/b/web/site"; then
  echo "same: the site, $(find "$work/a/web/site" -type f | wc -l) files; sha256 of their sha256sum list" \
    "$(cd "$work/a/web/site" && find . -type f | LC_ALL=C sort | xargs sha256sum | sha256sum | cut -d' ' -f1)"
fi
for tarball in "$work"/a/dist/*.tar.gz; do
  same_file "$tarball" "$work/b/dist/$(basename "$tarball")"
done
if [ "$differ" -ne 0 ]; then
  echo "repro: the two builds differ (above)" >&2
  exit 1
fi
echo "repro: both builds are the same, byte for byte"
