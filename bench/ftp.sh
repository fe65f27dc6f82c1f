# shellcheck shell=bash disable=SC2034,SC2154 # arrays are passed by their names; bench/run has the rest
# Sourced by bench/run: what the FTP client and its transfers cost beside other clients with the same server, which is
# the fastest of those that tests/servers/run knows, on this machine. All is in memory, all connect passively, one at
# a time.

end_ftp() { [ -z "${ftp_folder-}" ] || end_server; }

# curl_ms ARGUMENT...: from connecting to the end, without its start
curl_ms() { curl -sS -w '%{time_total}' "$@" | awk '{printf "%.1f", $1 * 1000}'; }

# lftp_ms COMMAND: the same; the settings leave out what our transfers do not do
lftp_ms() {
    local own
    own=$(milliseconds lftp --norc -c "quit")
    echo $(($(milliseconds lftp --norc -c "set ftp:ssl-allow no; set ftp:passive-mode yes; set net:max-retries 1
        set ftp:use-site-chmod no; set ftp:use-site-utime no; set ftp:use-site-utime2 no; set ftp:use-mdtm no
        open -p $port -u anonymous,$password 127.0.0.1; $1") - own))
}

measure_ftp() {
    local folder=$shm_play/ftp root=$PWD servers=$PWD/build/bench/servers reason
    mkdir "$folder"
    . tests/servers/servers.sh
    if ! has_vsftpd || ! started vsftpd 127.0.0.1; then
        echo "there is no server to measure with: $reason; ftp is left out" >&2
        return
    fi
    ftp_folder=$folder
    measure_ftp_file
    measure_ftp_tree
    measure_beside_transfer
    end_server
    rm -rf "$folder"
}

# 512 MiB down and up
measure_ftp_file() {
    local round down=() curl_down=() up=() curl_up=()
    local from=$ftp_folder/from to=$ftp_folder/to login=("$port" anonymous "$password")
    local url=ftp://anonymous:$password@127.0.0.1:$port
    mkdir "$from" "$to"
    head -c 536870912 /dev/urandom >"$from/big"
    cp "$from/big" "$home/big"
    for round in $(seq "$rounds"); do
        warm_copy "$ftp_folder"
        down+=("$("$tools/ftp-transfers" get "${login[@]}" big "$to/big")")
        cmp -s "$from/big" "$to/big" || echo "what was downloaded differs" >&2
        rm "$to/big"
        warm_copy "$ftp_folder"
        curl_down+=("$(curl_ms -o "$to/big" "$url/big")")
        rm "$to/big"
        warm_copy "$ftp_folder"
        up+=("$("$tools/ftp-transfers" put "${login[@]}" sent "$from/big")")
        cmp -s "$from/big" "$home/sent" || echo "what was uploaded differs" >&2
        rm "$home/sent"
        warm_copy "$ftp_folder"
        curl_up+=("$(curl_ms -T "$from/big" "$url/sent")")
        rm "$home/sent"
    done
    compare_speeds "download 512 MiB by FTP, ms" down curl curl_down "speed >= 0.95"
    compare_speeds "upload them, ms" up curl curl_up "speed >= 0.95"
    rm -rf "$from" "$to" "$home/big"
}

# 2,000 small files in 20 folders, down and up
measure_ftp_tree() {
    local round down=() lftp_down=() up=() lftp_up=()
    local from=$ftp_folder/from to=$ftp_folder/to login=("$port" anonymous "$password")
    mkdir "$from" "$to"
    "$tools/tree" make "$from/tree" 20 2000 >/dev/null
    cp -r "$from/tree" "$home/tree"
    for round in $(seq "$rounds"); do
        down+=("$("$tools/ftp-transfers" download "${login[@]}" tree "$to")")
        diff -r "$from/tree" "$to/tree" >/dev/null || echo "what was downloaded differs" >&2
        rm -rf "$to/tree"
        lftp_down+=("$(lftp_ms "mirror --parallel=1 tree $to/tree")")
        diff -r "$from/tree" "$to/tree" >/dev/null || echo "what lftp downloaded differs" >&2
        rm -rf "$to/tree" "$home/tree"
        up+=("$("$tools/ftp-transfers" upload "${login[@]}" "$from/tree")")
        diff -r "$from/tree" "$home/tree" >/dev/null || echo "what was uploaded differs" >&2
        rm -rf "$home/tree"
        lftp_up+=("$(lftp_ms "mirror -R --parallel=1 --no-perms $from/tree tree")")
        diff -r "$from/tree" "$home/tree" >/dev/null || echo "what lftp uploaded differs" >&2
    done
    compare_speeds "download 2,000 small files, ms" down "lftp mirror" lftp_down "speed >= 1"
    compare_speeds "upload them, ms" up "lftp mirror -R" lftp_up "speed >= 1"
    rm -rf "$from" "$to"
}

# Keys while a file comes, and while one goes, as fast as they can; what is sent has no blocks of its own.
measure_beside_transfer() {
    local from=$ftp_folder/from to=$ftp_folder/to
    mkdir "$from" "$to"
    fill "$from" 1000
    fill "$home" 1000
    truncate -s 8G "$home/0-big"
    write_session "$port" anonymous "$password" 1
    # The pane that the file comes into goes elsewhere: what is painted there is no answer to a key.
    measure_beside "a download" Download "$to" ctrl+2 0 F5 ctrl+1 Home Return ctrl+2
    rm -f "$to"/0-big "$home/0-big"
    truncate -s 8G "$from/0-big"
    measure_beside "an upload" Upload "$from" ctrl+1 0 F5
    rm -rf "$from" "$to" "${home:?}"/* "$XDG_CONFIG_HOME/Norvane/bench.ftp"
}

# measure_beside JOB TITLE LOCAL KEY...: the local folder is in the left pane, the server in the right one; the keys
# begin the transfer and lead to a pane of 1,000 entries in which nothing changes
measure_beside() {
    local job=$1 title=$2 measured
    settings "$3" "$3"
    start_and_measure "$norvane"
    connect
    key "${@:4}"
    measured=$("$tools/desk" keys-beside Down 200 Norvane "$title")
    if [ "${measured##* }" -ge 100 ] 2>/dev/null; then
        row "Down beside $job, ms: 50, 99, 100th" "$(cut -d' ' -f2 <<<"$measured")" "" "" \
            "$(cut -d' ' -f3,4 <<<"$measured")" "" "" "99th <= 16, <= 50"
        row "paintings of its progress in a second" "$(cut -d' ' -f1 <<<"$measured")" "" "" "" "" "" "<= 61"
    else
        echo "not enough keys were measured beside $job: $measured" >&2
    fi
    end_program
}
