// sound_web.js — browser (Web Audio): the other half of sound_web.cpp: the
// speakers the game plays through (play, loop, stopLoop), on the sound files
// fetched and decoded as soon as the first picture is drawn.

// The sound bank on Web Audio. A page may only start sound after the player
// has pressed a key, but it may decode before: the files are decoded as they
// come on an offline context (which opens no audio device, so it costs the
// page's start nothing), and the first key makes the context that plays them,
// so the first board's song starts in the tick that asks for it. (Making a
// playing context opens the device: a tenth of a second of the page's main
// thread, which the first key may spend but the first picture should not.)
const DECODE_RATE = 44100;  // the sound files' own rate

const sound = {
  context: null,     // the playing context, from the first key on
  decoder: null,     // the offline context the files are decoded on
  files: new Map(),  // plain name -> pending bytes (null when missing)
  order: [],         // plain name by the game's sample number
  roles: new Map(),  // plain name -> what it is to the player, for the note on missing ones
  buffers: [],
  loopSample: null,  // the sample the game wants looping (the song), until it stops it
  looping: null,     // the source playing it, once its file is decoded
  hiddenWhileRunning: false,
  sounding: new Set(),  // sources started once and not yet ended
  resting: false,    // the game at rest (play_loop.js): the context is let go once nothing is heard
  missing: [],
  damaged: [],       // plain names of the files that came but were not the published bytes
  fetchAll() {
    for (const name of Object.keys(ASSETS).filter((n) => n.startsWith("audio/"))) {
      this.files.set(name, fetchChecked(name)
        .then((response) => (response.ok ? response.arrayBuffer() : null))
        .catch((error) => {
          if (error instanceof DamagedFile) {
            this.damaged.push(name);
          }
          return null;
        }));
    }
  },
  // The files the game plays, in its order, decoded as they come; resolves
  // to the plain names of the missing ones.
  async expect(order) {
    this.order = order;
    if (typeof AudioContext !== "undefined" && typeof OfflineAudioContext !== "undefined") {
      this.decoder = new OfflineAudioContext(1, 1, DECODE_RATE);
    }
    const found = await Promise.all(order.map((name, i) => (this.files.get(name) || Promise.resolve(null))
      .then((data) => data && this.decode(i, data))));
    this.missing = order.filter((_, i) => !found[i]);
    return this.missing;
  },
  async decode(sample, data) {
    if (!this.decoder) {
      return true;  // no Web Audio here: nothing is heard, and nothing is missing
    }
    try {
      this.buffers[sample] = await this.decoder.decodeAudioData(data);
    } catch (error) {
      return false;
    }
    this.startWantedLoop();  // a loop asked for while its file was on its way starts now
    return true;
  },
  // The first key: sound may start from now on, on a context made now.
  start() {
    if (!this.context && this.decoder && !document.hidden) {
      this.context = new AudioContext();
      this.startWantedLoop();
    }
    if (this.context && this.context.state === "suspended" && !document.hidden) {
      this.context.resume();
    }
  },
  source(sample, loop) {
    const buffer = this.buffers[sample];
    if (!this.context || !buffer || (document.hidden && !loop)) {
      return null;  // a hidden page starts no sound; a loop waits, suspended, for its return
    }
    const source = this.context.createBufferSource();
    source.buffer = buffer;
    source.loop = loop;
    source.connect(this.context.destination);
    source.start();
    return source;
  },
  play(sample) {
    const source = this.source(sample, false);
    if (source) {
      this.sounding.add(source);
      source.onended = () => {
        this.sounding.delete(source);
        this.restIfQuiet();
      };
    }
  },
  // A running context costs a silent page a few percent of a core: while the
  // game is at rest and nothing is heard (the game-over screen, the title
  // after a game) it is suspended, and the next key resumes it (start).
  rest(resting) {
    this.resting = resting;
    this.restIfQuiet();
  },
  restIfQuiet() {
    if (this.resting && this.sounding.size === 0 && this.loopSample === null && this.context &&
        this.context.state === "running") {
      this.context.suspend();
    }
  },
  // A loop asked for before its file is decoded starts as soon as it is,
  // if the game still wants it then, and never twice.
  loop(sample) {
    this.stopLoop();
    this.loopSample = sample;
    this.startWantedLoop();
  },
  startWantedLoop() {
    if (this.loopSample !== null && !this.looping) {
      this.looping = this.source(this.loopSample, true);
    }
  },
  stopLoop() {
    this.loopSample = null;
    if (this.looping) {
      this.looping.stop();
      this.looping = null;
    }
  },
  pause() {
    this.stopLoop();
    this.sounding.clear();  // cut off with the context, they never end
    if (this.context && this.context.state === "running") {
      this.context.suspend();
    }
  },
  // A hidden page plays nothing: the game pauses with it, and so does its sound.
  hide(hidden) {
    if (!this.context) {
      return;
    }
    if (hidden) {
      this.hiddenWhileRunning = this.context.state === "running";
      this.context.suspend();
    } else if (this.hiddenWhileRunning) {
      this.hiddenWhileRunning = false;
      this.context.resume();
    }
  },
};
