# The package sources of a machine's own apt configuration, for scripts that make a fresh
# Debian: they must come from where this machine gets its packages, never from a host written
# into a script. Source it; each function takes apt's folder (/etc/apt) first.

# Prints every enabled binary source, one per suite, as URI, SUITE, COMPONENTS and KEYRING (the
# Signed-By file, or empty) separated by the unit separator (\x1f: unlike a tab, an empty field
# between two of them survives `read`), in the order apt reads them: sources.list, then
# sources.list.d/*.list and *.sources by name. Both formats: one-line and deb822.
apt_binary_sources() {
    local apt_dir=$1 file
    local -a files=()
    [ ! -f "$apt_dir/sources.list" ] || files+=("$apt_dir/sources.list")
    while IFS= read -r -d '' file; do
        files+=("$file")
    done < <(find "$apt_dir/sources.list.d" -maxdepth 1 -type f \
        \( -name '*.list' -o -name '*.sources' \) -print0 2>/dev/null | sort -z)
    [ ${#files[@]} -gt 0 ] || return 0
    awk '
        function emit_stanza(   t, u, s, nt, nu, ns, types, uris, suites, key) {
            if (tolower(field["enabled"]) == "no" || field["uris"] == "") {
                split("", field)
                return
            }
            nt = split(field["types"], types, " ")
            nu = split(field["uris"], uris, " ")
            ns = split(field["suites"], suites, " ")
            # An inline key spans several lines and cannot be named as a file.
            key = field["signed-by"] ~ /\n/ ? "" : field["signed-by"]
            for (t = 1; t <= nt; t++) {
                if (types[t] != "deb") continue
                for (u = 1; u <= nu; u++)
                    for (s = 1; s <= ns; s++)
                        print uris[u] "\037" suites[s] "\037" field["components"] "\037" key
            }
            split("", field)
        }
        function trim(text) { gsub(/^[ \t]+|[ \t]+$/, "", text); return text }
        FNR == 1 { if (in_stanza) emit_stanza(); in_stanza = 0; last = "" }
        FILENAME ~ /\.sources$/ {
            if ($0 ~ /^#/) next
            if ($0 ~ /^[ \t]*$/) { if (in_stanza) emit_stanza(); in_stanza = 0; last = ""; next }
            if ($0 ~ /^[ \t]/ && last != "") { field[last] = field[last] "\n" trim($0); next }
            colon = index($0, ":")
            if (colon == 0) next
            last = tolower(trim(substr($0, 1, colon - 1)))
            field[last] = trim(substr($0, colon + 1))
            in_stanza = 1
            next
        }
        {
            line = $0
            sub(/#.*/, "", line)
            if (line !~ /^[ \t]*deb[ \t]/) next
            sub(/^[ \t]*deb[ \t]+/, "", line)
            key = ""
            if (line ~ /^\[/) {
                options = substr(line, 2, index(line, "]") - 2)
                line = substr(line, index(line, "]") + 1)
                n = split(options, option, " ")
                for (i = 1; i <= n; i++)
                    if (option[i] ~ /^signed-by=/) key = substr(option[i], 11)
            }
            n = split(line, word, " ")
            if (n < 2) next
            components = ""
            for (i = 3; i <= n; i++) components = components (i > 3 ? " " : "") word[i]
            print word[1] "\037" word[2] "\037" components "\037" key
        }
        END { if (in_stanza) emit_stanza() }
    ' "${files[@]}"
}

# Prints the sources of one release (SUITE and its SUITE-updates, SUITE-security, ...), in the
# same form.
apt_release_sources() {
    local apt_dir=$1 suite=$2 uri source_suite rest
    apt_binary_sources "$apt_dir" | while IFS=$'\x1f' read -r uri source_suite rest; do
        [[ $source_suite == "$suite" || $source_suite == "$suite"-* ]] || continue
        printf '%s\x1f%s\x1f%s\n' "$uri" "$source_suite" "$rest"
    done
}

# Prints the archive that holds SUITE itself, as debootstrap needs it; fails with a message on
# standard error when the machine has none.
apt_release_mirror() {
    local apt_dir=$1 suite=$2 uri source_suite _
    while IFS=$'\x1f' read -r uri source_suite _; do
        if [ "$source_suite" = "$suite" ]; then
            printf '%s\n' "$uri"
            return 0
        fi
    done < <(apt_binary_sources "$apt_dir")
    echo "no package source for $suite in this machine's apt configuration" \
        "($apt_dir/sources.list, $apt_dir/sources.list.d/*.list, *.sources)" >&2
    return 1
}

# Prints the release's sources as one-line sources.list entries, for a fresh root's apt.
apt_release_sources_list() {
    local apt_dir=$1 suite=$2 uri source_suite components key
    apt_release_sources "$apt_dir" "$suite" |
        while IFS=$'\x1f' read -r uri source_suite components key; do
            if [ -n "$key" ]; then
                printf 'deb [signed-by=%s] %s %s %s\n' "$key" "$uri" "$source_suite" "$components"
            else
                printf 'deb %s %s %s\n' "$uri" "$source_suite" "$components"
            fi
        done
}

# Prints the release's sources as deb822 stanzas of TYPE (deb, or deb-src for the source packages
# of the same archives), one stanza a source, for a file in sources.list.d.
apt_release_deb822_sources() {
    local apt_dir=$1 suite=$2 type=$3 uri source_suite components key first=1
    apt_release_sources "$apt_dir" "$suite" |
        while IFS=$'\x1f' read -r uri source_suite components key; do
            [ "$first" -eq 1 ] || printf '\n'
            first=0
            printf 'Types: %s\nURIs: %s\nSuites: %s\nComponents: %s\n' \
                "$type" "$uri" "$source_suite" "$components"
            [ -z "$key" ] || printf 'Signed-By: %s\n' "$key"
        done
}
