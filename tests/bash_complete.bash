# Prints, one a line, what a bash completion script offers for a command
# line, called as bash calls it: the function the script registers for the
# program, with the line split into words at blanks and at '=' (which
# bash's COMP_WORDBREAKS holds):
#   bash --norc tests/bash_complete.bash SCRIPT 'kavendor --case='
# Anything sourcing the script or completing says goes to standard error.
source "$1" || exit 2
line=$2
read -ra words <<<"${line//=/ = }"
[[ $line == *' ' ]] && words+=('')
registered=$(complete -p "${words[0]}") || exit 2
function=${registered#*-F }
function=${function%% *}
COMP_WORDS=("${words[@]}")
COMP_CWORD=$((${#words[@]} - 1))
COMP_LINE=$line
COMP_POINT=${#line}
COMPREPLY=()
"$function" "${words[0]}" "${words[COMP_CWORD]}" "${words[COMP_CWORD-1]}"
printf '%s\n' "${COMPREPLY[@]}"
