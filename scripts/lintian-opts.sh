# shellcheck shell=bash
# Sourced by the scripts that run lintian on this machine's release.
# lintian_release_neutral: the options that leave out what only says how the
# package's Standards-Version stands to the policy this release's lintian
# knows (Debian 12's knows 4.6.2, Debian 13's 4.7.2): the same package is
# judged alike on both. make archive-check runs unstable's lintian without
# them, where an upload is judged.
#
# spelling-error-in-binary is left out too: it reads the program's machine
# code as text, so the "words" it finds come and go with every change to the
# code and with each release's compiler (" mor" in .text, once, taken for
# "more"); the game's own texts are few, and fixed in its tests.
lintian_release_neutral() {
  echo "--suppress-tags newer-standards-version,out-of-date-standards-version,spelling-error-in-binary"
}
