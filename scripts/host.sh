#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The game and its game-services server on one HTTPS origin, on this
# machine's loopback, from Debian's packages and the files a publisher
# copies (deploy/): nginx terminating TLS with a certificate from a
# throw-away local certificate authority, serving the built site and
# passing /v1/ to N popquiz-server processes on one PostgreSQL (and, with
# --replica, a streaming replica that their loads are read from).
#
#   scripts/host.sh up [--processes N] [--replica] [--port N] [--dir DIR]
#                      [--site DIR] [--server-bin PATH]
#       starts it all and prints the address and the CA's certificate
#       (defaults: 3 processes, a free port, DIR build/host, the site of
#       `scripts/web.sh --build-only`, the release build's server)
#   scripts/host.sh scale N [--dir DIR]   starts or stops processes until N
#       run, and reloads nginx with the upstream that lists them
#   scripts/host.sh status [--dir DIR]    says what runs (status 1: not all)
#   scripts/host.sh down [--dir DIR]      stops everything it started, each
#       by its process id, and removes the databases and the keys
#
# POPQUIZ_HOST_SERVER_OPTIONS adds options to every server (a load test's
# --rate-limit 0, say). The processes run as the unit file says: its
# ExecStart, with this stack's database, binary and ports; its user (as
# root: nobody, for the unit's own user is made by systemd), no new
# privileges, no capabilities, its umask; and when one ends other than by
# `down` it is started again after the unit's RestartSec.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
unit=$root/deploy/systemd/popquiz-server@.service
envfile=$root/deploy/systemd/server.env
site_conf=$root/deploy/nginx/popquiz.conf

die() { echo "host.sh: $*" >&2; exit 1; }
is_root() { [ "$(id -u)" -eq 0 ]; }
alive() { [ -n "${1:-}" ] && kill -0 "$1" 2>/dev/null; }

# A port that nothing uses now, outside the range the kernel hands out to
# outgoing connections (a load's own clients would otherwise take ports
# from under the stack's next start).
free_port() {
  local lo hi p
  read -r lo hi </proc/sys/net/ipv4/ip_local_port_range
  for _ in $(seq 200); do
    if [ "$lo" -gt 11000 ]; then p=$((10000 + RANDOM % (lo - 10000))); else p=$((hi + 1 + RANDOM % (65535 - hi))); fi
    ss -Htan "sport = :$p" | grep -q . || { echo "$p"; return; }
  done
  die "no free port found"
}

# ---- the unit's way of running one process -----------------------------

# The value of KEY in the unit file (the last one given).
unit_value() { sed -n "s/^$1=//p" "$unit" | tail -1; }

