// SPDX-License-Identifier: MIT
// A site served over HTTPS with a certificate of its own (scripts/host.sh),
// opened as each engine would trust it, with nothing else trusted:
//   - Chromium and Firefox: the site's certificate authority in an NSS
//     database, made here with certutil (Debian's libnss3-tools). Chromium
//     reads the user's, $HOME/.pki/nssdb, so it runs with a home of its
//     own; Firefox reads its profile's.
//   - WebKitGTK: its driver takes no authority, only a certificate to
//     allow for a host (webkitgtk:browserOptions certificates), so it is
//     given the server's own certificate for the site's host.
// `trust` is { ca, certificate, host }: the CA's and the server's PEM files.
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

// A fresh directory holding an NSS database that trusts `ca` for TLS servers.
export function nssWith(ca, prefix) {
  const dir = mkdtempSync(join(tmpdir(), prefix));
  const db = prefix.includes('chromium') ? join(dir, '.pki', 'nssdb') : dir;
  mkdirSync(db, { recursive: true });
  try {
    execFileSync('certutil', ['-d', `sql:${db}`, '-N', '--empty-password'], { stdio: 'pipe' });
    execFileSync('certutil', ['-d', `sql:${db}`, '-A', '-n', 'Pop Quiz local CA', '-t', 'C,,', '-i', ca], { stdio: 'pipe' });
  } catch (e) {
    throw new Error(`certutil could not trust ${ca} (install the Debian package libnss3-tools): ${e.stderr || e.message}`);
  }
  return dir;
}
