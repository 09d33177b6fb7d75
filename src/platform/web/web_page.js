// The page's side of the browser backend: the canvas, its place in the
// viewport, pointer, focus and key events, and the cues through Web Audio.
// The loader (index.html) gives the module its canvas and learns of the end.

mergeInto(LibraryManager.library, {
  $NcPage__deps: ['malloc', 'free'],
  $NcPage: {
    canvas: null,
    context: null,
    listeners: [],
    // Where the canvas stands: -1, 0 or 1 on each axis (edge, centre, edge).
    horizontal: 0,
    vertical: 0,
    left: 0,
    top: 0,
    resolution: null,
    audio: null,
    cues: {},
    playing: null,

    text: function (pointer, length) {
      return new TextDecoder().decode(HEAPU8.subarray(pointer, pointer + length));
    },

    listen: function (target, type, handler, options) {
      target.addEventListener(type, handler, options);
      NcPage.listeners.push([target, type, handler, options]);
    },

    // The canvas's backing store holds device pixels, which the game's own
    // sharp scaling fills: the browser never enlarges, and so never smooths,
    // the picture. Its CSS size is those pixels, unless even the screen's own
    // size does not fit the viewport (a phone), where the browser shrinks it
    // without smoothing.
    layout: function () {
      var canvas = NcPage.canvas;
      if (!canvas) return;
      var ratio = window.devicePixelRatio || 1;
      var viewport = document.documentElement;
      var width = viewport.clientWidth, height = viewport.clientHeight;
      var size = _nc_canvas_size_for(
        Math.floor(width * ratio), Math.floor(height * ratio), Math.round(ratio * 96));
      var backingWidth = size >>> 16, backingHeight = size & 0xffff;
      var shrink = Math.min(1, (width * ratio) / backingWidth, (height * ratio) / backingHeight);
      var cssWidth = Math.round(backingWidth * shrink) / ratio;
      var cssHeight = Math.round(backingHeight * shrink) / ratio;
      var place = function (side, room, size) {
        var at = side < 0 ? 0 : side > 0 ? room - size : (room - size) / 2;
        return Math.round(Math.max(0, at) * ratio) / ratio;
      };
      NcPage.left = place(NcPage.horizontal, width, cssWidth);
      NcPage.top = place(NcPage.vertical, height, cssHeight);
      canvas.style.width = cssWidth + 'px';
      canvas.style.height = cssHeight + 'px';
      canvas.style.left = NcPage.left + 'px';
      canvas.style.top = NcPage.top + 'px';
      if (canvas.width !== backingWidth || canvas.height !== backingHeight) {
        canvas.width = backingWidth;
        canvas.height = backingHeight;
        _nc_canvas_resized();
      }
      NcPage.watchResolution(ratio);
    },

    // Page zoom and a move to a monitor of another scale change the device
    // pixel ratio, which not every browser reports as a resize.
    watchResolution: function (ratio) {
      if (NcPage.resolution && NcPage.resolution.ratio === ratio) return;
      if (NcPage.resolution) NcPage.resolution.query.removeEventListener('change', NcPage.layout);
      var query = window.matchMedia('(resolution: ' + ratio + 'dppx)');
      query.addEventListener('change', NcPage.layout);
      NcPage.resolution = {ratio: ratio, query: query};
    },

    // A pointer event's place in the canvas's backing store.
    pointer: function (event) {
      var canvas = NcPage.canvas, rect = canvas.getBoundingClientRect();
      var x = Math.floor((event.clientX - rect.left) * canvas.width / rect.width);
      var y = Math.floor((event.clientY - rect.top) * canvas.height / rect.height);
      _nc_pointer(x, y, canvas.width, canvas.height, event.buttons);
    },

    // A press is a user gesture: the first one lets the page's audio start.
    resumeAudio: function () {
      var audio = NcPage.audio;
      // Before the page's first press a browser lets no audio start.
      var activation = navigator.userActivation;
      if (activation && !activation.hasBeenActive) return;
      if (audio && audio.state === 'suspended') audio.resume().catch(function () {});
    },

    // A running context keeps a stream open in the browser and the sound
    // server, silent or not: the audio stops a while after the last cue has
    // ended, and the next press starts it again before the game has seen it.
    quiet: 0,
    rest: function () {
      clearTimeout(NcPage.quiet);
      NcPage.quiet = setTimeout(function () {
        var audio = NcPage.audio;
        if (audio && audio.state === 'running') audio.suspend().catch(function () {});
      }, 3000);
    },

    decode: function (base64) {
      var bytes = atob(base64), buffer = new Uint8Array(bytes.length);
      for (var i = 0; i < bytes.length; ++i) buffer[i] = bytes.charCodeAt(i);
      return buffer.buffer;
    },

    // Each cue decoded once: from the script that carries them when the page
    // was opened from disk, where files cannot be fetched, else beside the
    // page. A cue that is missing or does not decode stays silent.
    loadCues: function () {
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      NcPage.audio = new Context();
      var carried = window.noughtcrossCues;
      ['click.wav', 'oups.wav', 'go.wav', 'catsgame.wav', 'unwin.wav', 'winner.wav'].forEach(
        function (name) {
          var bytes = carried
            ? Promise.resolve(carried[name] ? NcPage.decode(carried[name]) : null)
            : fetch(new URL(name, document.baseURI)).then(function (response) {
                return response.ok ? response.arrayBuffer() : null;
              });
          bytes
            .then(function (buffer) {
              return buffer && NcPage.audio.decodeAudioData(buffer);
            })
            .then(function (decoded) {
              if (decoded) NcPage.cues[name] = decoded;
            })
            .catch(function () {});
        });
    },

    start: function () {
      var canvas = NcPage.canvas;
      var listen = NcPage.listen;
      var press = function (event) {
        event.preventDefault();
        canvas.focus({preventScroll: true});
        if (event.pointerType === 'mouse') NcPage.resumeAudio();
        // Keeps the pointer's events while it is held, outside the canvas too.
        if (canvas.setPointerCapture) canvas.setPointerCapture(event.pointerId);
        _nc_focus(1);
        NcPage.pointer(event);
      };
      listen(canvas, 'pointerdown', press);
      listen(canvas, 'pointermove', NcPage.pointer);
      listen(canvas, 'pointerup', function (event) {
        // A finger's or a pen's press becomes a gesture that may start the
        // audio only once lifted.
        if (event.pointerType !== 'mouse') NcPage.resumeAudio();
        NcPage.pointer(event);
      });
      listen(canvas, 'pointercancel', function (event) {
        _nc_pointer(-1, -1, canvas.width, canvas.height, 0);
      });
      // A finger or a pen leaves once lifted; the game still has to see the
      // tap where it was made.
      listen(canvas, 'pointerleave', function (event) {
        if (event.pointerType === 'mouse') _nc_pointer_left();
      });
      listen(canvas, 'contextmenu', function (event) {
        event.preventDefault();
      });
      // The middle button neither pastes nor scrolls over the game.
      listen(canvas, 'auxclick', function (event) {
        if (event.button === 1) event.preventDefault();
      });
      listen(window, 'focus', function () {
        _nc_focus(1);
      });
      listen(window, 'blur', function () {
        _nc_focus(0);
      });
      listen(document, 'visibilitychange', function () {
        _nc_focus(document.hidden ? 0 : document.hasFocus() ? 1 : 0);
      });
      // The browser keeps every key: the game only hears them.
      listen(window, 'keydown', function (event) {
        if (event.ctrlKey || event.altKey || event.metaKey || event.isComposing) return;
        NcPage.resumeAudio();
        var key = event.key || '';
        var characters = Array.from(key);
        var character = characters.length === 1 ? key.codePointAt(0) : 0;
        var bytes = new TextEncoder().encode(key);
        var name = _malloc(bytes.length + 1);
        HEAPU8.set(bytes, name);
        HEAPU8[name + bytes.length] = 0;
        _nc_key(name, character);
        _free(name);
      });
      listen(window, 'resize', NcPage.layout);
      NcPage.layout();
      _nc_focus(document.hasFocus() && !document.hidden ? 1 : 0);
      canvas.focus({preventScroll: true});
    },

    stop: function () {
      NcPage.listeners.forEach(function (listener) {
        listener[0].removeEventListener(listener[1], listener[2], listener[3]);
      });
      NcPage.listeners = [];
      if (NcPage.resolution) NcPage.resolution.query.removeEventListener('change', NcPage.layout);
      NcPage.resolution = null;
      clearTimeout(NcPage.quiet);
      if (NcPage.playing) NcPage.playing.stop();
      NcPage.playing = null;
      if (NcPage.audio) NcPage.audio.close().catch(function () {});
      NcPage.audio = null;
    },
  },

  nc_page_open__deps: ['$NcPage'],
  nc_page_open: function (title, length) {
    var canvas = Module['canvas'];
    if (!canvas) return 0;
    NcPage.canvas = canvas;
    // For the loader, should the program abort: its listeners go with it.
    Module['stopPage'] = NcPage.stop;
    NcPage.context = canvas.getContext('2d', {alpha: false});
    document.title = NcPage.text(title, length);
    NcPage.loadCues();
    NcPage.start();
    return 1;
  },

  nc_set_title__deps: ['$NcPage'],
  nc_set_title: function (title, length) {
    document.title = NcPage.text(title, length);
  },

  nc_viewport_width: function () {
    return document.documentElement.clientWidth;
  },

  nc_viewport_height: function () {
    return document.documentElement.clientHeight;
  },

  nc_canvas_left__deps: ['$NcPage'],
  nc_canvas_left: function () {
    return Math.round(NcPage.left);
  },

  nc_canvas_top__deps: ['$NcPage'],
  nc_canvas_top: function () {
    return Math.round(NcPage.top);
  },

  nc_canvas_width__deps: ['$NcPage'],
  nc_canvas_width: function () {
    return NcPage.canvas ? NcPage.canvas.width : 0;
  },

  nc_canvas_height__deps: ['$NcPage'],
  nc_canvas_height: function () {
    return NcPage.canvas ? NcPage.canvas.height : 0;
  },

  nc_place_canvas__deps: ['$NcPage'],
  nc_place_canvas: function (horizontal, vertical) {
    NcPage.horizontal = horizontal;
    NcPage.vertical = vertical;
    NcPage.layout();
  },

  nc_put_picture__deps: ['$NcPage'],
  nc_put_picture: function (pixels, width, height) {
    var canvas = NcPage.canvas;
    if (!canvas || canvas.width !== width || canvas.height !== height) return;
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
    NcPage.context.putImageData(new ImageData(bytes, width, height), 0, 0);
  },

  nc_play_cue__deps: ['$NcPage'],
  nc_play_cue: function (name, length) {
    var audio = NcPage.audio, cue = NcPage.cues[NcPage.text(name, length)];
    if (!audio || !cue) return;
    if (NcPage.playing) NcPage.playing.stop();
    clearTimeout(NcPage.quiet);
    NcPage.resumeAudio();
    var source = audio.createBufferSource();
    source.buffer = cue;
    source.connect(audio.destination);
    source.onended = function () {
      if (NcPage.playing === source) NcPage.rest();
    };
    source.start();
    NcPage.playing = source;
  },

  nc_page_ended__deps: ['$NcPage'],
  nc_page_ended: function (status, failure, length) {
    NcPage.stop();
    if (NcPage.canvas) NcPage.canvas.remove();
    NcPage.canvas = null;
    if (Module['onGameEnded']) Module['onGameEnded'](status, NcPage.text(failure, length));
  },
});
