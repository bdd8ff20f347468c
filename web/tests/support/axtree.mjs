// The page as a screen reader gets it: Chromium's own accessibility tree (CDP
// Accessibility.getFullAXTree), with the ignored nodes left out and their children lifted up.

// {role, name, selected, focused, children} for every node that is not ignored.
export async function axTree(page) {
  const cdp = await page.context().newCDPSession(page);
  try {
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    const byId = new Map(nodes.map((n) => [n.nodeId, n]));
    const prop = (n, name) => n.properties?.find((p) => p.name === name)?.value?.value;
    const lift = (n) => {
      const kids = (n.childIds ?? []).map((id) => byId.get(id)).filter(Boolean).flatMap(lift);
      if (n.ignored) return kids;
      return [{
        role: n.role?.value, name: n.name?.value ?? '', selected: prop(n, 'selected') === true,
        focused: prop(n, 'focused') === true, live: prop(n, 'live'), children: kids,
      }];
    };
    const root = nodes.find((n) => !n.parentId);
    return lift(root)[0];
  } finally {
    await cdp.detach();
  }
}

export function* walk(node) {
  yield node;
  for (const c of node.children) yield* walk(c);
}

export function findAll(node, pred) {
  return [...walk(node)].filter(pred);
}

export function find(node, pred) {
  for (const n of walk(node)) if (pred(n)) return n;
  return null;
}

// All the text under a node as a screen reader would read it through.
export function textOf(node) {
  return findAll(node, (n) => n.role === 'StaticText').map((n) => n.name).join(' ');
}

// The board grid: its cells' names top row first, as [[...5], ...5], and which are selected.
export function readGrid(tree) {
  const grid = find(tree, (n) => n.role === 'grid');
  if (!grid) return null;
  const rows = findAll(grid, (n) => n.role === 'row');
  return {
    name: grid.name,
    names: rows.map((r) => findAll(r, (n) => n.role === 'gridcell').map((c) => c.name)),
    selected: rows.map((r) => findAll(r, (n) => n.role === 'gridcell').map((c) => c.selected)),
  };
}
