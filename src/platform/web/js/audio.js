// WebAudio playback of the synthesized clips. The context may only start from a touch or a key
// press, so the page calls unlock() from those; clips become audio buffers then.
Module.tvAudio = (function () {
  'use strict';
  const MAX_VOICES = 16;         // as the desktop mixer's channels: the oldest sound gives way
  const clips = new Map();       // name -> {samples: Float32Array, rate, buffer}
  const voices = [];
  let context = null;
  let suspended = false;

  function addClip(name, base, count, rate) {
    const samples = new Float32Array(count);
    for (let i = 0; i < count; ++i) samples[i] = HEAP16[base + i] / 32768;
    clips.set(name, { samples: samples, rate: rate, buffer: null });
  }

  function unlock() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    try {
      if (!context) context = new Context();
      if (!suspended && context.state !== 'running') context.resume().catch(function () {});
    } catch (e) {
      context = null;
    }
  }

  function bufferOf(clip) {
    if (!clip.buffer && clip.samples.length > 0) {
      clip.buffer = context.createBuffer(1, clip.samples.length, clip.rate);
      clip.buffer.getChannelData(0).set(clip.samples);
    }
    return clip.buffer;
  }

  function play(name, volume) {
    if (!context || suspended || context.state !== 'running') return;
    const clip = clips.get(name);
    if (!clip) return;
    const buffer = bufferOf(clip);
    if (!buffer) return;
    while (voices.length >= MAX_VOICES) {
      const oldest = voices.shift();
      try { oldest.stop(); } catch (e) { /* already ended */ }
    }
    const source = context.createBufferSource();
    source.buffer = buffer;
    const gain = context.createGain();
    gain.gain.value = volume;
    source.connect(gain).connect(context.destination);
    source.onended = function () {
      const i = voices.indexOf(source);
      if (i >= 0) voices.splice(i, 1);
    };
    voices.push(source);
    source.start();
  }

  function setSuspended(value) {
    suspended = value;
    if (!context) return;
    (value ? context.suspend() : context.resume()).catch(function () {});
  }

  return { addClip: addClip, unlock: unlock, play: play, setSuspended: setSuspended };
})();
