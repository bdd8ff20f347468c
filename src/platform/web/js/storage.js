// Local storage for WebPrefs. Browsers may refuse it (storage disabled, full, or blocked for
// the page), so every access is guarded and the refusal reported back as text.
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

  function set(key, value) {
    const s = store();
    if (!s) return 'local storage is unavailable';
    try {
      s.setItem(key, value);
      return '';
    } catch (e) {
      return String((e && (e.name || e.message)) || e);
    }
  }

  return { loadAll: loadAll, set: set };
})();
