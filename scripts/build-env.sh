# Sourced by the scripts that build and test, from the checkout's top folder.
# The compiler cache keys on paths below the checkout rather than on where it
# lies, and on the locale the compiler would report in: both are fixed here, so
# a fresh clone started from any shell builds from what an earlier one left.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
export LANG=C.UTF-8 LC_ALL=C.UTF-8
unset LC_CTYPE LC_MESSAGES LANGUAGE
