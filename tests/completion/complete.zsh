# complete.zsh DIR LINE: what zsh's completion system offers for LINE, the
# cursor at its end, with the completion functions of DIR on fpath: each
# match as the completion function added it, one a line, followed by a
# blank unless it was added with no suffix.
# Run as zsh -f complete.zsh DIR LINE.
zmodload zsh/zpty || exit 1
dir=$1 line=$2
zpty shell zsh -f -i
# Every compadd call the completion makes also prints the matches it adds,
# between markers, so that they can be told from the echo of the line.
zpty -w shell "PS1='' PS2='' RPS1=''; unsetopt zle_bracketed_paste; bindkey -e"
zpty -w shell "fpath=(${(q)dir} \$fpath); autoload -Uz compinit; compinit -u -D"
zpty -w shell 'compadd() {
  local -a added
  local suffix=" "
  local -a opts given; zparseopts -a opts -D -E S:=given O: A: D:
  if (( ${#opts} )); then builtin compadd "${opts[@]}" "$@"; return; fi
  (( ${#given} )) && suffix=${given[2]}
  builtin compadd -A added -S "$suffix" "$@"
  local m; for m in $added; do print -r -- "<match>$m$suffix</match>"; done
  builtin compadd -S "$suffix" "$@"
}'
# The markers are spelled apart in what is typed, so that only the output
# holds them whole.
zpty -w shell 'print -r -- "<re""ady>"'
zpty -r -m shell out '*<ready>*' || exit 1
zpty -w -n shell "$line"$'\t'
zpty -w -n shell $'\C-u'
zpty -w shell ' print -r -- "<do""ne>"'
zpty -r -m shell got '*<done>*' || exit 1
zpty -d shell
# Each match once, in the order first added.
typeset -aU matches
matches=(${(f)"$(print -r -- $got | grep -o '<match>.*</match>')"})
for m in $matches; do
  m=${m#<match>}
  print -r -- ${m%</match>}
done
