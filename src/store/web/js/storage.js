// Local storage for WebPrefs. Browsers may refuse it (storage disabled, full, or blocked for
// the page), so every access is guarded and the refusal reported back as text. Writes go
// through Module.tvTabs, which lets only the tab that plays write.
//
// Reading: every item under the prefix is read on its own into a list the store takes one by
// one, so a foreign or damaged item costs only itself. A storage that cannot be read at all
// (or fails a read half-way) reports so, and is never written by this page.
//
// Writing: what is to be written waits in `pending` until every one of its items is in the
// storage. Whenever more than one item waits, or a journal may be in the storage already, the
// journal (all of `pending`) is written first, then the items, then the journal is removed.
// A write refused half-way keeps everything in `pending`, and the next write merges into it
// and writes it all again, journal first; so the journal in the storage always holds the
// newest value of every item written since it, and replaying it at the next start never puts
// an older value over a newer one.
Module.tvStorage = (function () {
  'use strict';
  let prefix = '';
  let journalKey = '';
  let items = null;          // what open() read: [key without prefix, text]
  let journal = 'none';      // what open() found: 'none', 'applied' or 'broken'
  let unreadable = false;    // open() failed: nothing is written
  let journalStored = false; // a journal item may be in the storage
  const pending = new Map(); // key without prefix -> text, in the order first set

  function store() {
    try {
      return window.localStorage || null;
    } catch (e) {
      return null;
    }
  }

  function why(e) {
    return String((e && (e.name || e.message)) || e);
  }

  // A journal as written by flush(): an object of texts. Anything else is not ours to replay.
  function parseJournal(text) {
    let entries;
    try {
      entries = JSON.parse(text);
    } catch (e) {
      return null;
    }
    if (entries === null || typeof entries !== 'object' || Array.isArray(entries)) return null;
    for (const key of Object.keys(entries)) {
      if (key === '' || key === journalKey || typeof entries[key] !== 'string') return null;
    }
    return entries;
  }

  // Reads every item under `prefix` and the journal of a batch cut off last time, which is
  // applied over them and written again with the next write. Returns how many items were read,
  // or -1 when the storage cannot be used or a read failed.
  function open(keyPrefix, journalName) {
    prefix = keyPrefix;
    journalKey = journalName;
    items = [];
    journal = 'none';
    const s = store();
    if (!s) {
      unreadable = true;
      return -1;
    }
    const read = new Map();
    try {
      const keys = [];
      for (let i = 0; i < s.length; ++i) {
        const key = s.key(i);
        if (key !== null && key.startsWith(prefix)) keys.push(key);
      }
      for (const key of keys) {
        const value = s.getItem(key);
        if (value !== null) read.set(key.substring(prefix.length), value);
      }
    } catch (e) {
      unreadable = true;
      items = [];
      return -1;
    }
    if (read.has(journalKey)) {
      journalStored = true;
      const entries = parseJournal(read.get(journalKey));
      read.delete(journalKey);
      if (entries) {
        journal = 'applied';
        for (const key of Object.keys(entries)) {
          read.set(key, entries[key]);
          pending.set(key, entries[key]);
        }
      } else {
        journal = 'broken';
      }
    }
    items = Array.from(read.entries());
    return items.length;
  }

  function itemKey(i) { return items[i][0]; }
  function itemValue(i) { return items[i][1]; }
  function journalFound() { return journal; }
  function closeRead() { items = null; }

  // Writes everything pending; '' when all of it is in the storage.
  function flush() {
    if (pending.size === 0) return '';
    const s = store();
    if (!s) return 'local storage is unavailable';
    try {
      const journalNeeded = pending.size > 1 || journalStored;
      if (journalNeeded) {
        s.setItem(prefix + journalKey, JSON.stringify(Object.fromEntries(pending)));
        journalStored = true;
      }
      // (No destructuring in for-of: the build's minifier drops it.)
      pending.forEach((value, key) => s.setItem(prefix + key, value));
      if (journalStored) {
        s.removeItem(prefix + journalKey);
        journalStored = false;
      }
      pending.clear();
      return '';
    } catch (e) {
      return why(e);
    }
  }

  // Sets the items of `entries` ({key without prefix: text}) together; '' when every item
  // waiting to be written is in the storage, else why not.
  function write(entries) {
    if (unreadable) return 'local storage could not be read';
    for (const key of Object.keys(entries)) pending.set(key, entries[key]);
    return Module.tvTabs.write(flush);
  }

  function set(key, value) { return write({ [key]: value }); }
  function setMany(entriesJson) { return write(JSON.parse(entriesJson)); }

  return {
    open: open, key: itemKey, value: itemValue, journal: journalFound, closeRead: closeRead,
    set: set, setMany: setMany,
    // What waits to be written (the tests look).
    pendingCount: () => pending.size,
  };
})();
