// The host bridge of the main window: installed before the page's own scripts, on the
// application origin only. The page reaches the backend through window.__VORLIN_HOST__.
(() => {
  'use strict';
  if (window.location.origin !== 'vorlin://localhost' || '__VORLIN_HOST__' in window) return;

  // Kept from before any page script runs, so the page cannot reroute the channel.
  const fetchFromHost = window.fetch.bind(window);
  const toJson = JSON.stringify;
  const fromJson = JSON.parse;
  const encode = encodeURIComponent;
  const reportError = (error) => console.error(error);
  // A large reply is held by the host: the answer carries a ticket, redeemed a piece per message,
  // so that no one message holds the page for long.
  const HELD_REPLY = 'application/vnd.vorlin.held-reply';
  const handlers = window.webkit && window.webkit.messageHandlers;
  const heldReplies = handlers && handlers.vorlinReply;
  const post = heldReplies ? heldReplies.postMessage.bind(heldReplies) : null;
  const ACCEPT_HELD = HELD_REPLY + ', application/json';

  // Parsing a long text of few strings (a large document) holds the page for a frame or more;
  // a worker parses it instead, given each piece as it comes, and handing back the parsed strings
  // costs little. Answers of many small values parse here: handing those back would cost as much
  // as parsing them.
  const TEXT_PIECE_QUOTES = 256;
  const isTextPiece = (text) => {
    let count = 0;
    for (let at = text.indexOf('"'); at !== -1; at = text.indexOf('"', at + 1)) {
      count += 1;
      if (count === TEXT_PIECE_QUOTES) return false;
    }
    return true;
  };
  const WorkerOfPage = window.Worker;
  const BlobOfPage = window.Blob;
  const blobUrl = window.URL && window.URL.createObjectURL ? window.URL.createObjectURL.bind(window.URL) : null;
  const PARSER_SOURCE = `const texts = new Map();
    onmessage = ({ data: [id, kind, piece] }) => {
      const parts = texts.get(id) || [];
      if (kind === 'piece') {
        parts.push(piece);
        texts.set(id, parts);
        return;
      }
      texts.delete(id);
      if (kind !== 'parse') return;
      try {
        postMessage([id, true, JSON.parse(parts.join(''))]);
      } catch {
        postMessage([id, false]);
      }
    };`;
  let parser = null;
  let parses = 0;
  const waiting = new Map(); // parse id -> resolve
  const startParser = () => {
    if (parser === null && WorkerOfPage && BlobOfPage && blobUrl) {
      try {
        parser = new WorkerOfPage(blobUrl(new BlobOfPage([PARSER_SOURCE], { type: 'text/javascript' })));
        parser.onmessage = ({ data: [id, parsed, value] }) => {
          const resolve = waiting.get(id);
          waiting.delete(id);
          if (resolve) resolve(parsed ? { value } : null);
        };
        // A worker that cannot run: what it was given is parsed here, and later answers too.
        parser.onerror = () => {
          parser = false;
          for (const resolve of waiting.values()) resolve(null);
          waiting.clear();
        };
      } catch {
        parser = false;
      }
    }
    return parser || null;
  };

  const parseBody = (text) => {
    try {
      return fromJson(text);
    } catch {
      return text;
    }
  };

  const redeem = async (ticket) => {
    const parts = [];
    let worker = null;
    let id = 0;
    try {
      let offset = 0;
      while (offset !== null) {
        const { text, next } = await post({ ticket, offset });
        parts.push(text);
        if (offset === 0 && next !== null && isTextPiece(text)) worker = startParser();
        if (worker && parser === worker) {
          if (id === 0) id = parses += 1;
          worker.postMessage([id, 'piece', text]);
        }
        offset = next;
      }
    } catch (error) {
      if (id !== 0 && parser) parser.postMessage([id, 'drop']);
      throw error;
    }
    if (id !== 0 && parser === worker) {
      const parsed = await new Promise((resolve) => {
        waiting.set(id, resolve);
        worker.postMessage([id, 'parse']);
      });
      if (parsed) return parsed.value;
    }
    return parseBody(parts.join(''));
  };

  const DRAG_DROP_EVENT = 'vorlin://drag-drop';
  const listeners = new Map(); // event name -> Map(subscription id -> handler)

  const readBody = async (response) => {
    const text = await response.text();
    if (post && response.headers.get('Content-Type') === HELD_REPLY) return redeem(text);
    return parseBody(text);
  };

  // Resolves with the command's JSON result; rejects with its rejection value as sent.
  const invoke = async (command, args) => {
    const response = await fetchFromHost('ipc://localhost/' + encode(String(command)), {
      method: 'POST',
      body: toJson(args === undefined ? {} : args),
      headers: post ? { Accept: ACCEPT_HELD } : undefined,
    });
    const value = await readBody(response);
    if (!response.ok) throw value;
    return value;
  };

  const convertFileSrc = (path, scheme) => `${scheme}://localhost/${encode(String(path))}`;

  const listen = async (event, handler) => {
    if (typeof handler !== 'function') throw new TypeError('listen needs a handler function');
    const name = String(event);
    const eventId = await invoke('plugin:event|listen', { event: name });
    if (!listeners.has(name)) listeners.set(name, new Map());
    listeners.get(name).set(eventId, handler);
    let listening = true;
    return () => {
      if (!listening) return;
      listening = false;
      const handlers = listeners.get(name);
      if (handlers) {
        handlers.delete(eventId);
        if (handlers.size === 0) listeners.delete(name);
      }
      invoke('plugin:event|unlisten', { event: name, eventId }).catch(reportError);
    };
  };

  // The drag-and-drop events of this web view: {type: "enter" | "over" | "drop" | "leave", …}.
  const onDragDrop = (handler) => listen(DRAG_DROP_EVENT, handler);

  // Called by the backend with the event's name and its payload as JSON text.
  const deliverEvent = (event, payloadText) => {
    const handlers = listeners.get(event);
    if (!handlers) return;
    let payload;
    try {
      payload = fromJson(payloadText);
    } catch (error) {
      reportError(error);
      return;
    }
    for (const handler of [...handlers.values()]) {
      try {
        handler(payload);
      } catch (error) {
        reportError(error);
      }
    }
  };

  const host = Object.freeze({ invoke, convertFileSrc, listen, onDragDrop });
  Object.defineProperty(window, '__VORLIN_HOST__', { value: host, enumerable: false });
  Object.defineProperty(window, '__VORLIN_HOST_DELIVER__', { value: deliverEvent, enumerable: false });
})();
