// SPDX-License-Identifier: MIT
// Web Audio: every clip becomes an audio buffer once, and each play is a
// buffer source through one master gain. Browsers start sound only from a
// gesture, so plays asked for before that wait and start once it runs (the
// looping music among them).
mergeInto(LibraryManager.library, {
  $PQSound__deps: ['$PQ'],
  $PQSound__postset: 'PQ.gesture = function() { PQSound.unlock(); };',
  $PQSound: {
    ctx: null,
    master: null,
    volume: 1,
    clips: [],
    waiting: [],  // {id, loop}, one per clip
    started: 0,
    unlock: function() {
      var S = PQSound;
      if (!S.ctx) {
        var Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return;
        try {
          S.ctx = new Context();
        } catch (e) {
          return;
        }
        S.master = S.ctx.createGain();
        S.master.gain.value = S.volume;
        S.master.connect(S.ctx.destination);
        S.ctx.onstatechange = S.flush;
        document.addEventListener('visibilitychange', S.visibility);
        // Read by the browser tests.
        window.popquizSound = function() {
          return {state: S.ctx.state, gain: S.master.gain.value, started: S.started, waiting: S.waiting.length};
        };
      }
      if (S.ctx.state !== 'running' && document.visibilityState !== 'hidden' && !S.hushed) S.resume();
    },
    resume: function() {
      var p = PQSound.ctx.resume();
      if (p && p.then) p.then(PQSound.flush, function() {});
    },
    hushed: false,
    // A hidden page is silent, as a phone app in the background is, and so
    // is one that another tab has taken the game from.
    visibility: function() {
      if (document.visibilityState === 'hidden' || PQSound.hushed) PQSound.ctx.suspend();
      else PQSound.resume();
    },
    hush: function(on) {
      PQSound.hushed = on;
      if (PQSound.ctx) PQSound.visibility();
    },
    flush: function() {
      var S = PQSound;
      if (!S.ctx || S.ctx.state !== 'running') return;
      var list = S.waiting;
      S.waiting = [];
      list.forEach(function(w) { S.start(w.id, w.loop); });
    },
    start: function(id, loop) {
      var S = PQSound, clip = S.clips[id];
      if (!clip) return;
      if (!clip.buffer) {
        clip.buffer = S.ctx.createBuffer(1, clip.samples.length, clip.rate);
        clip.buffer.getChannelData(0).set(clip.samples);
        clip.samples = null;
      }
      var source = S.ctx.createBufferSource();
      source.buffer = clip.buffer;
      source.loop = loop;
      source.connect(S.master);
      source.start();
      S.started++;
    },
  },

  popquiz_audio_define__deps: ['$PQSound'],
  popquiz_audio_define: function(id, samples, count, rate) {
    var pcm = HEAP16.subarray(samples >> 1, (samples >> 1) + count), out = new Float32Array(count);
    for (var i = 0; i < count; i++) out[i] = pcm[i] / 32768;
    PQSound.clips[id] = {samples: out, rate: rate, buffer: null};
  },

  popquiz_audio_play__deps: ['$PQSound'],
  popquiz_audio_play: function(id, loop) {
    var S = PQSound;
    if (S.ctx && S.ctx.state === 'running') return S.start(id, !!loop);
    for (var i = 0; i < S.waiting.length; i++) {
      if (S.waiting[i].id === id) {
        S.waiting[i].loop = S.waiting[i].loop || !!loop;
        return;
      }
    }
    S.waiting.push({id: id, loop: !!loop});
  },

  popquiz_audio_volume__deps: ['$PQSound'],
  popquiz_audio_volume: function(volume) {
    PQSound.volume = volume;
    if (PQSound.master) PQSound.master.gain.value = volume;
  },
});
