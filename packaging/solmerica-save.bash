# bash completion for solmerica-save
_solmerica_save()
{
    local cur prev words cword
    _init_completion || return

    local commands="info check seal dump load diff fields names schema"
    local command="" i
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            info | check | seal | dump | load | diff | fields | names | schema) command=${words[i]}; break ;;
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
            info | fields | names) options+=" --json" ;;
            check) options+=" --quiet" ;;
            seal | dump) options+=" --slot" ;;
            load) options+=" --slot --dry-run" ;;
            diff) options+=" --slot --other-slot" ;;
        esac
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi

    case $command in
        fields | schema) ;;
        names)
            # The kind, then for spells the character's index.
            if [[ $prev == names ]]; then
                COMPREPLY=($(compgen -W "items titles characters skills spells events valuables" -- "$cur"))
            elif [[ $prev == spells ]]; then
                COMPREPLY=($(compgen -W "0 1 2 3 4 5 6 7" -- "$cur"))
            fi
            ;;
        load) _filedir '@(srm|SRM|json|JSON)' ;;
        *) _filedir '@(srm|SRM)' ;;
    esac
} && complete -F _solmerica_save solmerica-save
