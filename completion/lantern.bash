# bash completion for the lantern tools. Installed once per command name, so that
# bash-completion finds it when one of them is completed first; every name gets its function
# here.
#
# The options follow the tools' one command-line reader: they may stand anywhere before "--",
# and --help and --version are every tool's own.

# Fills COMPREPLY with the words of $1 that begin with $2, one word each.
_lantern_words() {
    mapfile -t COMPREPLY < <(compgen -W "$1" -- "$2")
}

# Fills COMPREPLY with the file names that begin with $1, a name with blanks as one word.
_lantern_files() {
    compopt -o filenames 2>/dev/null
    mapfile -t COMPREPLY < <(compgen -f -- "$1")
}

# True when "--" stands before the word being completed: only operands follow it.
_lantern_after_dashes() {
    local word
    for word in "${COMP_WORDS[@]:1:COMP_CWORD-1}"; do
        [[ $word == -- ]] && return 0
    done
    return 1
}

# Completes the current word for a tool with the options $1 that takes files as operands when
# $2 is "files".
_lantern_complete() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    if [[ $cur == -* ]] && ! _lantern_after_dashes; then
        _lantern_words "$1 --help --version --" "$cur"
    elif [[ $2 == files ]]; then
        _lantern_files "$cur"
    else
        COMPREPLY=()
    fi
}

_lanterncheck() {
    _lantern_complete "--json --show-secrets --strict" files
}

_lanternedit() {
    local cur=${COMP_WORDS[COMP_CWORD]} word
    local operations="add-area remove-area link unlink add-link remove-link set unset"
    if [[ ${COMP_WORDS[COMP_CWORD-1]} == --config ]]; then
        _lantern_files "$cur"
        return
    fi
    # After the operation come its own words, which may begin with "-".
    for word in "${COMP_WORDS[@]:1:COMP_CWORD-1}"; do
        if [[ " $operations " == *" $word "* ]]; then
            COMPREPLY=()
            [[ $word == add-area && $cur == --* ]] && _lantern_words "--from" "$cur"
            return
        fi
    done
    if [[ $cur == -* ]]; then
        _lantern_words "--config --dry-run --help --version" "$cur"
    else
        _lantern_words "$operations" "$cur"
    fi
}

_histsweep() {
    _lantern_complete "" none
}

_lantern2squish() {
    _lantern_complete "-t -T" files
}

_lantern2golded() {
    _lantern_complete "-a -A" files
}

_lantern2binkd() {
    _lantern_complete "-H" files
}

_lantern2crashmail() {
    _lantern_complete "" files
}

_fe2lantern() {
    if [[ ${COMP_WORDS[COMP_CWORD-1]} == -o ]] && ! _lantern_after_dashes; then
        _lantern_files "${COMP_WORDS[COMP_CWORD]}"
        return
    fi
    _lantern_complete "-o" files
}

# A command without a function of its own takes the standard options and file names.
_lantern_default() {
    _lantern_complete "" files
}

# Every command of the build's list (filled in when it is built) gets _NAME, or the default.
# shellcheck disable=SC2043 # one word here, the list once built
for _lantern_command in @LANTERN_COMMAND_WORDS@; do
    if declare -F "_$_lantern_command" >/dev/null; then
        complete -F "_$_lantern_command" "$_lantern_command"
    else
        complete -F _lantern_default "$_lantern_command"
    fi
done
unset _lantern_command
