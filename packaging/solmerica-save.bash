# bash completion for solmerica-save
_solmerica_save()
{
    local cur prev words cword
    _init_completion || return

    local commands="info check seal dump load diff fields"
    local command="" i
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            info | check | seal | dump | load | diff | fields) command=${words[i]}; break ;;
        esac
    done

    if [[ -z $command ]]; then
        COMPREPLY=($(compgen -W "$commands --help --version" -- "$cur"))
        return
    fi

    case $prev in
        --slot | --other-slot)
            COMPREPLY=($(compgen -W "1 2 3" -- "$cur"))
            return
            ;;
    esac

    if [[ $cur == -* ]]; then
        local options="--help"
        case $command in
            info | fields) options+=" --json" ;;
            seal | dump | load) options+=" --slot" ;;
            diff) options+=" --slot --other-slot" ;;
        esac
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi

    case $command in
        fields) ;;
        load) _filedir '@(srm|SRM|json|JSON)' ;;
        *) _filedir '@(srm|SRM)' ;;
    esac
} && complete -F _solmerica_save solmerica-save
