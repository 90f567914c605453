#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What a publisher copies from deploy/ holds as it stands: the content
# security policy allows exactly the page's inline scripts; nginx takes the
# site file as it is (only the certificate swapped for one of the test's);
# systemd takes the unit, and finds its sandbox tight; the server takes the
# options of server.env; and the three files name the same ports.
# Usage: tests/host/deploy_check.sh POPQUIZ_SERVER_BINARY
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
bin=$(realpath "${1:?usage: deploy_check.sh POPQUIZ_SERVER_BINARY}")
site=$root/deploy/nginx/popquiz.conf
unit=$root/deploy/systemd/popquiz-server@.service
envfile=$root/deploy/systemd/server.env
work=$(mktemp -d)
server=0
cleanup() {
  [ "$server" -gt 0 ] && kill "$server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail=0
bad() {
  echo "deploy_check: $*" >&2
  fail=1
}

echo "== the content security policy and the page's inline scripts"
csp=$(grep -o 'Content-Security-Policy "[^"]*"' "$site")
want=$(node -e '
  const html = require("fs").readFileSync(process.argv[1], "utf8");
  for (const m of html.matchAll(/<script>([\s\S]*?)<\/script>/g))
    console.log("sha256-" + require("crypto").createHash("sha256").update(m[1]).digest("base64"));
' "$root/app/web/index.html")
for h in $want; do
  grep -qF "'$h'" <<<"$csp" || bad "app/web/index.html has an inline script of hash $h, which the policy in deploy/nginx/popquiz.conf does not allow: put '$h' in its script-src"
done
for h in $(grep -o "sha256-[A-Za-z0-9+/=]*" <<<"$csp"); do
  grep -qxF "$h" <<<"$want" || bad "the policy in deploy/nginx/popquiz.conf allows $h, which is no inline script of app/web/index.html any more: take it out"
done

echo "== nginx -t on the site file"
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 -subj /CN=localhost \
  -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null
sed -e "s|/etc/letsencrypt/live/popquiz.example.org/fullchain.pem|$work/cert.pem|" \
  -e "s|/etc/letsencrypt/live/popquiz.example.org/privkey.pem|$work/key.pem|" "$site" >"$work/popquiz.conf"
mkdir -p "$work/tmp"
cat >"$work/nginx.conf" <<EOF
pid $work/nginx.pid;
error_log $work/error.log;
events {}
http {
  include /etc/nginx/mime.types;
  client_body_temp_path $work/tmp;
  proxy_temp_path $work/tmp;
  fastcgi_temp_path $work/tmp;
  uwsgi_temp_path $work/tmp;
  scgi_temp_path $work/tmp;
  access_log off;
  include $work/popquiz.conf;
}
EOF
out=$(nginx -t -c "$work/nginx.conf" -p "$work" 2>&1) || bad "nginx refuses deploy/nginx/popquiz.conf: $out"
grep -q '\[warn\]' <<<"$out" && bad "nginx warns about deploy/nginx/popquiz.conf: $out"

echo "== systemd-analyze on the unit"
sed -e "s|^ExecStart=/usr/local/bin/popquiz-server|ExecStart=$bin|" -e "s|^EnvironmentFile=.*|EnvironmentFile=$envfile|" \
  "$unit" >"$work/popquiz-server@8781.service"
out=$(systemd-analyze verify "$work/popquiz-server@8781.service" 2>&1) || bad "systemd-analyze verify: $out"
[ -z "$out" ] || bad "systemd-analyze verify says: $out"
# Exposure is 0 (locked down) to 10 (nothing); the threshold is in tenths.
out=$(systemd-analyze security --offline=yes --threshold=20 "$work/popquiz-server@8781.service" 2>&1) ||
  bad "the unit's sandbox is looser than an exposure of 2.0: $(tail -1 <<<"$out")"
echo "$(tail -1 <<<"$out")"

echo "== the server takes server.env's options"
options=$(sed -n 's/^POPQUIZ_SERVER_OPTIONS=//p' "$envfile")
[ -n "$options" ] || bad "deploy/systemd/server.env has no POPQUIZ_SERVER_OPTIONS="
# shellcheck disable=SC2086 # the unit splits it the same way ($VAR, unbraced)
"$bin" --listen 127.0.0.1:0 --db "sqlite:$work/server.db" $options >"$work/server.out" 2>&1 &
server=$!
for _ in $(seq 100); do
  grep -q '^listening on' "$work/server.out" && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
grep -q '^listening on' "$work/server.out" || bad "popquiz-server refuses server.env's options '$options': $(cat "$work/server.out")"
kill -TERM "$server" 2>/dev/null && wait "$server" || true
server=0

echo "== one set of ports in the unit's example, the upstream and the scrape job"
upstream=$(sed -n 's/^ *server 127\.0\.0\.1:\([0-9]*\) .*/\1/p' "$site" | xargs)
enabled=$(grep -o 'popquiz-server@[0-9]*' "$unit" | sed 's/.*@//' | xargs)
scraped=$(grep -o '127\.0\.0\.1:[0-9]*' "$root/deploy/prometheus/popquiz.yml" | sed 's/.*://' | xargs)
[ "$upstream" = "$enabled" ] || bad "the unit's example enables ports '$enabled', the upstream lists '$upstream'"
[ "$upstream" = "$scraped" ] || bad "the scrape job asks ports '$scraped', the upstream lists '$upstream'"

[ "$fail" = 0 ] && echo "deploy_check: all good"
exit "$fail"
