# Prints, one a line, the matches zsh's completion offers for a command line
# in an interactive zsh on a pseudo-terminal, the completion functions of a
# directory first on its fpath:
#   zsh -f tests/zsh_complete.zsh DIR 'kavendor --case='
# The messages of the completion system (a function that does not parse,
# an option it cannot read) go to standard error.
zmodload zsh/zpty || exit 2
dir=$1 line=$2

zpty z zsh -f -i
zpty -w z "PS1=''; fpath=(${(q)dir} \$fpath); autoload -Uz compinit && compinit -u -D"
# Each match the completion system adds is printed as <m>MATCH</m> too;
# a call that only asks which words would match (-O, -A, -D) adds none.
zpty -w z 'compadd() {
  (( ${@[(I)-[OAD]]} )) && { builtin compadd "$@"; return }
  local -a m; local x
  builtin compadd -O m "$@"
  for x in $m; do print -rn -- "<m>$x</m>" >/dev/tty; done
  builtin compadd "$@"
}'
# The quotes keep the echo of a command from matching what it prints.
zpty -w z "print RE''ADY"
zpty -r z out '*READY*' || exit 2
zpty -n -w z "$line"$'\t'
zpty -w z $'\C-u'"print DO''NE"
zpty -r z out '*DONE*' || exit 2
zpty -d z

print -r -- "$out" | grep -aoE '<m>[^<]*</m>' | sed 's/^<m>//; s/<\/m>$//'
print -r -- "$out" | tr '\r' '\n' |
  grep -aoE '[[:alnum:]_]+(:[[:alnum:]_]+)*:[0-9]+: .*' >&2
exit 0
