// The browser's side of the web back end: WebGL drawing, pictures and text
// rasterised by the browser, Web Audio. The C++ side (platform/web/*.cpp)
// calls these functions; they keep their state in M3.

mergeInto(LibraryManager.library, {
  $M3: {
    gl: null,
    webgl2: false,
    program: null,
    vbo: null,
    uSize: null,
    textures: [null],  // 0 is the white texture, made with the context
    freeIds: [],
    pending: [],
    missing: {},
    font: 'match3font',
    lineSkip: 1.164,  // of the font size; measured once the font is in
    measure: null,
    audio: null,

    // A texture of a canvas (or the white pixel when `source` is null).
    newTexture: function(source, w, h) {
      var gl = M3.gl;
      var t = gl.createTexture();
      gl.bindTexture(gl.TEXTURE_2D, t);
      gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, true);
      var mip = false;
      if (source) {
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, source);
        mip = M3.webgl2 && w * h > 64 * 64;
        if (mip) gl.generateMipmap(gl.TEXTURE_2D);
      } else {
        gl.texImage2D(
            gl.TEXTURE_2D, 0, gl.RGBA, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE,
            new Uint8Array([255, 255, 255, 255]));
      }
      gl.texParameteri(
          gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, mip ? gl.LINEAR_MIPMAP_LINEAR : gl.LINEAR);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
      return t;
    },
    // A texture entry keeps what it is made from: a small canvas (text), or
    // the decoded picture (art) that is rasterised only when first drawn or
    // when the page has time to spare, so that the first frame waits only for
    // what it shows. A lost WebGL context loses every texture; each is made
    // again from its entry when next drawn (M3.restore).
    entry: function(source, w, h) {
      return {t: M3.newTexture(source, w, h), w: w, h: h, source: source, img: null};
    },
    texture: function(e) {
      if (!e.t) {
        var source = e.source;
        if (e.img) {
          source = M3.canvas2d(e.w, e.h);
          source.getContext('2d').drawImage(e.img, 0, 0, e.w, e.h);
        }
        e.t = M3.newTexture(source, e.w, e.h);
      }
      return e.t;
    },
    // Rasterises the pictures not drawn yet, a few at a time while the page idles.
    warm: function() {
      var idle = window.requestIdleCallback || function(f) {
        setTimeout(function() {
          f({
            timeRemaining: function() {
              return 8;
            }
          });
        }, 50);
      };
      var next = 1;
      function step(deadline) {
        for (; next < M3.textures.length; ++next) {
          var e = M3.textures[next];
          if (!e || e.t || M3.lost) continue;
          if (deadline.timeRemaining() < 4) break;
          M3.texture(e);
        }
        if (next < M3.textures.length) idle(step);
      }
      idle(step);
    },
    // The program, the buffers and the state the drawing needs, on a new context.
    setup: function(gl) {
      var vs = 'attribute vec2 p; attribute vec2 uv; attribute vec4 c; uniform vec2 size;' +
          'varying vec2 vuv; varying vec4 vc;' +
          'void main() { gl_Position = vec4(p.x / size.x * 2.0 - 1.0, 1.0 - p.y / size.y * 2.0, 0.0, 1.0);' +
          ' vuv = uv; vc = vec4(c.rgb * c.a, c.a); }';
      var fs = 'precision mediump float; uniform sampler2D t; varying vec2 vuv; varying vec4 vc;' +
          'void main() { gl_FragColor = texture2D(t, vuv) * vc; }';
      function shader(type, src) {
        var s = gl.createShader(type);
        gl.shaderSource(s, src);
        gl.compileShader(s);
        return s;
      }
      var prog = gl.createProgram();
      gl.attachShader(prog, shader(gl.VERTEX_SHADER, vs));
      gl.attachShader(prog, shader(gl.FRAGMENT_SHADER, fs));
      gl.bindAttribLocation(prog, 0, 'p');
      gl.bindAttribLocation(prog, 1, 'uv');
      gl.bindAttribLocation(prog, 2, 'c');
      gl.linkProgram(prog);
      if (!gl.getProgramParameter(prog, gl.LINK_STATUS)) return false;
      gl.useProgram(prog);
      M3.program = prog;
      M3.uSize = gl.getUniformLocation(prog, 'size');
      M3.vbo = gl.createBuffer();
      gl.bindBuffer(gl.ARRAY_BUFFER, M3.vbo);
      gl.enableVertexAttribArray(0);
      gl.enableVertexAttribArray(1);
      gl.enableVertexAttribArray(2);
      gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 32, 0);
      gl.vertexAttribPointer(1, 2, gl.FLOAT, false, 32, 8);
      gl.vertexAttribPointer(2, 4, gl.FLOAT, false, 32, 16);
      // Quads as two triangles: 0 1 2, 2 3 0.
      var quads = 16384, idx = new Uint16Array(quads * 6);
      for (var i = 0; i < quads; ++i) {
        idx.set([i * 4, i * 4 + 1, i * 4 + 2, i * 4 + 2, i * 4 + 3, i * 4], i * 6);
      }
      gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, gl.createBuffer());
      gl.bufferData(gl.ELEMENT_ARRAY_BUFFER, idx, gl.STATIC_DRAW);
      gl.enable(gl.BLEND);
      gl.blendFunc(gl.ONE, gl.ONE_MINUS_SRC_ALPHA);
      gl.activeTexture(gl.TEXTURE0);
      gl.uniform1i(gl.getUniformLocation(prog, 't'), 0);
      return true;
    },
    // The context is back: everything it held is made again, and the next
    // display frame draws as before.
    restore: function() {
      M3.lost = false;
      if (!M3.setup(M3.gl)) {
        console.error('The game cannot draw again after the browser reset its WebGL');
        return;
      }
      for (var id = 0; id < M3.textures.length; ++id) {
        if (M3.textures[id]) M3.textures[id].t = null;
      }
      M3.warm();
      console.log('WebGL is back; the game draws again');
    },
    store: function(entry) {
      var id = M3.freeIds.length ? M3.freeIds.pop() : M3.textures.length;
      M3.textures[id] = entry;
      return id;
    },
    canvas2d: function(w, h) {
      var c = document.createElement('canvas');
      c.width = Math.max(1, w);
      c.height = Math.max(1, h);
      return c;
    },
    // What a missing picture draws as: a magenta box.
    placeholder: function(id) {
      var c = M3.canvas2d(16, 16), g = c.getContext('2d');
      g.fillStyle = '#ff00ff';
      g.fillRect(0, 0, 16, 16);
      g.fillStyle = '#c800c8';
      g.fillRect(2, 2, 12, 12);
      M3.textures[id] = M3.entry(c, 16, 16);
      M3.missing[id] = true;
    },
    fontCss: function(px, bold) {
      return (bold ? 'bold ' : '') + px + 'px ' + M3.font + ', sans-serif';
    },
    // The page may sound only from the player's first touch, click or key on:
    // the context is made then (made earlier, browsers hold it and complain).
    unlockAudio: function() {
      var a = M3.audio;
      if (!a) return;
      if (!a.ctx) {
        a.ctx = new a.Ctx();
        for (var k in a.sources) a.sources[k].begin();
      }
      if (a.ctx.state !== 'running') a.ctx.resume();
    },
  },

  // --- Drawing ---

  match3_gl_init__deps: ['$M3'],
  match3_gl_init: function() {
    var canvas = document.getElementById('canvas');
    if (!canvas) return 0;
    var attrs = {
      alpha: false,
      antialias: false,
      premultipliedAlpha: true,
      depth: false,
      stencil: false,
      preserveDrawingBuffer: false
    };
    var gl = canvas.getContext('webgl2', attrs);
    M3.webgl2 = !!gl;
    if (!gl) gl = canvas.getContext('webgl', attrs);
    if (!gl) return 0;
    M3.gl = gl;
    if (!M3.setup(gl)) return 0;
    M3.textures[0] = M3.entry(null, 1, 1);
    // A browser may take the context back (a GPU reset, too many pages with
    // WebGL); it gives it back only to a page that said it wants it.
    canvas.addEventListener('webglcontextlost', function(e) {
      e.preventDefault();
      M3.lost = true;
      console.warn('WebGL was lost; the game waits for it to come back');
    });
    canvas.addEventListener('webglcontextrestored', M3.restore);
    return 1;
  },

  match3_gl_begin__deps: ['$M3'],
  match3_gl_begin: function(w, h) {
    var gl = M3.gl;
    gl.viewport(0, 0, w, h);
    gl.uniform2f(M3.uSize, w, h);
    gl.disable(gl.SCISSOR_TEST);
    gl.clearColor(0, 0, 0, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
  },

  // A clip rectangle in output pixels (y down); w < 0 turns clipping off.
  match3_gl_clip__deps: ['$M3'],
  match3_gl_clip: function(x, y, w, h) {
    var gl = M3.gl;
    if (w < 0) {
      gl.disable(gl.SCISSOR_TEST);
      return;
    }
    gl.enable(gl.SCISSOR_TEST);
    gl.scissor(x, gl.drawingBufferHeight - y - h, Math.max(0, w), Math.max(0, h));
  },

  match3_gl_fill__deps: ['$M3'],
  match3_gl_fill: function(r, g, b) {
    var gl = M3.gl;
    gl.clearColor(r, g, b, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
  },

  // `count` quads of 4 vertices of 8 floats (x, y, u, v, r, g, b, a) at `ptr`.
  match3_gl_draw__deps: ['$M3'],
  match3_gl_draw: function(texture, ptr, count) {
    var gl = M3.gl, e = M3.textures[texture] || M3.textures[0];
    gl.bindTexture(gl.TEXTURE_2D, M3.texture(e));
    gl.bufferData(
        gl.ARRAY_BUFFER, HEAPF32.subarray(ptr >> 2, (ptr >> 2) + count * 32), gl.STREAM_DRAW);
    gl.drawElements(gl.TRIANGLES, count * 6, gl.UNSIGNED_SHORT, 0);
  },

  // --- Pictures ---

  // Starts rasterising a picture of the packed files at w x h pixels; the id
  // draws white until it is in. match3_art_wait tells when all are.
  match3_art_load__deps: ['$M3', '$FS'],
  match3_art_load: function(pathPtr, w, h) {
    var path = UTF8ToString(pathPtr);
    var entry = M3.entry(null, 1, 1), id = M3.store(entry);
    var data;
    try {
      data = FS.readFile(path);
    } catch (e) {
      M3.placeholder(id);
      return id;
    }
    var svg = /\.svg$/i.test(path);
    var url = URL.createObjectURL(new Blob([data], {type: svg ? 'image/svg+xml' : 'image/png'}));
    var img = new Image();
    img.src = url;
    M3.pending.push(img.decode().then(
        function() {
          if (M3.textures[id] !== entry) return;  // freed meanwhile
          M3.gl.deleteTexture(entry.t);
          entry.t = null;
          entry.img = img;
          entry.w = Math.max(1, w);
          entry.h = Math.max(1, h);
        },
        function() {
          URL.revokeObjectURL(url);
          if (M3.textures[id] === entry) M3.placeholder(id);
        }));
    return id;
  },

  match3_art_missing__deps: ['$M3'],
  match3_art_missing: function(id) {
    return M3.missing[id] ? 1 : 0;
  },

  // Calls the exported match3_ready once every picture and the font are in.
  match3_art_wait__deps: ['$M3', '$FS'],
  match3_art_wait: function(fontPathPtr) {
    var fontPath = UTF8ToString(fontPathPtr);
    var fontReady = Promise.resolve();
    try {
      var face = new FontFace(M3.font, FS.readFile(fontPath).buffer);
      fontReady = face.load().then(
          function(f) {
            document.fonts.add(f);
          },
          function() {
            console.warn('The font ' + fontPath + ' cannot be read; text uses the browser\'s own');
          });
    } catch (e) {
      console.warn('The font ' + fontPath + ' is missing; text uses the browser\'s own');
    }
    var all = M3.pending.concat([fontReady]);
    M3.pending = [];
    Promise.all(all).then(function() {
      var ctx = M3.canvas2d(1, 1).getContext('2d');
      ctx.font = M3.fontCss(64, false);
      var m = ctx.measureText('Hg');
      if (m.fontBoundingBoxAscent) {
        M3.lineSkip = (m.fontBoundingBoxAscent + m.fontBoundingBoxDescent) / 64;
      }
      M3.measure = ctx;
      Module['_match3_ready']();
      M3.warm();
    });
  },

  match3_texture_free__deps: ['$M3'],
  match3_texture_free: function(id) {
    var e = M3.textures[id];
    if (!e || id === 0) return;
    M3.gl.deleteTexture(e.t);
    M3.textures[id] = null;
    M3.freeIds.push(id);
  },

  // --- Text ---

  // Width of the widest line and the line height, in pixels at `px`.
  match3_text_measure__deps: ['$M3'],
  match3_text_measure: function(textPtr, px, bold, out) {
    var ctx = M3.measure || M3.canvas2d(1, 1).getContext('2d');
    ctx.font = M3.fontCss(px, bold);
    var lines = UTF8ToString(textPtr).split('\n'), widest = 0;
    for (var i = 0; i < lines.length; ++i) {
      widest = Math.max(widest, ctx.measureText(lines[i]).width);
    }
    HEAPF32[out >> 2] = widest;
    HEAPF32[(out >> 2) + 1] = lines.length * Math.round(px * M3.lineSkip);
  },

  // White text on a transparent texture; align 0 left, 1 centre, 2 right.
  // Writes the texture's width and height to out[0], out[1].
  match3_text_make__deps: ['$M3'],
  match3_text_make: function(textPtr, px, bold, align, out) {
    var lines = UTF8ToString(textPtr).split('\n');
    var ctx = M3.measure || M3.canvas2d(1, 1).getContext('2d');
    ctx.font = M3.fontCss(px, bold);
    var widths = lines.map(function(l) {
      return ctx.measureText(l).width;
    });
    var skip = Math.round(px * M3.lineSkip);
    var w = Math.ceil(Math.max.apply(null, widths)), h = skip * lines.length;
    var c = M3.canvas2d(w, h), g = c.getContext('2d');
    g.font = M3.fontCss(px, bold);
    g.fillStyle = '#fff';
    g.textBaseline = 'middle';
    for (var i = 0; i < lines.length; ++i) {
      var x = align === 0 ? 0 : align === 1 ? (w - widths[i]) / 2 : w - widths[i];
      g.fillText(lines[i], x, skip * (i + 0.5));
    }
    HEAP32[out >> 2] = c.width;
    HEAP32[(out >> 2) + 1] = c.height;
    return M3.store(M3.entry(c, c.width, c.height));
  },

  // --- Sound ---

  match3_audio_init__deps: ['$M3'],
  match3_audio_init: function() {
    var Ctx = window.AudioContext || window.webkitAudioContext;
    var Offline = window.OfflineAudioContext || window.webkitOfflineAudioContext;
    if (!Ctx || !Offline) return 0;
    // Decoded buffers serve any context: decode now, sound later.
    var a = M3.audio = {
      Ctx: Ctx,
      ctx: null,
      decoder: new Offline(2, 1, 44100),
      buffers: {},
      decoding: {},
      sources: {}
    };
    ['pointerdown', 'touchend', 'keydown', 'mousedown'].forEach(function(type) {
      window.addEventListener(type, M3.unlockAudio, true);
    });
    Module['match3Audio'] = function() {
      var playing = 0;
      for (var k in a.sources)
        if (a.sources[k].playing()) ++playing;
      return {state: a.ctx ? a.ctx.state : 'waiting for the first touch', playing: playing};
    };
    return 1;
  },

  match3_audio_load__deps: ['$M3', '$FS'],
  match3_audio_load: function(pathPtr) {
    var a = M3.audio, path = UTF8ToString(pathPtr);
    if (!a || a.buffers[path] || a.decoding[path]) return;
    var bytes;
    try {
      bytes = FS.readFile(path);
    } catch (e) {
      console.warn('Sound ' + path + ' cannot be loaded (missing)');
      return;
    }
    var copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length);
    a.decoding[path] = new Promise(function(resolve) {
                         a.decoder.decodeAudioData(copy, resolve, function() {
                           console.warn('Sound ' + path + ' cannot be decoded');
                           resolve(null);
                         });
                       }).then(function(b) {
      if (b) a.buffers[path] = b;
      return b;
    });
  },

  // A source (by id) plays a clip, replacing what it played. It starts once
  // the clip is decoded and the page may sound, unless it was stopped before.
  match3_audio_play__deps: ['$M3'],
  match3_audio_play: function(id, pathPtr, loop, volume) {
    var a = M3.audio, path = UTF8ToString(pathPtr);
    if (!a) return;
    var old = a.sources[id];
    if (old) old.stop();
    var s = {node: null, gain: null, volume: volume, buffer: null, ended: false, stopped: false};
    s.playing = function() {
      return !s.stopped && !s.ended;
    };
    s.stop = function() {
      s.stopped = true;
      if (s.node) try {
          s.node.stop();
        } catch (e) {
        }
      if (s.gain) s.gain.disconnect();
    };
    s.begin = function() {
      if (s.stopped || s.ended || s.node || !s.buffer || !a.ctx) return;
      s.gain = a.ctx.createGain();
      s.gain.gain.value = s.volume;
      s.gain.connect(a.ctx.destination);
      s.node = a.ctx.createBufferSource();
      s.node.buffer = s.buffer;
      s.node.loop = !!loop;
      s.node.onended = function() {
        s.ended = true;
      };
      s.node.connect(s.gain);
      s.node.start();
    };
    a.sources[id] = s;
    function ready(buffer) {
      if (!buffer) {
        s.ended = true;
        return;
      }
      s.buffer = buffer;
      s.begin();
    }
    if (a.buffers[path])
      ready(a.buffers[path]);
    else if (a.decoding[path])
      a.decoding[path].then(ready);
    else
      s.ended = true;
  },

  match3_audio_stop__deps: ['$M3'],
  match3_audio_stop: function(id) {
    var a = M3.audio;
    if (a && a.sources[id]) {
      a.sources[id].stop();
      delete a.sources[id];
    }
  },

  match3_audio_volume__deps: ['$M3'],
  match3_audio_volume: function(id, volume) {
    var a = M3.audio, s = a && a.sources[id];
    if (!s) return;
    s.volume = volume;
    if (s.gain) s.gain.gain.value = volume;
  },

  match3_audio_playing__deps: ['$M3'],
  match3_audio_playing: function(id) {
    var a = M3.audio;
    return a && a.sources[id] && a.sources[id].playing() ? 1 : 0;
  },

  // An effect plays only while sound is allowed, and only once decoded:
  // one held back would sound late, out of place.
  match3_audio_oneshot__deps: ['$M3'],
  match3_audio_oneshot: function(pathPtr, volume) {
    var a = M3.audio;
    if (!a || !a.ctx || a.ctx.state !== 'running') return;
    var b = a.buffers[UTF8ToString(pathPtr)];
    if (!b) return;
    var node = a.ctx.createBufferSource(), gain = a.ctx.createGain();
    node.buffer = b;
    gain.gain.value = volume;
    node.connect(gain);
    gain.connect(a.ctx.destination);
    node.start();
  },

  match3_audio_length__deps: ['$M3'],
  match3_audio_length: function(pathPtr) {
    var a = M3.audio, b = a && a.buffers[UTF8ToString(pathPtr)];
    return b ? b.duration : -1;
  },

  // --- Files to and from the player ---

  // A download of `text` as a file called `name`.
  match3_file_offer: function(namePtr, textPtr) {
    var blob = new Blob([UTF8ToString(textPtr)], {type: 'application/json'});
    var a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = UTF8ToString(namePtr);
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function() {
      URL.revokeObjectURL(a.href);
    }, 10000);
  },

  // The browser's file picker; the chosen file's text goes to match3_file_chosen.
  match3_file_choose: function() {
    var old = document.getElementById('match3-file');
    if (old) old.remove();
    // In the page, hidden: some browsers open no picker for an input outside it.
    var input = document.createElement('input');
    input.id = 'match3-file';
    input.type = 'file';
    input.accept = '.json,application/json';
    input.hidden = true;
    document.body.appendChild(input);
    input.onchange = function() {
      input.remove();
      var f = input.files && input.files[0];
      if (!f) return;
      // A file of ours is a few kilobytes: a large one is not ours, and is not read whole.
      var part = f.size > 1 << 20 ? f.slice(0, 1 << 10) : f;
      part.text().then(function(text) {
        var n = lengthBytesUTF8(text) + 1, p = _malloc(n);
        stringToUTF8(text, p, n);
        Module['_match3_file_chosen'](p);
        _free(p);
      });
    };
    input.click();
  },

  match3_file_ask: function(questionPtr) {
    return window.confirm(UTF8ToString(questionPtr)) ? 1 : 0;
  },

  // --- The page ---

  // The canvas's size in device pixels, following the page's; out: w, h, ratio.
  // Past two pixels per point the art looks no better on a phone, while the
  // pixels to fill (and the battery they cost) grow with the square.
  match3_page_size: function(out) {
    var canvas = document.getElementById('canvas');
    var ratio = Math.min(window.devicePixelRatio || 1, 2);
    var w = Math.max(1, Math.round(canvas.clientWidth * ratio));
    var h = Math.max(1, Math.round(canvas.clientHeight * ratio));
    if (canvas.width !== w) canvas.width = w;
    if (canvas.height !== h) canvas.height = h;
    HEAPF32[out >> 2] = w;
    HEAPF32[(out >> 2) + 1] = h;
    HEAPF32[(out >> 2) + 2] = w / Math.max(1, canvas.clientWidth);
  },

  match3_page_touch: function() {
    return (navigator.maxTouchPoints > 0 && window.matchMedia &&
            window.matchMedia('(pointer: coarse)').matches) ?
        1 :
        0;
  },

  match3_page_hidden: function() {
    return document.hidden ? 1 : 0;
  },

  match3_page_query: function() {
    var q = window.location.search || '';
    var n = lengthBytesUTF8(q) + 1, p = _malloc(n);
    stringToUTF8(q, p, n);
    return p;
  },

  match3_page_editor_level: function() {
    var t = '';
    try {
      t = window.localStorage.getItem('match3.editor.level') || '';
    } catch (e) {
    }
    var n = lengthBytesUTF8(t) + 1, p = _malloc(n);
    stringToUTF8(t, p, n);
    return p;
  },

  // The player quit: the page leaves as a native app would.
  match3_page_leave: function() {
    if (Module['onQuit']) Module['onQuit']();
  },

  match3_page_title: function(textPtr) {
    document.title = UTF8ToString(textPtr);
  },

  // A sentence over the page, for what stops the game.
  match3_page_message: function(textPtr) {
    var t = UTF8ToString(textPtr);
    if (Module['showMessage'])
      Module['showMessage'](t);
    else
      console.error(t);
  },

  match3_page_log: function(level, textPtr) {
    var t = UTF8ToString(textPtr);
    if (level === 2)
      console.error(t);
    else if (level === 1)
      console.warn(t);
    else
      console.log(t);
  },

  // What each display frame cost (game update and drawing, in ms), for bench/web.
  match3_page_frame__deps: ['$M3'],
  match3_page_frame: function(updateMs, drawMs, quads) {
    if (!M3.frames) {
      M3.frames = [];
      Module['match3FrameTimes'] = function() {
        return M3.frames.splice(0);
      };
    }
    if (M3.frames.length >= 4000) M3.frames.shift();
    M3.frames.push({at: performance.now(), update: updateMs, draw: drawMs, quads: quads});
  },

  match3_page_now: function() {
    return performance.now();
  },
});
