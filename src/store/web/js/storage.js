// Local storage for WebPrefs. Browsers may refuse it (storage disabled, full, or blocked for
// the page), so every access is guarded and the refusal reported back as text. Writes go
// through Module.tvTabs, which lets only the tab that plays write.
Module.tvStorage = (function () {
  'use strict';
  function store() {
    try {
      return window.localStorage || null;
    } catch (e) {
      return null;
    }
  }

  // Every item whose key starts with the prefix, as JSON text {key without prefix: value}.
  function loadAll(prefix) {
    const s = store();
    if (!s) return null;
    try {
      const all = {};
      for (let i = 0; i < s.length; ++i) {
        const key = s.key(i);
        if (key !== null && key.startsWith(prefix)) all[key.substring(prefix.length)] = s.getItem(key);
      }
      return JSON.stringify(all);
    } catch (e) {
      return null;
    }
  }

  function guarded(write) {
    const s = store();
    if (!s) return 'local storage is unavailable';
    try {
      write(s);
      return '';
    } catch (e) {
      return String((e && (e.name || e.message)) || e);
    }
  }

  function set(key, value) {
    return Module.tvTabs.write(() => guarded((s) => s.setItem(key, value)));
  }

  // A batch: the journal first (a page closed half-way is completed from it at the next
  // start), then its items, then the journal goes.
  function setMany(prefix, journalKey, entriesJson) {
    return Module.tvTabs.write(() => guarded((s) => {
      const entries = JSON.parse(entriesJson);
      s.setItem(prefix + journalKey, entriesJson);
      for (const key of Object.keys(entries)) s.setItem(prefix + key, entries[key]);
      s.removeItem(prefix + journalKey);
    }));
  }

  return { loadAll: loadAll, set: set, setMany: setMany };
})();
