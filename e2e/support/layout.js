// Measures of the page's layout and colours, run inside the page (functions handed to
// executeScript, so they carry no closure).

// How many pixels of the element are on screen without scrolling: its box cut by the window and
// by every ancestor that clips its content.
export function visibleHeight(selector) {
  const element = document.querySelector(selector);
  if (!element) return -1;
  const box = element.getBoundingClientRect();
  let top = Math.max(box.top, 0);
  let bottom = Math.min(box.bottom, window.innerHeight);
  for (let up = element.parentElement; up; up = up.parentElement) {
    const style = getComputedStyle(up);
    if (style.overflowY === 'visible' && style.overflowX === 'visible') continue;
    const clip = up.getBoundingClientRect();
    top = Math.max(top, clip.top);
    bottom = Math.min(bottom, clip.bottom);
  }
  return Math.max(0, bottom - top);
}

// The boxes of the top bar's items: [{name, left, top, right, bottom}].
export function topbarItems() {
  const bar = document.querySelector('.dashboard-topbar');
  const items = [
    ...bar.querySelectorAll(
      '.topbar-brand, .dashboard-topbar-slot button, .project-chip, .topbar-breadcrumb, .theme-picker-label, .theme-picker-button',
    ),
  ];
  return items.map((item) => {
    const { left, top, right, bottom } = item.getBoundingClientRect();
    const name = item.getAttribute('aria-label') || item.textContent.trim() || item.className;
    return { name, left, top, right, bottom };
  });
}

// Labels that something else is drawn over: for each element, points along the middle of its
// text are hit-tested; the topmost element there must be the label or lie inside it.
export function coveredLabels(selectors) {
  const covered = [];
  for (const element of document.querySelectorAll(selectors)) {
    const range = document.createRange();
    range.selectNodeContents(element);
    const box = range.getBoundingClientRect();
    if (box.width === 0 || box.bottom <= 0 || box.top >= window.innerHeight) continue;
    const y = (box.top + box.bottom) / 2;
    for (const x of [box.left + 2, box.left + box.width / 2, box.right - 2]) {
      const hit = document.elementFromPoint(x, y);
      if (hit && hit !== element && !element.contains(hit)) {
        covered.push(
          `${element.textContent.trim().slice(0, 40)} under ${hit.className || hit.tagName} at ${Math.round(x)},${Math.round(y)}`,
        );
        break;
      }
    }
  }
  return covered;
}

// How opaque the element's ground is: the backgrounds of it and its children down to the point,
// taken together (1 = nothing behind shows through).
export function opacityAt(container, x, y) {
  const parse = (text) => {
    const match = text.match(/rgba?\(([^)]+)\)/);
    if (!match) return 0;
    const parts = match[1]
      .split(/[\s,/]+/)
      .filter(Boolean)
      .map(Number);
    return parts.length > 3 ? parts[3] : 1;
  };
  const root = document.querySelector(container);
  let through = 1;
  for (let element = document.elementFromPoint(x, y); element; element = element.parentElement) {
    const style = getComputedStyle(element);
    through *= 1 - parse(style.backgroundColor);
    for (const stop of style.backgroundImage.match(/rgba?\([^)]+\)/g) ?? [])
      through = Math.min(through, 1 - parse(stop));
    if (element === root) break;
  }
  return 1 - through;
}

// The text contrast of each element matching the selectors: for every text inside it, its colour
// against the ground resolved through the ancestors' backgrounds (solid colours and each stop of
// a gradient, the worst case counting), opacity included. [{name, disabled, contrast, text, ground}].
export function textContrasts(selectors) {
  const parse = (text) => {
    const rgb = text.match(/^rgba?\(([^)]+)\)/);
    if (rgb) {
      const [r, g, b, a = 1] = rgb[1]
        .split(/[\s,/]+/)
        .filter(Boolean)
        .map(Number);
      return [r, g, b, a];
    }
    const srgb = text.match(/^color\(srgb ([^)]+)\)/);
    if (srgb) {
      const [r, g, b, a = 1] = srgb[1]
        .split(/[\s/]+/)
        .filter(Boolean)
        .map(Number);
      return [r * 255, g * 255, b * 255, a];
    }
    return [0, 0, 0, 0];
  };
  const over = ([r, g, b, a], [R, G, B]) => [r * a + R * (1 - a), g * a + G * (1 - a), b * a + B * (1 - a), 1];
  const luminance = (colour) => {
    const [r, g, b] = colour.slice(0, 3).map((v) => {
      const c = v / 255;
      return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const ratio = (x, y) => {
    const [a, b] = [luminance(x), luminance(y)].sort((m, n) => n - m);
    return (a + 0.05) / (b + 0.05);
  };
  const name = (c) => `rgb(${c.slice(0, 3).map(Math.round).join(', ')})`;

  // The grounds an element's text may stand on, from the page's base up to the element.
  const grounds = (element) => {
    const chain = [];
    for (let up = element; up; up = up.parentElement) chain.unshift(up);
    let candidates = [[255, 255, 255, 1]];
    let opacity = 1;
    for (const layer of chain) {
      const style = getComputedStyle(layer);
      opacity *= Number(style.opacity);
      const fill = parse(style.backgroundColor);
      const stops = (style.backgroundImage.match(/(rgba?|color)\([^)]*\)/g) ?? []).map(parse);
      const next = [];
      for (const ground of candidates) {
        const filled = over([fill[0], fill[1], fill[2], fill[3] * opacity], ground);
        if (stops.length === 0) next.push(filled);
        for (const stop of stops) next.push(over([stop[0], stop[1], stop[2], stop[3] * opacity], filled));
      }
      const seen = new Map(next.map((c) => [name(c), c]));
      candidates = [...seen.values()].slice(0, 64);
    }
    return { candidates, opacity };
  };

  const results = [];
  for (const element of document.querySelectorAll(selectors)) {
    const box = element.getBoundingClientRect();
    if (box.width === 0 || box.height === 0) continue;
    // A select shows its chosen option in its own colour.
    const texts = [];
    if (element.tagName === 'SELECT') {
      texts.push({ holder: element, words: element.selectedOptions[0]?.textContent ?? '' });
    } else {
      const walker = document.createTreeWalker(element, NodeFilter.SHOW_TEXT);
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        if (node.textContent.trim()) texts.push({ holder: node.parentElement, words: node.textContent.trim() });
      }
    }
    let worst = null;
    for (const { holder, words } of texts) {
      const { candidates, opacity } = grounds(holder);
      const colour = parse(getComputedStyle(holder).color);
      for (const ground of candidates) {
        const text = over([colour[0], colour[1], colour[2], colour[3] * opacity], ground);
        const value = ratio(text, ground);
        if (!worst || value < worst.contrast) {
          worst = { contrast: value, text: name(text), ground: name(ground), words };
        }
      }
    }
    if (worst) {
      const label = element.getAttribute('aria-label') || element.textContent.trim();
      results.push({ name: label.slice(0, 48), disabled: element.disabled === true, ...worst });
    }
  }
  return results;
}
