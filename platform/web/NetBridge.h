// SPDX-License-Identifier: MIT
#pragma once

// The functions of the page's js/net.js. Only platform/web and the browser
// entry point include this.

extern "C" {

// Reads config.json beside the page, then calls popquiz_net_configured
// with the server's absolute address, or null for none.
void popquiz_net_configure();
// One request; popquiz_http_done answers it by `id`.
void popquiz_http_send(int id, const char* method, const char* url, const char* body, const char* bearer);
// The account kept for every server, as JSON text (malloc'ed); written
// back: 1 written, 0 refused, -1 not this tab's to write.
char* popquiz_online_load();
int popquiz_online_save(const char* json);
// A real text field for a name; popquiz_name_entered gets what was typed.
void popquiz_name_ask(const char* current, const char* prompt, const char* ok, const char* cancel,
                      const char* language);
}
