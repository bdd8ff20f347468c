// Fetch for WebHttp: requests that run on their own, with a time limit, and results kept until
// the game polls for them.
Module.tvHttp = (function () {
  'use strict';
  const running = new Map();     // id -> AbortController
  const finished = new Map();    // id -> {status, error, date, retryAfter}
  // Browsers keep a request going after the page closes only for small bodies.
  const KEEPALIVE_LIMIT = 60000;

  function start(id, method, url, body, headers, timeoutMs) {
    let controller = null;
    let timer = 0;
    const done = function (status, error, date, retryAfter) {
      if (timer) clearTimeout(timer);
      if (!running.has(id)) return;   // cancelled meanwhile
      running.delete(id);
      finished.set(id, { status: status, error: error, date: date || '', retryAfter: retryAfter || '' });
    };
    try {
      controller = typeof AbortController === 'function' ? new AbortController() : null;
      running.set(id, controller);
      const h = new Headers();
      for (const pair of headers) h.append(pair[0], pair[1]);
      const init = { method: method, headers: h, cache: 'no-store' };
      if (body !== null) {
        init.body = body;
        init.keepalive = body.length < KEEPALIVE_LIMIT;
      }
      if (controller) init.signal = controller.signal;
      if (controller && timeoutMs > 0) timer = setTimeout(function () { controller.abort(); }, timeoutMs);
      fetch(url, init).then(function (response) {
        // The server's clock and when to ask again, where its CORS headers let the page read them.
        done(response.status, '', response.headers.get('Date'), response.headers.get('Retry-After'));
        if (response.body && response.body.cancel) response.body.cancel().catch(function () {});
      }, function (e) {
        const timedOut = controller && controller.signal.aborted;
        done(0, timedOut ? 'timed out after ' + Math.round(timeoutMs / 1000) + ' s' : String((e && e.message) || e));
      });
    } catch (e) {
      // Could not even start (a bad URL or header): it finishes with the error at the next poll.
      running.set(id, null);
      done(0, String((e && e.message) || e));
    }
  }

  function poll(id) {
    const r = finished.get(id);
    if (!r) return null;
    finished.delete(id);
    return r;
  }

  function cancel(id) {
    const controller = running.get(id);
    running.delete(id);
    finished.delete(id);
    if (controller) controller.abort();
  }

  return { start: start, poll: poll, cancel: cancel };
})();
