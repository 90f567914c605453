// The record in localStorage, one item a key. A browser may refuse storage
// (private windows, a full quota): the game then keeps its record in memory
// for the visit, and says so once.
mergeInto(LibraryManager.library, {
  $PQStore: {
    prefix: 'popquiz.',
    record: {},  // what the game last read or wrote, for the page's own screens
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
        if (key && key.indexOf(PQStore.prefix) === 0) {
          var name = key.slice(PQStore.prefix.length), value = ls.getItem(key);
          PQStore.record[name] = Number(value);
          text += name + '=' + value + '\n';
        }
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
    key = UTF8ToString(key);
    PQStore.record[key] = value;
    try {
      window.localStorage.setItem(PQStore.prefix + key, String(value));
    } catch (e) {
      PQStore.refused(e);
    }
  },
});