# `supervise DIR PORT BIN`: runs the server as the unit's ExecStart does,
# again after RestartSec whenever it ends, until a SIGTERM, which it hands
# on to the server and waits out.
supervise() {
  local dir=$1 port=$2 bin=$3 child=0 stopping=0
  local restart_sec
  restart_sec=$(unit_value RestartSec | sed 's/s$//')
  # The unit's environment file, as systemd reads KEY=VALUE lines.
  declare -A env
  local line key
  while IFS= read -r line; do
    case "$line" in '#'* | '') continue ;; esac
    key=${line%%=*}
    env[$key]=${line#*=}
  done <"$dir/../server.env"
  # ExecStart: %i is the instance (the port), ${VAR} one word, $VAR split.
  local -a words argv
  read -ra words <<<"$(unit_value ExecStart)"
  for w in "${words[@]}"; do
    w=${w//%i/$port}
    if [[ $w =~ ^\$\{([A-Z_]+)\}$ ]]; then
      argv+=("${env[${BASH_REMATCH[1]}]:-}")
    elif [[ $w =~ ^\$([A-Z_]+)$ ]]; then
      local -a split
      read -ra split <<<"${env[${BASH_REMATCH[1]}]:-}"
      argv+=("${split[@]}")
    else
      argv+=("$w")
    fi
  done
  argv[0]=$bin
  local -a jail=(setpriv)
  if is_root; then jail+=(--reuid=nobody --regid=nogroup --clear-groups); fi
  [ "$(unit_value NoNewPrivileges)" = yes ] && jail+=(--no-new-privs)
  # (Only root has capabilities to give up.)
  if is_root && [ -z "$(unit_value CapabilityBoundingSet)" ]; then jail+=(--bounding-set=-all --inh-caps=-all); fi
  umask "$(unit_value UMask)"
  trap 'stopping=1; [ "$child" -gt 0 ] && kill -TERM "$child" 2>/dev/null' TERM INT
  while [ "$stopping" = 0 ]; do
    echo "host.sh: starting ${argv[*]}" >>"$dir/log"
    "${jail[@]}" -- "${argv[@]}" >>"$dir/log" 2>&1 </dev/null &
    child=$!
    echo "$child" >"$dir/child"
    while alive "$child"; do wait "$child" 2>/dev/null || true; done
    echo "host.sh: the server (pid $child) ended" >>"$dir/log"
    [ "$stopping" = 1 ] && break
    sleep "$restart_sec" &
    wait $! 2>/dev/null || true
  done
  rm -f "$dir/child"
}

if [ "${1:-}" = _supervise ]; then
  shift
  supervise "$@"
  exit 0
fi

# ---- arguments ---------------------------------------------------------

cmd=${1:-}
[ -n "$cmd" ] && shift
dir=$root/build/host
processes=3
replica=0
port=
site=
bin=
scale_to=
if [ "$cmd" = scale ]; then
  scale_to=${1:-}
  [[ $scale_to =~ ^[1-9][0-9]?$ ]] || die "scale wants a number of processes from 1 to 99"
  shift
fi
while [ $# -gt 0 ]; do
  case "$1" in
    --processes) processes=${2:-}; shift 2 ;;
    --replica) replica=1; shift ;;
    --port) port=${2:-}; shift 2 ;;
    --dir) dir=${2:-}; shift 2 ;;
    --site) site=${2:-}; shift 2 ;;
    --server-bin) bin=${2:-}; shift 2 ;;
    *) die "unknown option '$1' (see the top of scripts/host.sh)" ;;
  esac
done
[[ $processes =~ ^[1-9][0-9]?$ ]] || die "--processes wants a number from 1 to 99"
[ -z "$port" ] || [[ $port =~ ^[0-9]+$ && $port -ge 1 && $port -le 65535 ]] || die "--port wants a port number"
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
state=$dir/state

# The state file: KEY=VALUE lines that `status`, `scale` and `down` read.
load_state() {
  [ -f "$state" ] || die "nothing is up in $dir (scripts/host.sh up first)"
  while IFS='=' read -r k v; do
    printf -v "st_$k" '%s' "$v"
  done <"$state"
}
put_state() { echo "$1=$2" >>"$state"; }
set_state() {
  grep -v "^$1=" "$state" >"$state.new" || true
  echo "$1=$2" >>"$state.new"
  mv "$state.new" "$state"
}

# ---- nginx -------------------------------------------------------------

# Replaces the line that is exactly $2 (after its indentation) in file $1
# with $3; says so when the site file no longer has that line.
replace_line() {
  local file=$1 old=$2 new=$3
  OLD=$old NEW=$new awk '
    { t = $0; sub(/^ +/, "", t) }
    t == ENVIRON["OLD"] { match($0, /^ */); print substr($0, 1, RLENGTH) ENVIRON["NEW"]; found = 1; next }
    { print }
    END { exit !found }' "$file" >"$file.new" ||
    die "deploy/nginx/popquiz.conf has no line '$old' any more; scripts/host.sh must learn its new shape"
  mv "$file.new" "$file"
}

