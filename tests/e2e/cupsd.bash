# A print server of the run's own for the printing scripts: cupsd with its configuration, spool,
# logs and socket in a folder of its own (no system service, no port), and cups-pdf queues
# that write into that folder. Source after xvfb.bash; call start_cupsd after begin_run or
# begin_app_run, as it chains its own cleanup before theirs.
#
# cups-pdf reads its settings from a path built into it: /etc/cups/cups-pdf.conf, or
# /etc/cups/cups-pdf-NAME.conf for a queue whose device is cups-pdf:/NAME. Each queue here
# gets such a file under a name of this run alone, removed on exit; the system's own file is
# never touched, and a file left by a run that was killed cannot disturb the next one.

# Exits 77 when the print server or cups-pdf is missing, or when cups-pdf cannot run here:
# its backend runs only as root, so only a scheduler started by root can start it.
require_cups() {
    require_tools cupsd lpadmin lpstat cupsdisable pdfinfo pdftoppm
    cups_pdf_backend=/usr/lib/cups/backend/cups-pdf
    cups_pdf_ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
    if [[ ! -e $cups_pdf_backend || ! -e $cups_pdf_ppd ]]; then
        echo "SKIPPED: cups-pdf is not installed"
        exit 77
    fi
    if [[ $(id -u) != 0 || ! -w /etc/cups ]]; then
        echo "SKIPPED: cups-pdf's backend and settings need root"
        exit 77
    fi
}

# Starts the scheduler and waits until it answers. Sets `cups` (its folder), CUPS_SERVER (its
# socket, for the tools and the program) and adds its log to `logs`.
start_cupsd() {
    cups=$(mktemp -d /tmp/quillane-cups.XXXXXX)
    # Filters run as lp: they must reach the spool and the temporary folder.
    chmod 755 "$cups"
    mkdir -p "$cups"/{etc,spool,cache,state,log,out}
    install -d -m 1770 -g lp "$cups/tmp"
    cups_confs=()
    cupsd_pid=""
    cat > "$cups/etc/cups-files.conf" << EOF
ServerRoot $cups/etc
RequestRoot $cups/spool
CacheDir $cups/cache
StateDir $cups/state
TempDir $cups/tmp
AccessLog $cups/log/access_log
ErrorLog $cups/log/error_log
PageLog $cups/log/page_log
Printcap $cups/printcap
SystemGroup root
User lp
Group lp
EOF
    cat > "$cups/etc/cupsd.conf" << EOF
Listen $cups/cups.sock
LogLevel warn
Browsing No
WebInterface No
DefaultAuthType None
ErrorPolicy stop-printer
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
    export CUPS_SERVER="$cups/cups.sock"
    logs+=("$cups/log/error_log")
    trap "stop_cupsd; $(trap -p EXIT | sed -n "s/^trap -- '\(.*\)' EXIT$/\1/p")" EXIT
    cupsd -f -c "$cups/etc/cupsd.conf" -s "$cups/etc/cups-files.conf" > "$cups/log/cupsd.out" 2>&1 &
    cupsd_pid=$!
    logs+=("$cups/log/cupsd.out")
    cupsd_answers() { lpstat -r > /dev/null 2>&1; }
    wait_for cupsd_answers || fail "the print server did not start"
}

stop_cupsd() {
    [[ -n "${cupsd_pid:-}" ]] && kill "$cupsd_pid" 2> /dev/null && wait "$cupsd_pid" 2> /dev/null
    cupsd_pid=""
    local conf
    for conf in "${cups_confs[@]}"; do rm -f "$conf"; done
    [[ -n "${cups:-}" ]] && rm -rf "$cups"
    return 0
}

# add_pdf_queue NAME [PPD [FOLDER]]: a cups-pdf queue that writes its PDFs to FOLDER
# ($cups/out/NAME unless given), each named after the job's title and ending in job_ID.pdf.
add_pdf_queue() {
    local name=$1 ppd=${2:-$cups_pdf_ppd} out=${3:-$cups/out/$1}
    local tag
    tag="q$(basename "$cups" | tr -dc 'A-Za-z0-9')$name"
    [[ -n ${3:-} ]] || mkdir -p "$out"
    cups_confs+=("/etc/cups/cups-pdf-$tag.conf")
    cat > "/etc/cups/cups-pdf-$tag.conf" << EOF
Out $out
AnonDirName $out
Spool $cups/spool/pdf-$name
Log $cups/log
Grp root
Label 1
EOF
    lpadmin -p "$name" -E -v "cups-pdf:/$tag" -P "$ppd" 2> "$cups/log/lpadmin.err" ||
        fail "the queue $name could not be added: $(cat "$cups/log/lpadmin.err")"
}

# The PDF cups-pdf wrote for job ID of queue NAME, once the job is done; empty before.
job_pdf() {
    local name=$1 id=$2
    lpstat -W completed -o "$name" 2> /dev/null | grep -q "^$name-$id " || return 0
    ls "$cups/out/$name"/*job_"$id".pdf 2> /dev/null | head -n 1
}
