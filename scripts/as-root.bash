# Commands that need root (installing packages): run as they are by root, through sudo by a user
# who has it. Sourced by the scripts that run such a command or tell the user how to.

# Prints what such a command is prefixed with: nothing for root, "sudo " for another user; fails
# where this user is not root and has no sudo.
root_prefix() {
  if [ "$(id -u)" -eq 0 ]; then
    printf ''
  elif command -v sudo >/dev/null 2>&1; then
    printf 'sudo '
  else
    return 1
  fi
}

# Prints the line that tells this user how to run the command given, as root.
root_hint() {
  local prefix
  if prefix=$(root_prefix); then
    printf '%s%s\n' "$prefix" "$*"
  else
    printf 'as root: %s\n' "$*"
  fi
}