# deploy/nginx/popquiz.conf with this stack's addresses, ports and paths,
# and the top-level configuration around it (Debian's http settings).
render_nginx() {
  local n=$dir/nginx conf ports
  ports=$(cat "$dir/ports")
  conf=$n/popquiz.conf
  cp "$site_conf" "$conf"
  replace_line "$conf" "listen 80;" "listen 127.0.0.1:$st_http_port;"
  replace_line "$conf" "listen [::]:80;" "# (IPv6 left out on loopback)"
  replace_line "$conf" "listen 443 ssl http2;" "listen 127.0.0.1:$st_port ssl http2;"
  replace_line "$conf" "listen [::]:443 ssl http2;" "# (IPv6 left out on loopback)"
  replace_line "$conf" "return 301 https://\$host\$request_uri;" "return 301 https://\$host:$st_port\$request_uri;"
  replace_line "$conf" "ssl_certificate     /etc/letsencrypt/live/popquiz.example.org/fullchain.pem;" \
    "ssl_certificate     $dir/tls/server.pem;"
  replace_line "$conf" "ssl_certificate_key /etc/letsencrypt/live/popquiz.example.org/privkey.pem;" \
    "ssl_certificate_key $dir/tls/server.key;"
  replace_line "$conf" "root /var/www/popquiz;" "root $st_site;"
  replace_line "$conf" "root /var/www/letsencrypt;" "root $dir/acme;"
  sed -i 's/^\( *\)server_name popquiz\.example\.org;/\1server_name 127.0.0.1 localhost;/' "$conf"
  # The upstream: one line a process, with the file's own parameters.
  local params
  params=$(sed -n 's/^ *server 127\.0\.0\.1:[0-9]* \(.*\);$/\1/p' "$conf" | head -1)
  [ -n "$params" ] || die "deploy/nginx/popquiz.conf's upstream has no 'server 127.0.0.1:PORT …;' lines any more"
  awk -v ports="$ports" -v params="$params" '
    /^ *server 127\.0\.0\.1:[0-9]+ / { if (!done) { n = split(ports, p, " "); for (i = 1; i <= n; i++) printf "    server 127.0.0.1:%s %s;\n", p[i], params; done = 1 } next }
    { print }' "$conf" >"$conf.new"
  mv "$conf.new" "$conf"
  {
    echo "# Written by scripts/host.sh: Debian's nginx.conf, with this stack's paths."
    is_root && echo "user nobody nogroup;"
    echo "worker_processes auto;"
    echo "daemon off;"
    echo "pid $n/nginx.pid;"
    echo "error_log $n/error.log warn;"
    echo "events { worker_connections 1024; }"
    echo "http {"
    echo "  sendfile on;"
    echo "  tcp_nopush on;"
    echo "  types_hash_max_size 2048;"
    echo "  include /etc/nginx/mime.types;"
    echo "  default_type application/octet-stream;"
    echo "  access_log $n/access.log;"
    for t in client_body proxy fastcgi uwsgi scgi; do echo "  ${t}_temp_path $n/tmp/$t;"; done
    echo "  include $conf;"
    echo "}"
  } >"$n/nginx.conf"
}

nginx_check() { nginx -t -q -c "$dir/nginx/nginx.conf" -p "$dir/nginx" 2>&1 | grep -v '^$' || true; }

# Starts nginx; should its ports have been taken meanwhile, on others.
start_nginx() {
  local n=$dir/nginx attempt problems
  mkdir -p "$n/tmp"
  is_root && chown -R nobody:nogroup "$n/tmp"
  for attempt in 1 2 3 4 5; do
    render_nginx
    problems=$(nginx_check)
    [ -z "$problems" ] || grep -q 'test is successful' <<<"$problems" || die "nginx refuses the configuration: $problems"
    : >"$n/error.log"
    setsid nginx -c "$n/nginx.conf" -p "$n" </dev/null >>"$n/error.log" 2>&1 &
    local pid=$!
    for _ in $(seq 50); do
      [ -f "$n/nginx.pid" ] && [ "$(cat "$n/nginx.pid")" = "$pid" ] && break
      alive "$pid" || break
      sleep 0.1
    done
    if alive "$pid"; then
      put_state nginx_pid "$pid"
      return
    fi
    grep -q 'Address already in use' "$n/error.log" || die "nginx did not start: $(tail -3 "$n/error.log")"
    st_port=$(free_port)
    st_http_port=$(free_port)
    set_state port "$st_port"
    set_state http_port "$st_http_port"
    set_state url "https://127.0.0.1:$st_port/"
  done
  die "nginx found no free port"
}

