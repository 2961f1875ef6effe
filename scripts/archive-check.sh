#!/usr/bin/env bash
# The source package as the Debian archive sees it (make archive-check):
#   archive-check.sh OUT_DIR
# the committed tree's source package, its copyright and lintian
# (source-package.sh), then built with sbuild in a clean chroot of the
# release an upload goes to, unstable (sid), or with ARCHIVE_SUITE=bookworm
# of Debian 12, as a backport would be (unshare mode, from a tarball that
# mmdebstrap makes and keeps for 30 days) with the build-time tests; that
# release's lintian --pedantic on the source and binary packages, run inside
# the chroot by sbuild; and autopkgtest on the built packages in that chroot
# (autopkgtest-virt-unshare). Each step's time is printed.
# It needs the Debian archive, and for sbuild's unshare mode a
# range of subordinate user ids: run as root without one, it adds
# root:100000:65536 to /etc/subuid and /etc/subgid.
set -euo pipefail

src=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:?usage: archive-check.sh OUT_DIR}" && cd "$1" && pwd)
version=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
suite=${ARCHIVE_SUITE:-unstable}
case $suite in sid) suite=unstable ;; esac
tarball=${ARCHIVE_CHROOT:-/var/cache/glimmora/$suite-$(dpkg --print-architecture).tar}

begun=$(date +%s)
step_began=$begun
step() {  # step "what": ends the step before, names the next
  local now
  now=$(date +%s)
  [ -n "${step_name:-}" ] && echo "== $step_name: $((now - step_began)) s"
  step_name=$1
  step_began=$now
  [ -n "$1" ] && echo "== $1"
  return 0
}

step "the source package of the committed tree (HEAD), its copyright and lintian"
dsc=$("$src/scripts/source-package.sh" "$out" committed | tee /dev/stderr | tail -n 1)

if ! grep -q "^$(id -un):" /etc/subuid 2>/dev/null || ! grep -q "^$(id -un):" /etc/subgid 2>/dev/null; then
  if [ "$(id -u)" -eq 0 ]; then
    echo "sbuild's unshare mode maps the chroot's users onto subordinate ids: adding root:100000:65536"
    grep -q '^root:' /etc/subuid 2>/dev/null || echo 'root:100000:65536' >>/etc/subuid
    grep -q '^root:' /etc/subgid 2>/dev/null || echo 'root:100000:65536' >>/etc/subgid
  else
    echo "archive-check: $(id -un) has no subordinate ids in /etc/subuid and /etc/subgid, which sbuild's unshare mode needs (usermod --add-subuids, --add-subgids)" >&2
    exit 1
  fi
fi

if [ -s "$tarball" ] && [ -n "$(find "$tarball" -mtime -30)" ]; then
  step "the clean $suite chroot: $tarball, made $(date -r "$tarball" +%F)"
else
  step "a clean $suite chroot with mmdebstrap (kept in $tarball)"
  mkdir -p "$(dirname "$tarball")"
  # The chroot reaches Debian as this machine's apt does: its archive (the
  # first Debian one in its sources) and its network options (a proxy, a
  # snapshot's expired Release files).
  # shellcheck disable=SC2016 # $(REPO_URI) is apt's field, not the shell's
  mirror=$(apt-get indextargets --format '$(REPO_URI)' 'Identifier: Packages' 2>/dev/null |
    grep -m 1 -E '/debian/?$' || echo http://deb.debian.org/debian)
  aptopts=()
  while IFS= read -r line; do aptopts+=(--aptopt="$line"); done < <(apt-config dump |
    grep -E '^Acquire::(https?::Proxy|Check-Valid-Until|Check-Date|Retries) ' || true)
  mmdebstrap --quiet --variant=buildd "${aptopts[@]}" "$suite" "${tarball%.tar}.new.tar" "deb ${mirror%/} $suite main"
  mv "${tarball%.tar}.new.tar" "$tarball"
fi

step "sbuild in that chroot (unshare mode), with the build-time tests"
rm -rf "$out/sbuild" && mkdir -p "$out/sbuild"
# The upload goes to the changelog's distribution; the chroot is $suite's.
# sbuild runs lintian inside the chroot, so it is that release's lintian and
# policy that judge the packages. Three pedantic tags of unstable's are left
# out, each because the same source must build alike on Debian 12 and 13:
# debhelper-compat 14 is not provided there (13 is their highest stable
# level), and their dpkg-dev takes neither Priority: optional nor
# Rules-Requires-Root: no as the default (Debian 12's would build as root
# without it, and both releases' lintian ask for Priority).
kept_for_stable=package-uses-old-debhelper-compat-version,redundant-priority-optional-field
kept_for_stable+=,redundant-rules-requires-root-no-field
dist=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Distribution)
(cd "$out/sbuild" && sbuild --chroot-mode=unshare --chroot="$tarball" --dist="$dist" --arch-any --no-arch-all \
   --run-lintian \
   --lintian-opts="--pedantic --display-info --fail-on error,warning,info,pedantic --suppress-tags $kept_for_stable" \
   --no-run-piuparts --no-run-autopkgtest --no-apt-upgrade --no-apt-distupgrade \
   --build-dir="$out/sbuild" "$dsc" >"$out/sbuild.log" 2>&1) ||
  { tail -n 60 "$out/sbuild.log"; echo "archive-check: sbuild failed; the whole log is $out/sbuild.log"; exit 1; }
build_log="$out/sbuild/glimmora_${version}_$(dpkg --print-architecture).build"
grep -hE '^(Status|Build-Time|Package-Time|Build-Space|Lintian):|tests passed|Test #[0-9]+:.*Failed' "$build_log" || true
changes=$(ls "$out"/sbuild/glimmora_"$version"_*.changes)

step "$suite's lintian --pedantic on the source and binary packages (inside the chroot)"
sed -n '/^| Lintian /,/^+----/p' "$build_log" | sed '1,/^+----/d' | head -n 40
grep -qE '^Lintian: pass' "$build_log" ||
  { echo "archive-check: $suite's lintian has something to say (above; the whole log is $build_log)"; exit 1; }

step "autopkgtest on the built packages, in the same clean chroot (autopkgtest-virt-unshare)"
rm -rf "$out/autopkgtest"
# The chroot comes without package lists; the test's dependencies need them.
autopkgtest --output-dir="$out/autopkgtest" --setup-commands="apt-get update" "$changes" "$dsc" \
  -- unshare --release "$suite" --tarball "$tarball" \
  >"$out/autopkgtest.log" 2>&1 || status=$?
sed -n '/@@@@@@@@@@@@@@@@@@@@ summary/,$p' "$out/autopkgtest.log"
if [ "${status:-0}" -ne 0 ]; then
  tail -n 60 "$out/autopkgtest.log"
  echo "archive-check: autopkgtest failed (status $status); the whole log is $out/autopkgtest.log"
  exit 1
fi
step ""
echo "== archive check passed in $(($(date +%s) - begun)) s"
