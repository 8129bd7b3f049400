// The exported page's own script. It runs in any browser with nothing else loaded, opened from
// disk or in a print window, so it is plain ES5, touches the page only through its data
// attributes, and never builds code from text.
(function () {
  'use strict';
  var SOURCE_LINES = /*@export-source-lines@*/[];
  var ZOOM_MIN = 0.5;
  var ZOOM_MAX = 4;
  var ZOOM_STEP = 0.25;
  var FLOW_PLAY_INTERVAL_MS = 1500;
  var ACTIVE_HEADING_OFFSET = 180;

  function one(scope, selector) {
    return scope ? scope.querySelector(selector) : null;
  }

  function all(scope, selector) {
    return scope ? Array.prototype.slice.call(scope.querySelectorAll(selector)) : [];
  }

  function scrollIntoViewSmoothly(element, block) {
    if (element && typeof element.scrollIntoView === 'function') {
      element.scrollIntoView({ behavior: 'smooth', block: block });
    }
  }

  function toggleClass(element, name, on) {
    if (on) element.classList.add(name);
    else element.classList.remove(name);
  }

  document.addEventListener('DOMContentLoaded', function () {
    var root = one(document, '[data-export-document-root="true"]');
    var body = one(document, '.markdown-body');
    if (!root || !body) return;

    var searchInput = one(document, '[data-export-search-input="true"]');
    var searchClear = one(document, '[data-export-search-clear="true"]');
    var searchPrev = one(document, '[data-export-search-prev="true"]');
    var searchNext = one(document, '[data-export-search-next="true"]');
    var searchStatus = one(document, '[data-export-search-status="true"]');
    var searchResults = one(document, '[data-export-search-results="true"]');
    var headingLinks = all(document, '[data-heading-link]');
    var headings = all(body, '[data-doc-heading="true"]');

    var activeHeadingId = headings.length > 0 ? headings[0].getAttribute('data-heading-id') || '' : '';
    var matches = [];
    var marks = [];
    var activeMatchIndex = -1;
    var zoom = 1;

    // Document map.
    function syncHeadingLinkState(id) {
      headingLinks.forEach(function (link) {
        toggleClass(link, 'is-active', link.getAttribute('data-heading-link') === id);
      });
    }

    function updateActiveHeading() {
      if (headings.length === 0) return;
      var candidate = headings[0].getAttribute('data-heading-id') || '';
      headings.forEach(function (heading) {
        if (heading.getBoundingClientRect().top <= ACTIVE_HEADING_OFFSET) {
          candidate = heading.getAttribute('data-heading-id') || candidate;
        }
      });
      if (!candidate || candidate === activeHeadingId) return;
      activeHeadingId = candidate;
      syncHeadingLinkState(activeHeadingId);
    }

    function headingById(id) {
      for (var i = 0; i < headings.length; i += 1) {
        if (headings[i].getAttribute('data-heading-id') === id) return headings[i];
      }
      return all(body, '[data-heading-id]').filter(function (element) {
        return element.getAttribute('data-heading-id') === id;
      })[0];
    }

    headingLinks.forEach(function (link) {
      link.addEventListener('click', function () {
        var id = link.getAttribute('data-heading-link') || '';
        var heading = headingById(id);
        if (!heading) return;
        activeHeadingId = id;
        syncHeadingLinkState(id);
        scrollIntoViewSmoothly(heading, 'start');
        if (window.location.hash !== '#' + id && window.history && window.history.replaceState) {
          try {
            window.history.replaceState(null, '', '#' + id);
          } catch (ignored) {
            // A page opened from a data or blob URL may refuse a fragment change.
          }
        }
      });
    });

    // Find in document.
    function trimmedQuery() {
      return searchInput ? searchInput.value.trim() : '';
    }

    function unwrapMarks() {
      all(body, 'mark[data-export-search-match="true"]').forEach(function (mark) {
        var parent = mark.parentNode;
        if (!parent) return;
        parent.replaceChild(document.createTextNode(mark.textContent || ''), mark);
        parent.normalize();
      });
      marks = [];
      activeMatchIndex = -1;
    }

    function buildSearchMatches(query) {
      var needle = query.trim().toLocaleLowerCase();
      var found = [];
      if (!needle) return found;
      SOURCE_LINES.forEach(function (line, index) {
        var haystack = line.toLocaleLowerCase();
        var trimmed = line.trim();
        var snippet = trimmed || line || '(blank line)';
        var at = haystack.indexOf(needle);
        while (at !== -1) {
          found.push({ line: index + 1, snippet: snippet });
          at = haystack.indexOf(needle, at + needle.length);
        }
      });
      return found;
    }

    function updateSearchStatus(query) {
      if (!searchStatus) return;
      if (!query.trim()) searchStatus.textContent = 'Type to highlight matches in this file.';
      else if (matches.length === 0) searchStatus.textContent = 'No matches in this document.';
      else searchStatus.textContent = activeMatchIndex + 1 + ' of ' + matches.length + ' matches';
    }

    function updateSearchButtons() {
      if (searchPrev) searchPrev.disabled = matches.length === 0;
      if (searchNext) searchNext.disabled = matches.length === 0;
    }

    function renderSearchResults() {
      if (!searchResults) return;
      while (searchResults.firstChild) searchResults.removeChild(searchResults.firstChild);
      if (!trimmedQuery()) {
        searchResults.hidden = true;
        return;
      }
      searchResults.hidden = false;
      if (matches.length === 0) {
        var empty = document.createElement('div');
        empty.className = 'export-search-empty';
        empty.textContent = 'Try a different word or phrase.';
        searchResults.appendChild(empty);
        return;
      }
      matches.forEach(function (match, index) {
        var button = document.createElement('button');
        button.type = 'button';
        button.className = index === activeMatchIndex ? 'export-search-result is-active' : 'export-search-result';
        button.setAttribute('data-export-search-result', String(index));
        var line = document.createElement('span');
        line.className = 'export-search-result-line';
        line.textContent = 'Line ' + match.line;
        var snippet = document.createElement('span');
        snippet.className = 'export-search-result-snippet';
        snippet.textContent = match.snippet;
        button.appendChild(line);
        button.appendChild(snippet);
        button.addEventListener('click', function () {
          setActiveMatch(index);
        });
        searchResults.appendChild(button);
      });
    }

    function refreshSearch() {
      var query = searchInput ? searchInput.value : '';
      updateSearchStatus(query);
      updateSearchButtons();
      renderSearchResults();
    }

    function setActiveMatch(index, scroll) {
      if (matches.length === 0) {
        activeMatchIndex = -1;
        refreshSearch();
        return;
      }
      activeMatchIndex = ((index % matches.length) + matches.length) % matches.length;
      marks.forEach(function (mark, position) {
        toggleClass(mark, 'is-active', position === activeMatchIndex);
      });
      if (scroll !== false) scrollIntoViewSmoothly(marks[activeMatchIndex], 'center');
      refreshSearch();
    }

    function collectTextNodes() {
      var nodes = [];
      var walker = document.createTreeWalker(body, NodeFilter.SHOW_TEXT, null);
      var node = walker.nextNode();
      while (node) {
        var parent = node.parentElement;
        var tag = parent ? parent.tagName : '';
        if (node.nodeValue.trim() && tag !== 'SCRIPT' && tag !== 'STYLE' && tag !== 'MARK') nodes.push(node);
        node = walker.nextNode();
      }
      return nodes;
    }

    function wrapOccurrences(node, needle, length) {
      var text = node.nodeValue;
      var lower = text.toLocaleLowerCase();
      var at = lower.indexOf(needle);
      if (at === -1) return;
      var fragment = document.createDocumentFragment();
      var from = 0;
      while (at !== -1) {
        if (at > from) fragment.appendChild(document.createTextNode(text.slice(from, at)));
        var mark = document.createElement('mark');
        mark.setAttribute('data-export-search-match', 'true');
        mark.textContent = text.slice(at, at + length);
        fragment.appendChild(mark);
        marks.push(mark);
        from = at + length;
        at = lower.indexOf(needle, from);
      }
      if (from < text.length) fragment.appendChild(document.createTextNode(text.slice(from)));
      node.parentNode.replaceChild(fragment, node);
    }

    function highlightMatches(query) {
      unwrapMarks();
      matches = buildSearchMatches(query);
      var trimmed = query.trim();
      if (!trimmed) {
        refreshSearch();
        return;
      }
      var needle = trimmed.toLocaleLowerCase();
      collectTextNodes().forEach(function (node) {
        wrapOccurrences(node, needle, trimmed.length);
      });
      setActiveMatch(0, false);
    }

    if (searchInput) {
      searchInput.addEventListener('input', function () {
        highlightMatches(searchInput.value);
      });
    }
    if (searchPrev) {
      searchPrev.addEventListener('click', function () {
        setActiveMatch(activeMatchIndex - 1);
      });
    }
    if (searchNext) {
      searchNext.addEventListener('click', function () {
        setActiveMatch(activeMatchIndex + 1);
      });
    }
    if (searchClear && searchInput) {
      searchClear.addEventListener('click', function () {
        searchInput.value = '';
        highlightMatches('');
        searchInput.focus();
      });
    }

    // Save state: a copy of the page as it stands, form fields included.
    function savedFileName() {
      var title = one(document, '.export-title');
      var text = title ? title.textContent || '' : 'export';
      return (
        text
          .replace(/[^A-Za-z0-9_\s-]/g, '')
          .trim()
          .replace(/\s+/g, '-')
          .toLowerCase() + '-saved.html'
      );
    }

    function fieldsOf(scope) {
      return all(scope, 'input, textarea');
    }

    function saveState() {
      var recorded = fieldsOf(body).map(function (field) {
        var tag = field.tagName.toLowerCase();
        var type = field.getAttribute('type') || '';
        var checkbox = tag === 'input' && type.toLowerCase() === 'checkbox';
        return { tag: tag, type: type, checked: checkbox ? field.checked : null, value: checkbox ? null : field.value };
      });
      var clone = document.documentElement.cloneNode(true);
      var cloneBody = one(clone, '.markdown-body');
      var cloneFields = fieldsOf(cloneBody);
      recorded.forEach(function (entry, position) {
        var field = cloneFields[position];
        if (!field) return;
        if (entry.checked !== null) {
          if (entry.checked) field.setAttribute('checked', '');
          else field.removeAttribute('checked');
        } else if (field.tagName.toLowerCase() === 'textarea') {
          field.textContent = entry.value || '';
        } else {
          field.setAttribute('value', entry.value || '');
        }
      });
      var text = '<!doctype html>\n' + clone.outerHTML;
      var url = URL.createObjectURL(new Blob([text], { type: 'text/html' }));
      var link = document.createElement('a');
      link.href = url;
      link.download = savedFileName();
      document.body.appendChild(link);
      link.click();
      link.remove();
      URL.revokeObjectURL(url);
      var status = one(document, '[data-export-save-status="true"]');
      if (status) {
        status.textContent = 'Saved!';
        window.setTimeout(function () {
          status.textContent = '';
        }, 2000);
      }
    }

    var saveButton = one(document, '[data-export-save-state="true"]');
    if (saveButton) saveButton.addEventListener('click', saveState);

    // The print-mode page's own buttons, for a browser tab.
    var printButton = one(document, '[data-export-print="true"]');
    if (printButton) {
      printButton.addEventListener('click', function () {
        window.print();
      });
    }
    var closeButton = one(document, '[data-export-close="true"]');
    if (closeButton) {
      closeButton.addEventListener('click', function () {
        window.close();
      });
    }

    // Flow playback.
    function wireFlowStaticPlaybar(container) {
      var svg = one(container, 'svg[data-flow-play-order]');
      var play = one(container, '[data-flow-static-play="true"]');
      var prev = one(container, '[data-flow-static-prev="true"]');
      var next = one(container, '[data-flow-static-next="true"]');
      var counter = one(container, '[data-flow-static-counter="true"]');
      if (!svg || !play || !prev || !next || !counter) return;
      var order = [];
      try {
        var parsed = JSON.parse(svg.getAttribute('data-flow-play-order') || '[]');
        if (Array.isArray(parsed)) order = parsed.map(String);
      } catch (ignored) {
        order = [];
      }
      if (order.length === 0) {
        var playbar = one(container, '[data-flow-static-playbar="true"]');
        if (playbar) playbar.remove();
        return;
      }
      var nodes = {};
      all(svg, '[data-flow-node]').forEach(function (group) {
        nodes[group.getAttribute('data-flow-node')] = group;
      });
      var edges = all(svg, '[data-flow-edge-target]');
      var step = -1;
      var timer = null;

      function show() {
        Object.keys(nodes).forEach(function (id) {
          nodes[id].classList.remove('flow-svg-node--active');
          nodes[id].classList.remove('flow-svg-node--done');
        });
        var activeId = step >= 0 ? order[step] : null;
        if (activeId !== null) {
          order.forEach(function (id, position) {
            if (!nodes[id]) return;
            if (position === step) nodes[id].classList.add('flow-svg-node--active');
            else if (position < step) nodes[id].classList.add('flow-svg-node--done');
          });
        }
        edges.forEach(function (edge) {
          toggleClass(edge, 'flow-svg-edge--live', activeId !== null && edge.getAttribute('data-flow-edge-target') === activeId);
        });
        counter.textContent = 'Step ' + (step >= 0 ? String(step + 1) : '—') + ' / ' + order.length;
        prev.disabled = step <= 0;
        next.disabled = step === order.length - 1;
        play.textContent = timer !== null ? '⏸' : '▶';
        play.setAttribute('aria-label', timer !== null ? 'Pause' : 'Play');
      }

      function stop() {
        if (timer !== null) window.clearInterval(timer);
        timer = null;
      }

      function tick() {
        step += 1;
        if (step >= order.length) {
          stop();
          step = -1;
        }
        show();
      }

      play.addEventListener('click', function () {
        if (timer !== null) {
          stop();
          show();
          return;
        }
        if (step === order.length - 1) step = -1;
        timer = window.setInterval(tick, FLOW_PLAY_INTERVAL_MS);
        show();
      });
      prev.addEventListener('click', function () {
        stop();
        step = step <= 0 ? -1 : step - 1;
        show();
      });
      next.addEventListener('click', function () {
        stop();
        step = Math.min(step + 1, order.length - 1);
        show();
      });
      show();
    }

    all(body, '[data-flow-static-block="true"]').forEach(wireFlowStaticPlaybar);

    // Lightbox.
    var overlay = one(document, '[data-lightbox-overlay="true"]');
    var content = one(document, '[data-lightbox-content="true"]');
    var zoomWrap = one(document, '[data-lightbox-zoom-wrap="true"]');
    var zoomLevel = one(document, '[data-lightbox-zoom-level="true"]');
    var zoomIn = one(document, '[data-lightbox-zoom-in="true"]');
    var zoomOut = one(document, '[data-lightbox-zoom-out="true"]');
    var lightboxClose = one(document, '[data-lightbox-close="true"]');

    function applyZoom() {
      if (zoomWrap) {
        zoomWrap.style.width = zoom * 100 + '%';
        zoomWrap.style.height = zoom * 100 + '%';
      }
      if (zoomLevel) zoomLevel.textContent = Math.round(zoom * 100) + '%';
      if (zoomIn) zoomIn.disabled = zoom >= ZOOM_MAX;
      if (zoomOut) zoomOut.disabled = zoom <= ZOOM_MIN;
    }

    function openLightbox(item) {
      if (!overlay || !zoomWrap || !item) return;
      while (zoomWrap.firstChild) zoomWrap.removeChild(zoomWrap.firstChild);
      zoomWrap.appendChild(item);
      zoom = 1;
      applyZoom();
      overlay.hidden = false;
      if (one(zoomWrap, '[data-flow-static-playbar="true"]')) wireFlowStaticPlaybar(zoomWrap);
    }

    function closeLightbox() {
      if (!overlay) return;
      overlay.hidden = true;
      if (zoomWrap) while (zoomWrap.firstChild) zoomWrap.removeChild(zoomWrap.firstChild);
    }

    function changeZoom(delta) {
      var next = Math.round((zoom + delta) * 100) / 100;
      zoom = delta > 0 ? Math.min(ZOOM_MAX, next) : Math.max(ZOOM_MIN, next);
      applyZoom();
    }

    body.addEventListener('click', function (event) {
      var target = event.target;
      var zoomable = target && target.closest ? target.closest('.md-zoomable') : null;
      if (!zoomable || !body.contains(zoomable)) return;
      var image = one(zoomable, 'img');
      if (image) {
        var copy = document.createElement('img');
        copy.setAttribute('src', image.getAttribute('src') || '');
        copy.setAttribute('alt', image.getAttribute('alt') || '');
        copy.setAttribute('draggable', 'false');
        openLightbox(copy);
        return;
      }
      var flowBlock = zoomable.closest('[data-flow-static-block="true"]');
      var clone = (flowBlock || zoomable).cloneNode(true);
      var hint = one(clone, '.md-zoomable-hint');
      if (hint) hint.remove();
      // The clone's children, not the clone itself, as its inner markup would give.
      var fragment = document.createDocumentFragment();
      while (clone.firstChild) fragment.appendChild(clone.firstChild);
      if (fragment.childNodes.length > 0) openLightbox(fragment);
    });

    if (overlay) {
      overlay.addEventListener('click', function (event) {
        if (event.target === overlay) closeLightbox();
      });
    }
    if (lightboxClose) lightboxClose.addEventListener('click', closeLightbox);
    if (zoomIn) {
      zoomIn.addEventListener('click', function () {
        changeZoom(ZOOM_STEP);
      });
    }
    if (zoomOut) {
      zoomOut.addEventListener('click', function () {
        changeZoom(-ZOOM_STEP);
      });
    }
    document.addEventListener('keydown', function (event) {
      if (!overlay || overlay.hidden) return;
      if (event.key === 'Escape') closeLightbox();
      else if (event.key === '+' || event.key === '=') changeZoom(ZOOM_STEP);
      else if (event.key === '-') changeZoom(-ZOOM_STEP);
    });

    var panning = null;
    if (content) {
      content.addEventListener('mousedown', function (event) {
        if (event.button !== 0) return;
        panning = { x: event.clientX, y: event.clientY, left: content.scrollLeft, top: content.scrollTop };
        content.classList.add('is-panning');
        event.preventDefault();
      });
    }
    function stopPanning() {
      if (!panning) return;
      panning = null;
      if (content) content.classList.remove('is-panning');
    }
    window.addEventListener('mousemove', function (event) {
      if (!panning || !content) return;
      content.scrollLeft = panning.left - (event.clientX - panning.x);
      content.scrollTop = panning.top - (event.clientY - panning.y);
    });
    window.addEventListener('mouseup', stopPanning);
    document.documentElement.addEventListener('mouseleave', stopPanning);

    // At start.
    refreshSearch();
    syncHeadingLinkState(activeHeadingId);
    updateActiveHeading();
    window.addEventListener('scroll', updateActiveHeading, { passive: true });
    window.addEventListener('resize', updateActiveHeading);
  });
})();