# ---- processes ---------------------------------------------------------

start_server() {  # port
  local d=$dir/server-$1
  mkdir -p "$d"
  : >"$d/log"
  setsid "$root/scripts/host.sh" _supervise "$d" "$1" "$st_bin" </dev/null >>"$d/log" 2>&1 &
  echo "$!" >"$d/supervisor"
}

stop_server() {  # port
  local d=$dir/server-$1 pid
  pid=$(cat "$d/supervisor" 2>/dev/null || true)
  if alive "$pid"; then
    kill -TERM "$pid"
    for _ in $(seq 200); do alive "$pid" || break; sleep 0.1; done
    alive "$pid" && kill -KILL "$pid" 2>/dev/null
  fi
  # Should the supervisor have gone first, its server is still ours.
  pid=$(cat "$d/child" 2>/dev/null || true)
  alive "$pid" && kill -KILL "$pid" 2>/dev/null
  rm -f "$d/supervisor" "$d/child"
}

# Waits until every process of $dir/ports has said it listens; one whose
# port another program took meanwhile moves to a free one.
await_servers() {
  local p tries
  for p in $(cat "$dir/ports"); do
    for tries in 1 2 3 4 5; do
      for _ in $(seq 300); do
        grep -q '^listening on' "$dir/server-$p/log" 2>/dev/null && break
        # Ended before it listened: it will not do better the next time.
        grep -q '^host.sh: the server .* ended' "$dir/server-$p/log" && break
        sleep 0.1
      done
      grep -q '^listening on' "$dir/server-$p/log" && continue 2
      grep -q 'cannot listen on .*Address already in use' "$dir/server-$p/log" || break
      stop_server "$p"
      local q
      q=$(free_port)
      sed -i "s/\b$p\b/$q/" "$dir/ports"
      p=$q
      start_server "$p"
    done
    die "popquiz-server on port $p did not start; its log, $dir/server-$p/log, ends: $(tail -3 "$dir/server-$p/log")"
  done
}

https() {  # path: the status of GET https://…/path through nginx
  curl -s -o /dev/null -w '%{http_code}' --max-time 5 --cacert "$st_ca" "$st_url${1#/}" || true
}

# ---- commands ----------------------------------------------------------

