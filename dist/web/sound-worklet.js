// The page's audio worklet: plays the stereo frames the game's mixer sends (interleaved, as
// Float32Arrays) and asks for more, in blocks, whenever fewer than its lead are queued or asked
// for. With nothing queued it plays silence.
class GameSound extends AudioWorkletProcessor {
  constructor(options) {
    super();
    this.lead = options.processorOptions.lead;
    this.block = 512;
    this.queue = [];
    this.offset = 0;  // frames of queue[0] already played
    this.queued = 0;  // frames in the queue, not yet played
    this.asked = 0;   // frames asked for and not yet arrived
    this.port.onmessage = (event) => {
      const samples = event.data;
      this.queue.push(samples);
      this.queued += samples.length / 2;
      this.asked -= samples.length / 2;
    };
  }

  process(inputs, outputs) {
    const left = outputs[0][0], right = outputs[0][1];
    let i = 0;
    while (i < left.length && this.queue.length) {
      const chunk = this.queue[0];
      const n = Math.min(left.length - i, chunk.length / 2 - this.offset);
      for (let k = 0; k < n; ++k) {
        left[i + k] = chunk[2 * (this.offset + k)];
        right[i + k] = chunk[2 * (this.offset + k) + 1];
      }
      i += n;
      this.offset += n;
      this.queued -= n;
      if (this.offset * 2 >= chunk.length) {
        this.queue.shift();
        this.offset = 0;
      }
    }
    left.fill(0, i);
    right.fill(0, i);
    while (this.queued + this.asked < this.lead) {
      this.port.postMessage(this.block);
      this.asked += this.block;
    }
    return true;
  }
}

registerProcessor('game-sound', GameSound);
