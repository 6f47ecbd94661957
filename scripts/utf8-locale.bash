# Qt depends on a UTF-8 locale and warns ("Detected locale "C" ...") whenever one of its programs
# starts without one: moc, uic, rcc and lrelease during the build, the program when it runs. A
# fresh system often has none: LANG unset, or naming a locale that was never generated. Sourced
# by the scripts that build or run, it sets one for them and what they start, and keeps a user's
# own UTF-8 locale wherever the system has it.

# Whether every category of the environment's locale can be set, as a program's
# setlocale(LC_ALL, "") sets them, and its character set is UTF-8.
utf8_locale_in_use() {
  local complaints
  complaints=$(locale 2>&1 >/dev/null) || return 1
  [ -z "$complaints" ] && [ "$(locale charmap 2>/dev/null)" = UTF-8 ]
}

# C.UTF-8 exists on every Debian. The character type alone where that is enough, so that a
# user's other settings (the language of messages, say) stay; everything where a category names
# a locale the system lacks, since then setlocale sets none of them.
use_utf8_locale() {
  utf8_locale_in_use && return 0
  export LC_CTYPE=C.UTF-8
  utf8_locale_in_use && return 0
  export LC_ALL=C.UTF-8
}

use_utf8_locale
