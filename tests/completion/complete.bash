# complete.bash SCRIPT LINE: what bash's programmable completion gets for
# LINE, the cursor at its end, from the completion script SCRIPT, with
# bash-completion loaded: the candidates (COMPREPLY), one a line, then
# "(no blank)" when the script asked for no blank after the word.
# Run as bash --norc --noprofile complete.bash SCRIPT LINE.
script=$1
COMP_LINE=$2
shopt -s extglob progcomp
# shellcheck source=/dev/null
. /usr/share/bash-completion/bash_completion
# shellcheck source=/dev/null
. "$script"

# The words of the line as bash splits them for completion: at blanks and
# around "=" outside quotes.
COMP_WORDS=()
word= quote= started=
for ((i = 0; i < ${#COMP_LINE}; i++)); do
    c=${COMP_LINE:i:1}
    if [[ $quote ]]; then
        [[ $c == "$quote" ]] && quote=
        word+=$c
    elif [[ $c == '\' ]]; then
        word+=$c${COMP_LINE:i+1:1}
        i=$((i + 1))
        started=1
    elif [[ $c == [\'\"] ]]; then
        quote=$c word+=$c started=1
    elif [[ $c == ' ' ]]; then
        [[ $started ]] && COMP_WORDS+=("$word")
        word= started=
    elif [[ $c == = ]]; then
        [[ $started ]] && COMP_WORDS+=("$word")
        COMP_WORDS+=("=")
        word= started=
    else
        word+=$c started=1
    fi
done
# The word under the cursor: the one typed last, or a new one after a blank
# or an "=".
if [[ $started ]]; then
    COMP_WORDS+=("$word")
elif [[ ${COMP_LINE: -1} == ' ' ]]; then
    COMP_WORDS+=("")
fi
COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
COMP_POINT=${#COMP_LINE}
COMP_TYPE=9
COMP_KEY=9
export COMP_LINE COMP_POINT

nospace=
compopt() { [[ $* == *"-o nospace"* ]] && nospace=1; return 0; }

registered=$(complete -p -- "${COMP_WORDS[0]}") || { echo "no completion for ${COMP_WORDS[0]}"; exit 1; }
function=${registered#*-F }
function=${function%% *}
COMPREPLY=()
"$function" "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
[[ ${#COMPREPLY[@]} -gt 0 ]] && printf '%s\n' "${COMPREPLY[@]}"
[[ $nospace ]] && echo "(no blank)"
exit 0
