// The page's sound (a --pre-js): an audio context whose audio worklet (sound-worklet.js) plays
// what the game's own mixer makes. The worklet keeps a lead of frames queued and asks for more
// as it plays; each request is answered on the page's thread by the mixer (gameMixSound).
// Module.openSound is called by the game at its first sound and returns the context's rate.
// Module.soundHeard keeps the loudest sample sent so far (read by the browser test).
Module.openSound = function () {
  var Context = window.AudioContext || window.webkitAudioContext;
  if (!Context || !window.AudioWorkletNode) return 0;
  var context;
  try {
    context = new Context({ latencyHint: 'interactive' });
  } catch (e) {
    return 0;
  }
  Module.soundContext = context;
  Module.soundHeard = 0;
  context.audioWorklet.addModule('sound-worklet.js').then(function () {
    var node = new AudioWorkletNode(context, 'game-sound', {
      numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2],
      // About 70 ms queued: a frame of the page's thread that long is still heard whole.
      processorOptions: { lead: Math.ceil(context.sampleRate * 0.07 / 128) * 128 },
    });
    node.port.onmessage = function (event) {
      var frames = event.data;
      var at = Module._gameMixSound(frames) >> 2;
      var samples = HEAPF32.slice(at, at + 2 * frames);
      for (var i = 0; i < samples.length; ++i) Module.soundHeard = Math.max(Module.soundHeard, Math.abs(samples[i]));
      node.port.postMessage(samples, [samples.buffer]);
    };
    node.connect(context.destination);
  }).catch(function (error) {
    console.warn('Ring Breaker: no sound (' + error + ')');
  });
  return context.sampleRate;
};