up() {
  if [ -f "$state" ]; then
    load_state
    alive "${st_nginx_pid:-}" && die "already up in $dir ($st_url); scripts/host.sh down --dir $dir first"
    down_all
  fi
  "$root/scripts/deps.sh" build host
  if [ -z "$bin" ]; then
    cmake --preset release >/dev/null
    cmake --build --preset release -j6 --target popquiz-server
    bin=$root/build/release/server/popquiz-server
  fi
  [ -x "$bin" ] || die "no server binary at $bin"
  if [ -z "$site" ]; then
    "$root/scripts/web.sh" --build-only
    site=$root/build/web/site
  fi
  [ -f "$site/index.html" ] || die "no site in $site (index.html is missing)"
  # Whatever fails from here stops what was started before it.
  trap 'if [ $? -ne 0 ]; then echo "host.sh: up failed; stopping what it started" >&2; down_all; fi' EXIT
  bin=$(cd "$(dirname "$bin")" && pwd)/$(basename "$bin")
  site=$(cd "$site" && pwd)
  # PostgreSQL and the servers run as nobody when this runs as root.
  chmod 711 "$dir"
  rm -rf "$dir/ca" "$dir/tls" "$dir/nginx" "$dir"/server-* "$dir/acme"
  mkdir -p "$dir/ca" "$dir/tls" "$dir/nginx" "$dir/acme"
  : >"$state"
  [ -n "$port" ] || port=$(free_port)
  put_state port "$port"
  put_state http_port "$(free_port)"
  put_state url "https://127.0.0.1:$port/"
  put_state ca "$dir/ca/ca.pem"
  put_state bin "$bin"
  put_state site "$site"
  put_state replica "$replica"
  load_state

  echo "== a throw-away certificate authority and the server's certificate"
  make_certificates
  echo "== PostgreSQL"
  local db
  db=$("$root/scripts/pg.sh" start "$dir/pg")
  put_state db "$db"
  local options="${POPQUIZ_HOST_SERVER_OPTIONS:-}"
  if [ "$replica" = 1 ]; then
    local read
    read=$("$root/scripts/pg.sh" replica "$dir/pg-replica" "$dir/pg")
    put_state db_read "$read"
    options="--db-read $read $options"
  fi
  # deploy/systemd/server.env with this stack's database and options.
  sed -e "s|^POPQUIZ_DB=.*|POPQUIZ_DB=$db|" -e "s|^\(POPQUIZ_SERVER_OPTIONS=.*\)|\1 $options|" "$envfile" >"$dir/server.env"
  grep -q "^POPQUIZ_DB=$db" "$dir/server.env" || die "deploy/systemd/server.env has no POPQUIZ_DB= line any more"

  echo "== $processes popquiz-server processes"
  local ports="" p
  for ((i = 0; i < processes; i++)); do
    p=$(free_port)
    while [[ " $ports " == *" $p "* ]]; do p=$(free_port); done
    ports+="$p "
  done
  echo "$ports" | xargs >"$dir/ports"
  for p in $(cat "$dir/ports"); do start_server "$p"; done
  await_servers

  echo "== nginx"
  start_nginx
  load_state
  for _ in $(seq 100); do
    [ "$(https healthz)" = 200 ] && break
    alive "$st_nginx_pid" || die "nginx ended; see $dir/nginx/error.log: $(tail -3 "$dir/nginx/error.log")"
    sleep 0.1
  done
  [ "$(https healthz)" = 200 ] || die "the stack does not answer at ${st_url}healthz; see $dir/nginx/error.log"
  echo "Pop Quiz is up at $st_url"
  echo "certificate authority: $st_ca (trust it to open the address; it can sign nothing else)"
  echo "stop it with: scripts/host.sh down --dir $dir"
  trap - EXIT
}

# A CA made for this stack alone: limited by name constraints to loopback,
# and its key deleted once it has signed the server's certificate, so
# trusting it trusts nothing else.
make_certificates() {
  local ca=$dir/ca tls=$dir/tls
  (
    umask 077
    openssl req -x509 -new -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -sha256 -days 30 \
      -keyout "$ca/ca.key" -out "$ca/ca.pem" -subj "/CN=Pop Quiz throw-away local CA" \
      -addext "basicConstraints=critical,CA:TRUE,pathlen:0" -addext "keyUsage=critical,keyCertSign,cRLSign" \
      -addext "nameConstraints=critical,permitted;IP:127.0.0.0/255.0.0.0,permitted;IP:0:0:0:0:0:0:0:1/FFFF:FFFF:FFFF:FFFF:FFFF:FFFF:FFFF:FFFF,permitted;DNS:localhost" \
      2>"$ca/openssl.log"
    openssl req -new -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout "$tls/server.key" \
      -out "$tls/server.csr" -subj "/CN=127.0.0.1" 2>>"$ca/openssl.log"
    printf '%s\n' "subjectAltName=IP:127.0.0.1,IP:::1,DNS:localhost" "basicConstraints=critical,CA:FALSE" \
      "keyUsage=critical,digitalSignature" "extendedKeyUsage=serverAuth" >"$tls/server.ext"
    openssl x509 -req -in "$tls/server.csr" -CA "$ca/ca.pem" -CAkey "$ca/ca.key" -set_serial "0x$(openssl rand -hex 16)" \
      -days 30 -sha256 -extfile "$tls/server.ext" -out "$tls/server.pem" 2>>"$ca/openssl.log"
  ) || die "openssl could not make the certificates: $(cat "$ca/openssl.log")"
  rm -f "$ca/ca.key" "$tls/server.csr" "$tls/server.ext"
  chmod 644 "$ca/ca.pem" "$tls/server.pem"
}

