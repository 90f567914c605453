// The record in localStorage, one item a key. A browser may refuse storage
// (private windows, a full quota): the game then keeps its record in memory
// for the visit, and says so once.
mergeInto(LibraryManager.library, {
  $PQStore: {
    prefix: 'popquiz.',
    warned: false,
    refused: function(e) {
      if (PQStore.warned) return;
      PQStore.warned = true;
      console.warn('Pop Quiz: the browser refuses to store progress (' + e + '); it lasts for this visit only');
    },
  },

  popquiz_store_load__deps: ['$PQStore', 'malloc'],
  popquiz_store_load: function() {
    var text = '';
    try {
      var ls = window.localStorage;
      for (var i = 0; i < ls.length; i++) {
        var key = ls.key(i);
        if (key && key.indexOf(PQStore.prefix) === 0) text += key.slice(PQStore.prefix.length) + '=' + ls.getItem(key) + '\n';
      }
    } catch (e) {
      PQStore.refused(e);
    }
    var size = lengthBytesUTF8(text) + 1, out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
  },

  popquiz_store_set__deps: ['$PQStore'],
  popquiz_store_set: function(key, value) {
    try {
      window.localStorage.setItem(PQStore.prefix + UTF8ToString(key), String(value));
    } catch (e) {
      PQStore.refused(e);
    }
  },
});
