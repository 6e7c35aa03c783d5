# bash completion for the lantern tools. Installed once per tool name, so that bash-completion
# finds it when one of them is completed first; every name gets its function here.

# --help and --version count only as the sole argument, so they are offered only first.
_lantern_standard_options() {
    [[ $COMP_CWORD -eq 1 && $2 == -* ]] || return 1
    COMPREPLY=($(compgen -W "$1 --help --version" -- "$2"))
}

_lantern_files() {
    compopt -o filenames 2>/dev/null
    COMPREPLY=($(compgen -f -- "$1"))
}

_lantern_lanterncheck() {
    local cur=${COMP_WORDS[COMP_CWORD]} word
    for word in "${COMP_WORDS[@]:1:COMP_CWORD-1}"; do
        if [[ $word == -- ]]; then
            _lantern_files "$cur"
            return
        fi
    done
    if [[ $cur == -* ]]; then
        local options="--json --show-secrets --"
        [[ $COMP_CWORD -eq 1 ]] && options+=" --help --version"
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi
    _lantern_files "$cur"
}

_lantern_no_arguments() {
    _lantern_standard_options "" "${COMP_WORDS[COMP_CWORD]}" || COMPREPLY=()
}

_lantern_generator() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    _lantern_standard_options "" "$cur" || _lantern_files "$cur"
}

_lantern2squish() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    _lantern_standard_options "-t" "$cur" || _lantern_files "$cur"
}

_lantern2golded() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    _lantern_standard_options "-a" "$cur" || _lantern_files "$cur"
}

_lantern2binkd() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    _lantern_standard_options "-H" "$cur" || _lantern_files "$cur"
}

_fe2lantern() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    _lantern_standard_options "" "$cur" && return
    [[ $COMP_CWORD -eq 1 ]] && _lantern_files "$cur"
}

complete -F _lantern_lanterncheck lanterncheck
complete -F _lantern_no_arguments histsweep scribble
complete -F _lantern2squish lantern2squish
complete -F _lantern_generator lantern2crashmail
complete -F _lantern2golded lantern2golded
complete -F _lantern2binkd lantern2binkd
complete -F _fe2lantern fe2lantern