down_all() {
  # nginx first, so nothing is sent to a process that is going.
  if alive "${st_nginx_pid:-}"; then
    kill -QUIT "$st_nginx_pid"
    for _ in $(seq 100); do alive "$st_nginx_pid" || break; sleep 0.1; done
    alive "$st_nginx_pid" && kill -TERM "$st_nginx_pid"
  fi
  local p
  for p in $(cat "$dir/ports" 2>/dev/null); do stop_server "$p"; done
  [ -d "$dir/pg-replica" ] && "$root/scripts/pg.sh" stop "$dir/pg-replica"
  [ -d "$dir/pg" ] && "$root/scripts/pg.sh" stop "$dir/pg"
  rm -rf "$dir/tls" "$dir/ca" "$dir/acme" "$dir/nginx/tmp" "$state" "$dir/server.env"
}

status() {
  load_state
  local bad=0 p pid child
  echo "address    $st_url (certificate authority $st_ca)"
  if alive "${st_nginx_pid:-}"; then
    echo "nginx      running, pid $st_nginx_pid, ${st_url}healthz answers $(https healthz)"
  else
    echo "nginx      not running"
    bad=1
  fi
  local i=0
  for p in $(cat "$dir/ports"); do
    i=$((i + 1))
    pid=$(cat "$dir/server-$p/supervisor" 2>/dev/null || true)
    child=$(cat "$dir/server-$p/child" 2>/dev/null || true)
    if alive "$child"; then
      echo "server $i   running on 127.0.0.1:$p, pid $child (its supervisor $pid), /healthz" \
        "$(curl -s -o /dev/null -w '%{http_code}' --max-time 2 "http://127.0.0.1:$p/healthz" || true)"
    else
      echo "server $i   not running on 127.0.0.1:$p$(alive "$pid" && echo ", to be started again by its supervisor $pid")"
      bad=1
    fi
  done
  for part in pg pg-replica; do
    [ -d "$dir/$part" ] || continue
    local name=postgres
    [ "$part" = pg-replica ] && name=replica
    pid=$(head -1 "$dir/$part/data/postmaster.pid" 2>/dev/null || true)
    if alive "$pid"; then
      echo "$(printf '%-10s' "$name") running, pid $pid, $(cat "$dir/$part/url")"
    else
      echo "$(printf '%-10s' "$name") not running ($(cat "$dir/$part/url"))"
      bad=1
    fi
  done
  return $bad
}

scale() {
  load_state
  alive "${st_nginx_pid:-}" || die "nginx is not running in $dir"
  local -a ports
  read -ra ports <<<"$(cat "$dir/ports")"
  local p
  while [ ${#ports[@]} -gt "$scale_to" ]; do
    p=${ports[-1]}
    unset 'ports[-1]'
    echo "${ports[*]}" >"$dir/ports"
    render_nginx
    # Out of the upstream first, then stopped: its last requests finish.
    kill -HUP "$st_nginx_pid"
    sleep 1
    stop_server "$p"
  done
  local added=0
  while [ ${#ports[@]} -lt "$scale_to" ]; do
    p=$(free_port)
    [[ " ${ports[*]} " == *" $p "* ]] && continue
    ports+=("$p")
    start_server "$p"
    added=1
  done
  echo "${ports[*]}" >"$dir/ports"
  if [ "$added" = 1 ]; then
    await_servers
    render_nginx
    [ "$(nginx_check | grep -c 'test failed')" = 0 ] || die "nginx refuses the configuration: $(nginx_check)"
    kill -HUP "$st_nginx_pid"
  fi
  echo "$scale_to processes: $(cat "$dir/ports")"
}

case "$cmd" in
  up) up ;;
  down)
    load_state
    down_all
    echo "stopped (logs are kept in $dir)"
    ;;
  status) status ;;
  scale) scale ;;
  *) die "usage: scripts/host.sh up|down|status|scale N [options] (see the top of scripts/host.sh)" ;;
esac
