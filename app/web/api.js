// SPDX-License-Identifier: MIT
// What the page offers around the game: the driver's answers for tests and
// tools, the address's options and links.
mergeInto(LibraryManager.library, {
  popquiz_expose__deps: ['free', '$PQAccess'],
  popquiz_expose: function() {
    // The accessible layer's buttons press their controls through the game.
    PQAccess.press = function(x, y) { _popquiz_press(x, y); };
    // JSON text, as the desktop driver answers on its standard output.
    window.popquizTree = function() { return UTF8ToString(_popquiz_tree()); };
    window.popquizCommand = function(line) {
      var p = allocateUTF8(String(line));
      try {
        return UTF8ToString(_popquiz_command(p));
      } finally {
        _free(p);
      }
    };
  },

  popquiz_query: function(name) {
    var value = new URLSearchParams(location.search).get(UTF8ToString(name));
    return value === null ? 0 : allocateUTF8(value);
  },

  popquiz_open_link: function(url) {
    window.open(UTF8ToString(url), '_blank', 'noopener');
  },
});
