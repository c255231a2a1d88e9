# Sourced by the project's scripts: answer_help SCRIPT ARGS... prints the
# script's usage (its opening comment block, without the "# ") and ends it
# with exit status 0 when the first argument is -h, -? or --help.
answer_help() {
  local script=$1
  shift
  case ${1:-} in
    -h | '-?' | --help)
      sed -n '2,/^[^#]/{/^#/{s/^# \{0,1\}//;p}}' "$script"
      exit 0
      ;;
  esac
}
